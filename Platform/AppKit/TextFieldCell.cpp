#include "Platform/AppKit/TextFieldCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/StringDrawing.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> textFieldCellMethods() {
  using C = TextFieldCell;
  return {
      {"placeholderString", &C::placeholderString},
      {"setPlaceholderString:", &C::setPlaceholderString},
      {"isEditable", &C::isEditable},
      {"setEditable:", &C::setEditable},
      {"isSelectable", &C::isSelectable},
      {"setSelectable:", &C::setSelectable},
      {"textColor", &C::textColor},
      {"setTextColor:", &C::setTextColor},
      {"backgroundColor", &C::backgroundColor},
      {"setBackgroundColor:", &C::setBackgroundColor},
      {"isBezeled", &C::isBezeled},
      {"setBezeled:", &C::setBezeled},
      {"drawsBackground", &C::drawsBackground},
      {"setDrawsBackground:", &C::setDrawsBackground},
      {"isBordered", &C::isBordered},
      {"setBordered:", &C::setBordered},
      {"wraps", &C::wraps},
      {"setWraps:", &C::setWraps},
      {"usesSingleLineMode", &C::usesSingleLineMode},
      {"setUsesSingleLineMode:", &C::setUsesSingleLineMode},
      {"cellSizeForBounds:", &C::cellSizeForBounds},
      {"attributedStringValue", &C::attributedStringValue},
      {"setAttributedStringValue:", &C::setAttributedStringValue},
  };
}

}  // namespace

OBJC_CLASS(TextFieldCell, "NSTextFieldCell",
           .alloc = objc::allocate<TextFieldCell>,
           .superclass = "NSActionCell",
           .instanceMethods = textFieldCellMethods());

void TextFieldCell::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  attributed_.reset();
  ActionCell::setStringValue(std::move(value));
}

objc::Ref<AttributedString> TextFieldCell::attributedStringValue() const {
  NS_MAIN_THREAD_ONLY();
  if (attributed_) return attributed_;
  auto text = AttributedString::make(stringValue());
  text->addAttribute("NSFont", objc::Value(font()), {0, text->length()});
  return text;
}

void TextFieldCell::setAttributedStringValue(const objc::Ref<AttributedString>& text) {
  NS_MAIN_THREAD_ONLY();
  ActionCell::setStringValue(text ? text->string() : "");
  attributed_ = text;
}

void TextFieldCell::setEditable(bool editable) {
  NS_MAIN_THREAD_ONLY();
  editable_ = editable;
  if (editable) selectable_ = true;
}

void TextFieldCell::setSelectable(bool selectable) {
  NS_MAIN_THREAD_ONLY();
  selectable_ = selectable;
  if (!selectable) editable_ = false;
}

Size TextFieldCell::cellSizeForBounds(Rect bounds) const {
  NS_MAIN_THREAD_ONLY();
  // Two points of margin on each side, one above and below, as the field's fitting size has.
  constexpr double horizontalMargins = 4, verticalMargins = 2;
  const objc::Dictionary attributes{{"NSFont", objc::Value(font())}};
  const bool wrapped = wraps_ && !usesSingleLineMode_;
  const Size text =
      wrapped ? StringDrawing::boundingRect(stringValue(), {std::max(0.0, bounds.width() - horizontalMargins), 0},
                                            StringDrawing::usesLineFragmentOrigin, attributes)
                    .size
              : StringDrawing::size(stringValue(), attributes);
  const double width = std::ceil(text.width) + horizontalMargins;
  return {wrapped ? std::min(width, bounds.width()) : width, std::ceil(text.height) + verticalMargins};
}

Rect TextFieldCell::titleRectForBounds(Rect bounds) const {
  NS_MAIN_THREAD_ONLY();
  return {bounds.minX() + 2, bounds.minY() + 1, std::max(0.0, bounds.width() - 4), std::max(0.0, bounds.height() - 2)};
}

void TextFieldCell::drawInterior(Rect frame, const objc::Ref<View>&) {
  NS_MAIN_THREAD_ONLY();
  StringDrawing::draw(*attributedStringValue(), titleRectForBounds(frame), 0);
}

}  // namespace ns
