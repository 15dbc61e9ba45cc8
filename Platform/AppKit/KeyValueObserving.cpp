#include "Platform/AppKit/KeyValueObserving.h"

#include <algorithm>

#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Send.h"

namespace ns {

void KeyValueObservers::add(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                            const objc::Value& context) {
  if (!observer) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.observer.expired(); });
  entries_.push_back({observer, keyPath, options, context});
}

void KeyValueObservers::remove(const objc::Value& observer, const std::string& keyPath) {
  const objc::Id* object = observer.object();
  std::erase_if(entries_, [&](const Entry& entry) {
    const auto live = entry.observer.lock();
    return !live || (object && live == *object && entry.keyPath == keyPath);
  });
}

void KeyValueObservers::didChange(const objc::Value& object, const std::string& keyPath, const objc::Value& oldValue,
                                  const objc::Value& newValue) {
  const auto orNull = [](const objc::Value& value) { return value.isNil() ? objc::Value(Null::null()) : value; };
  // A copy: an observer may add or remove observers while it is told.
  const auto entries = entries_;
  for (const auto& entry : entries) {
    const auto observer = entry.observer.lock();
    if (!observer || entry.keyPath != keyPath) continue;
    objc::Dictionary change{{changeKindKey, changeSetting}};
    if (entry.options & optionOld) change.emplace(changeOldKey, orNull(oldValue));
    if (entry.options & optionNew) change.emplace(changeNewKey, orNull(newValue));
    objc::send<void>(objc::Value(observer), "observeValueForKeyPath:ofObject:change:context:", keyPath, object, change,
                     entry.context);
  }
}

}  // namespace ns
