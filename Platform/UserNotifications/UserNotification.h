/*
 * Holds what one notification shows next to the outcome of the user's action on it. A caller fills
 * in the texts and passes the object to the notification center, which copies what it sends and
 * later writes the activation type and the presented flag back from the main queue. Nothing here
 * is locked, so all access has to stay on one thread.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// A desktop notification (NSUserNotification): what it shows and, once the user acted on it, how.
// Used on the main thread.
class UserNotification final : public objc::Object {
 public:
  // Unscoped with a 64-bit base, so a value converts to the plain integer that activationType()
  // returns. The center assigns 1 or 2 when the user acts.
  enum ActivationType : std::int64_t {
    none = 0,
    contentsClicked = 1,
    actionButtonClicked = 2,
    replied = 3,
    additionalActionClicked = 4,
  };

  UserNotification() = default;
  static objc::Ref<UserNotification> make() { return std::make_shared<UserNotification>(); }
  OBJC_OBJECT

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> text) { title_ = std::move(text); }
  const std::optional<std::string>& subtitle() const { return subtitle_; }
  void setSubtitle(std::optional<std::string> text) { subtitle_ = std::move(text); }
  const std::optional<std::string>& informativeText() const { return informativeText_; }
  void setInformativeText(std::optional<std::string> text) { informativeText_ = std::move(text); }
  const std::optional<std::string>& soundName() const { return soundName_; }
  void setSoundName(std::optional<std::string> name) { soundName_ = std::move(name); }
  bool hasActionButton() const { return hasActionButton_; }
  void setHasActionButton(bool has) { hasActionButton_ = has; }
  const std::optional<std::string>& actionButtonTitle() const { return actionButtonTitle_; }
  void setActionButtonTitle(std::optional<std::string> text) { actionButtonTitle_ = std::move(text); }
  const std::optional<std::string>& otherButtonTitle() const { return otherButtonTitle_; }
  void setOtherButtonTitle(std::optional<std::string> text) { otherButtonTitle_ = std::move(text); }
  const std::optional<objc::Dictionary>& userInfo() const { return userInfo_; }
  void setUserInfo(std::optional<objc::Dictionary> info) { userInfo_ = std::move(info); }
  std::int64_t activationType() const { return activationType_; }
  void setActivationType(std::int64_t type) { activationType_ = type; }
  bool isPresented() const { return presented_; }
  void setPresented(bool presented) { presented_ = presented; }

 private:
  // None and blank count the same for the subtitle, informative text and sound, which are then
  // left out of the delivery; a missing title is sent as an empty summary.
  std::optional<std::string> title_, subtitle_, informativeText_, soundName_;
  // True alone shows no button: delivery also wants a non-blank actionButtonTitle_, so a default
  // notification has none.
  bool hasActionButton_ = true;
  std::optional<std::string> actionButtonTitle_, otherButtonTitle_;
  std::optional<objc::Dictionary> userInfo_;
  std::int64_t activationType_ = none;
  bool presented_ = false;
};

}  // namespace ns
