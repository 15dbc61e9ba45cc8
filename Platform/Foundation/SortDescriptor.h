#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// One order to sort by (NSSortDescriptor): the key it compares and its direction. Immutable once
// made.
class SortDescriptor final : public objc::Object {
 public:
  SortDescriptor() = default;
  SortDescriptor(std::optional<std::string> key, bool ascending) : key_(std::move(key)), ascending_(ascending) {}
  static objc::Ref<SortDescriptor> make(std::optional<std::string> key, bool ascending) {
    return std::make_shared<SortDescriptor>(std::move(key), ascending);
  }
  OBJC_OBJECT

  const std::optional<std::string>& key() const { return key_; }
  bool ascending() const { return ascending_; }
  // The same key the other way round.
  objc::Ref<SortDescriptor> reversedSortDescriptor() const { return make(key_, !ascending_); }
  // Same key and direction.
  bool isEqual(const objc::Value& other) const;

  // The runtime's initWithKey:ascending: on an allocated instance.
  void initWithKey(std::optional<std::string> key, bool ascending) {
    key_ = std::move(key);
    ascending_ = ascending;
  }

 private:
  std::optional<std::string> key_;
  bool ascending_ = true;
};

}  // namespace ns
