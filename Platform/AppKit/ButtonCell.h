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

// The platform's cell style masks: what a button shows of its state and how it highlights.
namespace CellStyleMask {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t contents = 1;
inline constexpr std::uint64_t pushIn = 2;
inline constexpr std::uint64_t changeGray = 4;
inline constexpr std::uint64_t changeBackground = 8;
}  // namespace CellStyleMask

// A button's state: its type, image and key equivalent, and what a click does to its state.
class ButtonCell : public ActionCell {
 public:
  static objc::Ref<ButtonCell> make() { return std::make_shared<ButtonCell>(); }
  OBJC_OBJECT

  ButtonType buttonType() const { NS_MAIN_THREAD_ONLY(); return type_; }
  // Also sets what the cell shows of its state and how it highlights, as the type does.
  void setButtonType(ButtonType type);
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

  // The platform's raw image scalings and positions.
  std::uint64_t imageScaling() const { NS_MAIN_THREAD_ONLY(); return imageScaling_; }
  void setImageScaling(std::uint64_t scaling) { NS_MAIN_THREAD_ONLY(); imageScaling_ = scaling; }
  std::uint64_t imagePosition() const { NS_MAIN_THREAD_ONLY(); return imagePosition_; }
  void setImagePosition(std::uint64_t position) { NS_MAIN_THREAD_ONLY(); imagePosition_ = position; }
  bool imageDimsWhenDisabled() const { NS_MAIN_THREAD_ONLY(); return imageDimsWhenDisabled_; }
  void setImageDimsWhenDisabled(bool dims) { NS_MAIN_THREAD_ONLY(); imageDimsWhenDisabled_ = dims; }
  // The titles with attributes: the ones set, else the plain titles.
  objc::Ref<AttributedString> attributedTitle() const;
  void setAttributedTitle(const objc::Ref<AttributedString>& title);
  objc::Ref<AttributedString> attributedAlternateTitle() const;
  void setAttributedAlternateTitle(const objc::Ref<AttributedString>& title);
  bool isTransparent() const { NS_MAIN_THREAD_ONLY(); return transparent_; }
  void setTransparent(bool transparent) { NS_MAIN_THREAD_ONLY(); transparent_ = transparent; }
  // The sound a click plays, kept as given.
  const objc::Value& sound() const { NS_MAIN_THREAD_ONLY(); return sound_; }
  void setSound(const objc::Value& sound) { NS_MAIN_THREAD_ONLY(); sound_ = sound; }
  std::uint64_t showsStateBy() const { NS_MAIN_THREAD_ONLY(); return showsStateBy_; }
  void setShowsStateBy(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); showsStateBy_ = mask; }
  std::uint64_t highlightsBy() const { NS_MAIN_THREAD_ONLY(); return highlightsBy_; }
  void setHighlightsBy(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); highlightsBy_ = mask; }
  bool isBezeled() const { NS_MAIN_THREAD_ONLY(); return bezeled_; }
  void setBezeled(bool bezeled) { NS_MAIN_THREAD_ONLY(); bezeled_ = bezeled; }
  bool isBordered() const { NS_MAIN_THREAD_ONLY(); return bordered_; }
  void setBordered(bool bordered) { NS_MAIN_THREAD_ONLY(); bordered_ = bordered; }
  bool showsBorderOnlyWhileMouseInside() const { NS_MAIN_THREAD_ONLY(); return showsBorderOnlyWhileMouseInside_; }
  void setShowsBorderOnlyWhileMouseInside(bool shows) { NS_MAIN_THREAD_ONLY(); showsBorderOnlyWhileMouseInside_ = shows; }

  void initTextCell(std::string text) override { NS_MAIN_THREAD_ONLY(); setTitle(std::move(text)); }
  void initImageCell(const objc::Ref<Image>& image) override { NS_MAIN_THREAD_ONLY(); setImage(image); }
  void copyState(const Cell& other) override;
  // A button's archive also holds its images, its button settings and a target the archive can
  // name, as an interface file does.
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;

  // The bezel, then the interior, each sent through the runtime so subclasses draw their own.
  void drawWithFrame(Rect frame, const objc::Ref<View>& view) override;
  // The bezel of a bordered button: a rounded fill of the control colour.
  virtual void drawBezelWithFrame(Rect frame, const objc::Ref<View>& view);
  // The image when there is one, else the title.
  void drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) override;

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
  std::uint64_t imageScaling_ = 0;
  std::uint64_t imagePosition_ = 0;
  bool imageDimsWhenDisabled_ = true;
  objc::Ref<AttributedString> attributedTitle_;
  objc::Ref<AttributedString> attributedAlternateTitle_;
  bool transparent_ = false;
  objc::Value sound_;
  std::uint64_t showsStateBy_ = CellStyleMask::none;
  std::uint64_t highlightsBy_ = CellStyleMask::pushIn | CellStyleMask::changeGray;
  bool bezeled_ = false;
  bool bordered_ = true;
  std::uint64_t bezelStyle_ = BezelStyle::rounded;
  bool showsBorderOnlyWhileMouseInside_ = false;
};

}  // namespace ns

template <>
struct objc::Convert<ns::ButtonType> {
  static ns::ButtonType from(const Value& v);
  static Value to(ns::ButtonType type) { return static_cast<std::int64_t>(type); }
};
