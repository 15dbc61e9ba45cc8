/*
 * Keeps the values of one notification in a single private struct and routes the public accessors
 * through two small templates, get and set, which receive a pointer to the wanted member. The lock
 * is held for one property at a time. Reading several properties in a row is therefore not a
 * snapshot: another thread may change one between two calls.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

// The managed program's model of a desktop notification. Every property is read and written under
// the object's lock, so any thread may use it.
class HVUserNotification final : public objc::Object {
 public:
  // The user-information keys under which the identifier and the removal flag travel.
  static constexpr const char* identifierKey = "HVUserNotification_Identifier";
  static constexpr const char* removeWhenActivatedKey = "HVUserNotification_RemoveWhenActivated";

  HVUserNotification() = default;
  static objc::Ref<HVUserNotification> make() { return std::make_shared<HVUserNotification>(); }
  OBJC_OBJECT

  using Text = std::optional<std::string>;
  // An unset text is nullopt, which stays distinct from an empty string.
  Text title() const { return get(&Fields::title); }
  void setTitle(Text text) { set(&Fields::title, std::move(text)); }
  Text subtitle() const { return get(&Fields::subtitle); }
  void setSubtitle(Text text) { set(&Fields::subtitle, std::move(text)); }
  Text informativeText() const { return get(&Fields::informativeText); }
  void setInformativeText(Text text) { set(&Fields::informativeText, std::move(text)); }
  Text soundName() const { return get(&Fields::soundName); }
  void setSoundName(Text name) { set(&Fields::soundName, std::move(name)); }
  // Returns a copy, so adding or removing entries in the result does not change the notification;
  // setUserInfo has to store it again.
  std::optional<objc::Dictionary> userInfo() const { return get(&Fields::userInfo); }
  void setUserInfo(std::optional<objc::Dictionary> info) { set(&Fields::userInfo, std::move(info)); }
  Text identifier() const { return get(&Fields::identifier); }
  void setIdentifier(Text identifier) { set(&Fields::identifier, std::move(identifier)); }
  bool hasActionButton() const { return get(&Fields::hasActionButton); }
  void setHasActionButton(bool has) { set(&Fields::hasActionButton, has); }
  Text actionButtonTitle() const { return get(&Fields::actionButtonTitle); }
  void setActionButtonTitle(Text text) { set(&Fields::actionButtonTitle, std::move(text)); }
  Text otherButtonTitle() const { return get(&Fields::otherButtonTitle); }
  void setOtherButtonTitle(Text text) { set(&Fields::otherButtonTitle, std::move(text)); }
  std::int64_t activationType() const { return get(&Fields::activationType); }
  void setActivationType(std::int64_t type) { set(&Fields::activationType, type); }
  bool presented() const { return get(&Fields::presented); }
  void setPresented(bool presented) { set(&Fields::presented, presented); }
  bool removeWhenActivated() const { return get(&Fields::removeWhenActivated); }
  void setRemoveWhenActivated(bool remove) { set(&Fields::removeWhenActivated, remove); }

 private:
  // A new property needs a member here, an accessor pair above and its entries in the selector
  // table.
  struct Fields {
    Text title, subtitle, informativeText, soundName;
    std::optional<objc::Dictionary> userInfo;
    Text identifier;
    bool hasActionButton = false;
    Text actionButtonTitle, otherButtonTitle;
    std::int64_t activationType = 0;
    bool presented = false;
    bool removeWhenActivated = false;
  };

  // The return value is copied before the guard is destroyed, so the copy is made under the lock
  // and no reference to guarded state gets out.
  template <class T>
  T get(T Fields::*field) const {
    const std::lock_guard lock(mutex_);
    return fields_.*field;
  }
  // T is deduced from the member pointer and from the value, so the two types must agree exactly.
  // The argument arrives by value, which leaves only a move to do under the lock.
  template <class T>
  void set(T Fields::*field, T value) {
    const std::lock_guard lock(mutex_);
    fields_.*field = std::move(value);
  }

  // Mutable so that the const getters can lock it. It also makes the object non-copyable, which is
  // why it is shared through make().
  mutable std::mutex mutex_;
  Fields fields_;
};
