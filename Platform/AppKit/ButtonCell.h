#pragma once

#include <cstdint>
#include <string>

#include "Platform/AppKit/ActionCell.h"
#include "Platform/AppKit/Image.h"

namespace ns {

// The platform's button types.
enum class ButtonType : std::int64_t {
  momentaryLight = 0,
  pushOnPushOff = 1,
  toggle = 2,
  switchButton = 3,
  radio = 4,
  momentaryChange = 5,
  onOff = 6,
  momentaryPushIn = 7,
  accelerator = 8,
  multiLevelAccelerator = 9,
};

// The platform's bezel styles; a button is rounded until told otherwise.
namespace BezelStyle {
inline constexpr std::uint64_t rounded = 1;
inline constexpr std::uint64_t regularSquare = 2;
inline constexpr std::uint64_t shadowlessSquare = 6;
inline constexpr std::uint64_t texturedRounded = 11;
inline constexpr std::uint64_t roundRect = 12;
inline constexpr std::uint64_t recessed = 13;
inline constexpr std::uint64_t inlineStyle = 15;
}  // namespace BezelStyle

// The platform's modifier flags of key equivalents.
namespace ModifierFlag {
inline constexpr std::uint64_t shift = 1 << 17;
inline constexpr std::uint64_t control = 1 << 18;
inline constexpr std::uint64_t option = 1 << 19;
inline constexpr std::uint64_t command = 1 << 20;
}  // namespace ModifierFlag

// A button's state: its type, image and key equivalent, and what a click does to its state.
class ButtonCell : public ActionCell {
 public:
  static objc::Ref<ButtonCell> make() { return std::make_shared<ButtonCell>(); }
  OBJC_OBJECT

  ButtonType buttonType() const { NS_MAIN_THREAD_ONLY(); return type_; }
  void setButtonType(ButtonType type) { NS_MAIN_THREAD_ONLY(); type_ = type; }
  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return image_; }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); image_ = image; }
  // Shown in the on state.
  const objc::Ref<Image>& alternateImage() const { NS_MAIN_THREAD_ONLY(); return alternateImage_; }
  void setAlternateImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); alternateImage_ = image; }
  const std::string& alternateTitle() const { NS_MAIN_THREAD_ONLY(); return alternateTitle_; }
  void setAlternateTitle(std::string title) { NS_MAIN_THREAD_ONLY(); alternateTitle_ = std::move(title); }
  const std::string& keyEquivalent() const { NS_MAIN_THREAD_ONLY(); return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { NS_MAIN_THREAD_ONLY(); keyEquivalent_ = std::move(key); }
  std::uint64_t keyEquivalentModifierMask() const { NS_MAIN_THREAD_ONLY(); return modifierMask_; }
  void setKeyEquivalentModifierMask(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); modifierMask_ = mask; }
  std::uint64_t bezelStyle() const { NS_MAIN_THREAD_ONLY(); return bezelStyle_; }
  void setBezelStyle(std::uint64_t style) { NS_MAIN_THREAD_ONLY(); bezelStyle_ = style; }

  // The state after a click: momentary types keep theirs, a radio button turns on, the others
  // step on, off and, when allowed, mixed.
  std::int64_t nextState() const;

 private:
  ButtonType type_ = ButtonType::momentaryPushIn;
  objc::Ref<Image> image_;
  objc::Ref<Image> alternateImage_;
  std::string alternateTitle_;
  std::string keyEquivalent_;
  std::uint64_t modifierMask_ = 0;
  std::uint64_t bezelStyle_ = BezelStyle::rounded;
};

}  // namespace ns

template <>
struct objc::Convert<ns::ButtonType> {
  static ns::ButtonType from(const Value& v);
  static Value to(ns::ButtonType type) { return static_cast<std::int64_t>(type); }
};
