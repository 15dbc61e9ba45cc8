#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// The key-value observers of one object, held weakly as the platform does, each told through
// "observeValueForKeyPath:ofObject:change:context:" on the thread that made the change.
class KeyValueObservers {
 public:
  static constexpr std::uint64_t optionNew = 1;
  static constexpr std::uint64_t optionOld = 2;
  static constexpr const char* changeKindKey = "kind";
  static constexpr const char* changeNewKey = "new";
  static constexpr const char* changeOldKey = "old";
  static constexpr std::uint64_t changeSetting = 1;

  void add(const objc::Id& observer, const std::string& keyPath, std::uint64_t options, const objc::Value& context);
  // Every registration of the observer for the key path.
  void remove(const objc::Value& observer, const std::string& keyPath);
  // Tells the observers of the key path, in the order they registered; a missing value is NSNull.
  void didChange(const objc::Value& object, const std::string& keyPath, const objc::Value& oldValue,
                 const objc::Value& newValue);
  void removeAll() { entries_.clear(); }

 private:
  struct Entry {
    objc::Weak<objc::Object> observer;
    std::string keyPath;
    std::uint64_t options = 0;
    objc::Value context;
  };
  std::vector<Entry> entries_;
};

// Observing one key path of an object with a handler, as the platform's block-based observation
// does: the handler runs on each change until invalidate() (or until the observation is freed). The
// object is held weakly.
class KeyValueObservation final : public objc::Object {
 public:
  using Handler = std::function<void()>;
  // Registers with the object through "addObserver:forKeyPath:options:context:".
  static objc::Ref<KeyValueObservation> observe(const objc::Id& object, std::string keyPath, Handler handler);
  OBJC_OBJECT

  void observeValue(const std::string& keyPath, const objc::Value& object, const objc::Dictionary& change,
                    const objc::Value& context);
  void invalidate();
  bool isValid() const { return handler_ != nullptr; }

 private:
  objc::Weak<objc::Object> object_;
  std::string keyPath_;
  Handler handler_;
};

}  // namespace ns
