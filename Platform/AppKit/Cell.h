#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Font.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

// The platform's control states.
namespace ControlState {
inline constexpr std::int64_t mixed = -1;
inline constexpr std::int64_t off = 0;
inline constexpr std::int64_t on = 1;
}  // namespace ControlState

// The value, title, state and action of a control.
class Cell : public objc::Object {
 public:
  Cell() = default;
  static objc::Ref<Cell> make() { return std::make_shared<Cell>(); }
  OBJC_OBJECT

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& stringValue() const { return stringValue_; }
  virtual void setStringValue(std::string value) { stringValue_ = std::move(value); }
  // The leading number of the text, 0 when there is none, as the platform reads it.
  std::int64_t integerValue() const;
  void setIntegerValue(std::int64_t value) { setStringValue(std::to_string(value)); }
  // The same within 32 bits: blanks, an optional sign, the leading digits; saturates at the limits.
  std::int32_t intValue() const;
  void setIntValue(std::int32_t value) { setStringValue(std::to_string(value)); }
  virtual double doubleValue() const;
  virtual void setDoubleValue(double value);
  // The system font at the standard size until one is set.
  objc::Ref<Font> font() const { return font_ ? font_ : Font::systemFont(0); }
  void setFont(const objc::Ref<Font>& font) { font_ = font; }
  std::int64_t state() const { return state_; }
  // Mixed only when allowed; any other value but off is on.
  void setState(std::int64_t state);
  bool allowsMixedState() const { return allowsMixedState_; }
  void setAllowsMixedState(bool allows) { allowsMixedState_ = allows; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  // Held weakly, as the platform does.
  objc::Id target() const { return target_.lock(); }
  void setTarget(const objc::Id& target) { target_ = target; }
  const std::optional<std::string>& action() const { return action_; }
  void setAction(std::optional<std::string> action) { action_ = std::move(action); }


 private:
  std::string title_;
  std::string stringValue_;
  std::int64_t state_ = ControlState::off;
  bool allowsMixedState_ = false;
  bool enabled_ = true;
  std::int64_t tag_ = 0;
  objc::Weak<objc::Object> target_;
  std::optional<std::string> action_;
  objc::Ref<Font> font_;
};

}  // namespace ns
