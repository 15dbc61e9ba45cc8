/*
 * Delivers property changes to registered observers and wraps one such registration in a handler
 * object. KeyValueObservers keeps a list of entries and sends the observing message to those whose
 * key path matches. KeyValueObservation is itself an observer: observe registers it with the
 * object, observeValue turns the message into a handler call, and invalidate unregisters it.
 * References to observers and to the observed object are weak, so whoever wants the notifications
 * must keep the observation alive.
 */
#include "Platform/AppKit/KeyValueObserving.h"

#include <algorithm>

#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

void KeyValueObservers::add(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                            const objc::Value& context) {
  if (!observer) return;
  // Entries of freed observers are cleared out here and in remove, so the list does not keep
  // growing with them. Duplicates are kept: an observer added twice for a path is told twice.
  std::erase_if(entries_, [](const Entry& entry) { return entry.observer.expired(); });
  entries_.push_back({observer, keyPath, options, context});
}

void KeyValueObservers::remove(const objc::Value& observer, const std::string& keyPath) {
  const objc::Id* object = observer.object();
  std::erase_if(entries_, [&](const Entry& entry) {
    const auto live = entry.observer.lock();
    // A nil observer matches no live entry, so such a call merely clears out the expired ones.
    return !live || (object && live == *object && entry.keyPath == keyPath);
  });
}

void KeyValueObservers::didChange(const objc::Value& object, const std::string& keyPath, const objc::Value& oldValue,
                                  const objc::Value& newValue) {
  const auto orNull = [](const objc::Value& value) { return value.isNil() ? objc::Value(Null::null()) : value; };
  // A copy: an observer may add or remove observers while it is told.
  const auto entries = entries_;
  for (const auto& entry : entries) {
    // The strong reference keeps the observer alive until its message returns.
    const auto observer = entry.observer.lock();
    if (!observer || entry.keyPath != keyPath) continue;
    objc::Dictionary change{{changeKindKey, changeSetting}};
    // The options are bits: 3 asks for both values, 0 leaves only the kind.
    if (entry.options & optionOld) change.emplace(changeOldKey, orNull(oldValue));
    if (entry.options & optionNew) change.emplace(changeNewKey, orNull(newValue));
    objc::send<void>(objc::Value(observer), "observeValueForKeyPath:ofObject:change:context:", keyPath, object, change,
                     entry.context);
  }
}

OBJC_CLASS(KeyValueObservation, "NSKeyValueObservation",
           .instanceMethods = {
               objc::unavailableInit(),
               {"observeValueForKeyPath:ofObject:change:context:", &KeyValueObservation::observeValue},
               {"invalidate", &KeyValueObservation::invalidate},
           });

objc::Ref<KeyValueObservation> KeyValueObservation::observe(const objc::Id& object, std::string keyPath,
                                                            Handler handler) {
  auto observation = std::make_shared<KeyValueObservation>();
  observation->object_ = object;
  observation->keyPath_ = std::move(keyPath);
  observation->handler_ = std::move(handler);
  // Registration comes last, when the path and handler are in place. Options are 0 because the
  // handler takes no values.
  if (object)
    objc::send<void>(objc::Value(object), "addObserver:forKeyPath:options:context:", objc::Value(observation),
                     observation->keyPath_, std::uint64_t{0}, objc::Value());
  return observation;
}

void KeyValueObservation::observeValue(const std::string& keyPath, const objc::Value&, const objc::Dictionary&,
                                       const objc::Value&) {
  if (keyPath != keyPath_ || !handler_) return;
  // A copy: the handler may invalidate the observation.
  const auto handler = handler_;
  handler();
}

void KeyValueObservation::invalidate() {
  // The empty handler doubles as the invalid mark, so a second call sends no second removal.
  if (!handler_) return;
  handler_ = nullptr;
  if (const auto object = object_.lock())
    objc::send<void>(objc::Value(object), "removeObserver:forKeyPath:", objc::Value(self()), keyPath_);
}

}  // namespace ns
