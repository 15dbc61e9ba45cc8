#include "Platform/AppKit/TextFieldCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/TextTruncation.h"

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
      {"titleRectForBounds:", &C::titleRectForBounds},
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

std::string TextFieldCell::displayedString(Rect frame) const {
  NS_MAIN_THREAD_ONLY();
  const bool oneLine = usesSingleLineMode_ || !wraps_;
  if (!oneLine || lineBreakMode() != ParagraphStyle::LineBreakMode::byTruncatingTail)
    return stringValue();
  const double width = titleRectForBounds(frame).width();
  return truncatingTail(stringValue(), font(), std::isfinite(width) ? width : 0);
}

void TextFieldCell::drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  setControlView(view);
  auto* context = GraphicsContext::current();
  if (!context || stringValue().empty() || frame.isEmpty() || !std::isfinite(frame.width()) || !std::isfinite(frame.height()))
    return;
  context->drawText(displayedString(frame), frame, font(), textColor(), std::nullopt);
}

void TextFieldCell::copyState(const Cell& other) {
  NS_MAIN_THREAD_ONLY();
  ActionCell::copyState(other);
  const auto* cell = dynamic_cast<const TextFieldCell*>(&other);
  if (!cell) return;
  attributed_ = cell->attributed_;
  placeholder_ = cell->placeholder_;
  editable_ = cell->editable_;
  selectable_ = cell->selectable_;
  textColor_ = cell->textColor_;
  backgroundColor_ = cell->backgroundColor_;
  bezeled_ = cell->bezeled_;
  drawsBackground_ = cell->drawsBackground_;
  bordered_ = cell->bordered_;
  wraps_ = cell->wraps_;
  usesSingleLineMode_ = cell->usesSingleLineMode_;
}

}  // namespace ns
