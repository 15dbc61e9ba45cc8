/*
 * Gives the button cell its runtime methods, its type rules and its drawing. Messages reach the
 * C++ members through the table registered for NSButtonCell, with raw integers turned into button
 * types by the conversion at the end. Setting a type fixes both style masks, and nextState later
 * reads that same type to decide what a click does. Drawing starts in drawWithFrame, which sends
 * the bezel and interior steps back through the runtime. The members defined here that touch the
 * cell are for the main thread only.
 */
#include "Platform/AppKit/ButtonCell.h"

#include <fmt/format.h>

#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> buttonCellMethods() {
  using C = ButtonCell;
  // The lambdas exist for setters whose string may be nil: it arrives as an empty optional and is
  // stored as an empty string, so the getters have no nil case.
  return {
      {"setButtonType:", &C::setButtonType},
      {"image", &C::image},
      {"setImage:", &C::setImage},
      {"alternateImage", &C::alternateImage},
      {"setAlternateImage:", &C::setAlternateImage},
      {"alternateTitle", &C::alternateTitle},
      {"setAlternateTitle:", [](C& c, const std::optional<std::string>& title) { c.setAlternateTitle(title.value_or("")); }},
      {"keyEquivalent", &C::keyEquivalent},
      {"setKeyEquivalent:", [](C& c, const std::optional<std::string>& key) { c.setKeyEquivalent(key.value_or("")); }},
      {"keyEquivalentModifierMask", &C::keyEquivalentModifierMask},
      {"setKeyEquivalentModifierMask:", &C::setKeyEquivalentModifierMask},
      {"nextState", &C::nextState},
      {"imageScaling", &C::imageScaling},
      {"setImageScaling:", &C::setImageScaling},
      {"imagePosition", &C::imagePosition},
      {"setImagePosition:", &C::setImagePosition},
      {"imageDimsWhenDisabled", &C::imageDimsWhenDisabled},
      {"setImageDimsWhenDisabled:", &C::setImageDimsWhenDisabled},
      {"attributedTitle", &C::attributedTitle},
      {"setAttributedTitle:", &C::setAttributedTitle},
      {"attributedAlternateTitle", &C::attributedAlternateTitle},
      {"setAttributedAlternateTitle:", &C::setAttributedAlternateTitle},
      {"isTransparent", &C::isTransparent},
      {"setTransparent:", &C::setTransparent},
      {"sound", &C::sound},
      {"setSound:", &C::setSound},
      {"showsStateBy", &C::showsStateBy},
      {"setShowsStateBy:", &C::setShowsStateBy},
      {"highlightsBy", &C::highlightsBy},
      {"setHighlightsBy:", &C::setHighlightsBy},
      {"isBezeled", &C::isBezeled},
      {"setBezeled:", &C::setBezeled},
      {"isBordered", &C::isBordered},
      {"setBordered:", &C::setBordered},
      {"bezelStyle", &C::bezelStyle},
      {"setBezelStyle:", &C::setBezelStyle},
      {"showsBorderOnlyWhileMouseInside", &C::showsBorderOnlyWhileMouseInside},
      {"setShowsBorderOnlyWhileMouseInside:", &C::setShowsBorderOnlyWhileMouseInside},
      {"drawBezelWithFrame:inView:", &C::drawBezelWithFrame},
  };
}

}  // namespace

OBJC_CLASS(ButtonCell, "NSButtonCell",
           .alloc = objc::allocate<ButtonCell>,
           .superclass = "NSActionCell",
           .instanceMethods = buttonCellMethods());

// Overwrites both masks, so a caller wanting its own setShowsStateBy or setHighlightsBy must call
// them after this.
void ButtonCell::setButtonType(ButtonType type) {
  NS_MAIN_THREAD_ONLY();
  type_ = type;
  using namespace CellStyleMask;
  // Without a default case, a new type would leave the old masks standing until it gets a line
  // here. As an example, pushOnPushOff stores 8 | 4 = 12 in both masks, while momentaryPushIn
  // stores 2 | 4 = 6 and 0, the same values a new cell starts with.
  switch (type) {
    case ButtonType::momentaryLight: highlightsBy_ = changeBackground | changeGray; showsStateBy_ = none; break;
    case ButtonType::pushOnPushOff: highlightsBy_ = changeBackground | changeGray; showsStateBy_ = changeBackground | changeGray; break;
    case ButtonType::toggle: highlightsBy_ = pushIn | contents; showsStateBy_ = contents; break;
    case ButtonType::switchButton:
    case ButtonType::radio: highlightsBy_ = contents; showsStateBy_ = contents; break;
    case ButtonType::momentaryChange: highlightsBy_ = contents; showsStateBy_ = none; break;
    case ButtonType::onOff: highlightsBy_ = changeBackground; showsStateBy_ = changeBackground; break;
    case ButtonType::momentaryPushIn:
    case ButtonType::accelerator:
    case ButtonType::multiLevelAccelerator: highlightsBy_ = pushIn | changeGray; showsStateBy_ = none; break;
  }
}

// The fallback is built on each call and not stored, so it follows later changes of the plain
// title.
objc::Ref<AttributedString> ButtonCell::attributedTitle() const {
  NS_MAIN_THREAD_ONLY();
  return attributedTitle_ ? attributedTitle_ : AttributedString::make(title());
}

// Keeps the plain title in step, because drawInteriorWithFrame draws that one. Null drops the
// attributes and empties the plain title too.
void ButtonCell::setAttributedTitle(const objc::Ref<AttributedString>& title) {
  NS_MAIN_THREAD_ONLY();
  attributedTitle_ = title;
  setTitle(title ? title->string() : "");
}

objc::Ref<AttributedString> ButtonCell::attributedAlternateTitle() const {
  NS_MAIN_THREAD_ONLY();
  return attributedAlternateTitle_ ? attributedAlternateTitle_ : AttributedString::make(alternateTitle_);
}

// Null clears both forms, just as setAttributedTitle does for the main title.
void ButtonCell::setAttributedAlternateTitle(const objc::Ref<AttributedString>& title) {
  NS_MAIN_THREAD_ONLY();
  attributedAlternateTitle_ = title;
  alternateTitle_ = title ? title->string() : "";
}

// The inherited part is written first, then the button's own values; initWithCoder reads them back
// in the same order.
void ButtonCell::encodeWithCoder(KeyedArchiver& coder) const {
  NS_MAIN_THREAD_ONLY();
  ActionCell::encodeWithCoder(coder);
  writeToArchive(*this, coder);
}

void ButtonCell::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  ActionCell::initWithCoder(coder);
  readFromArchive(*this, coder);
}

// A new field must be added here as well, or copies will silently lose it.
void ButtonCell::copyState(const Cell& other) {
  NS_MAIN_THREAD_ONLY();
  ActionCell::copyState(other);
  const auto* button = dynamic_cast<const ButtonCell*>(&other);
  // A source that is some other kind of cell gives only the inherited state; the button fields
  // keep their present values.
  if (!button) return;
  // Assigned directly, not through setButtonType, which would reset the masks. Masks changed after
  // the type was set therefore survive the copy.
  type_ = button->type_;
  // The reference is copied, not the image, so both cells share one image object.
  image_ = button->image_;
  alternateTitle_ = button->alternateTitle_;
  keyEquivalent_ = button->keyEquivalent_;
  modifierMask_ = button->modifierMask_;
  alternateImage_ = button->alternateImage_;
  imageScaling_ = button->imageScaling_;
  imagePosition_ = button->imagePosition_;
  imageDimsWhenDisabled_ = button->imageDimsWhenDisabled_;
  attributedTitle_ = button->attributedTitle_;
  attributedAlternateTitle_ = button->attributedAlternateTitle_;
  transparent_ = button->transparent_;
  sound_ = button->sound_;
  showsStateBy_ = button->showsStateBy_;
  highlightsBy_ = button->highlightsBy_;
  bezeled_ = button->bezeled_;
  bordered_ = button->bordered_;
  bezelStyle_ = button->bezelStyle_;
  showsBorderOnlyWhileMouseInside_ = button->showsBorderOnlyWhileMouseInside_;
}

void ButtonCell::drawWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  // Done before the two sends, so that either step can already ask the cell for its view.
  setControlView(view);
  const objc::Value me(self());
  objc::send<void>(me, "drawBezelWithFrame:inView:", frame, view);
  objc::send<void>(me, "drawInteriorWithFrame:inView:", frame, view);
}

void ButtonCell::drawBezelWithFrame(Rect frame, const objc::Ref<View>&) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  // Outside a drawing pass there is no current context, and the call does nothing.
  if (!context || transparent_ || !bordered_ || frame.isEmpty()) return;
  context->fillRounded(frame, Color::system("controlColor"), 4);
}

void ButtonCell::drawInteriorWithFrame(Rect frame, const objc::Ref<View>&) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  // The border is not asked about here, so a borderless button still shows its contents.
  if (!context || transparent_ || frame.isEmpty()) return;
  if (image_) {
    context->drawImage(image_, frame);
    return;
  }
  // The empty optional is the wrap width: the title is not wrapped to the frame.
  if (!title().empty()) context->drawText(title(), frame, font(), Color::system("controlTextColor"), std::nullopt);
}

std::int64_t ButtonCell::nextState() const {
  NS_MAIN_THREAD_ONLY();
  // Lists each type without a default, so the compiler can warn when a new one is not placed in a
  // group.
  switch (type_) {
    case ButtonType::momentaryLight:
    case ButtonType::momentaryChange:
    case ButtonType::momentaryPushIn:
    case ButtonType::accelerator:
    case ButtonType::multiLevelAccelerator:
      return state();
    case ButtonType::radio:
      // A radio button that is already on stays on; clicking it does not turn it off.
      return ControlState::on;
    case ButtonType::pushOnPushOff:
    case ButtonType::toggle:
    case ButtonType::switchButton:
    case ButtonType::onOff:
      break;
  }
  // The platform's cycle: on, off, mixed (when allowed), on.
  if (state() == ControlState::on) return ControlState::off;
  // With mixed allowed the steps run off, mixed, on, off; without it, off goes straight to on. A
  // cell already in the mixed state goes on either way.
  if (state() == ControlState::off && allowsMixedState()) return ControlState::mixed;
  return ControlState::on;
}

}  // namespace ns

ns::ButtonType objc::Convert<ns::ButtonType>::from(const Value& v) {
  const auto raw = objc::from<std::int64_t>(v);
  // Checked before the cast, since the switches above expect a named type. The upper bound is the
  // last enumerator, 9, so 10 and -1 both throw; a type added after it must move the bound.
  if (raw < 0 || raw > static_cast<std::int64_t>(ns::ButtonType::multiLevelAccelerator))
    throw ns::Exception("NSInvalidArgumentException", fmt::format("{} is not a button type", raw));
  return static_cast<ns::ButtonType>(raw);
}
