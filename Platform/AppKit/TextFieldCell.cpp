/*
 * Holds what a text field shows and how it may be edited, and turns that into sizes, archives and
 * drawing. The plain text lives in the base cell, with an optional attributed form beside it that
 * the setters keep in step. Drawing runs from drawWithFrame, which paints the background, to
 * drawInteriorWithFrame, which picks the text or placeholder, measures it and places it inside the
 * margins. Wrapping applies when the cell wraps and is not in single-line mode, and sizing,
 * drawing and truncation all follow that same rule.
 */
#include "Platform/AppKit/TextFieldCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/CellArchiving.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextTruncation.h"

namespace ns {
namespace {

// Members are bound directly, without nil handling of their own; the placeholder's optional type
// is what lets nil clear it.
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
      {"placeholderAttributedString", &C::placeholderAttributedString},
      {"setPlaceholderAttributedString:", &C::setPlaceholderAttributedString},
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
  // A kept attributed form would go on being returned by attributedStringValue with the old words.
  attributed_.reset();
  ActionCell::setStringValue(std::move(value));
}

objc::Ref<AttributedString> TextFieldCell::attributedStringValue() const {
  NS_MAIN_THREAD_ONLY();
  if (attributed_) return attributed_;
  // Built anew on each call from the current font and colour, so changing the returned object does
  // not change the cell. Both attributes cover the whole text and therefore form a single run.
  auto text = AttributedString::make(stringValue());
  const Range all{0, text->length()};
  text->addAttribute("NSFont", objc::Value(font()), all);
  text->addAttribute("NSColor", objc::Value(textColor()), all);
  return text;
}

void TextFieldCell::setAttributedStringValue(const objc::Ref<AttributedString>& text) {
  NS_MAIN_THREAD_ONLY();
  // The base setter is named explicitly because this class's own override would discard the
  // attributed form. Null stores empty text and leaves no attributed form.
  ActionCell::setStringValue(text ? text->string() : "");
  attributed_ = text;
}

// Together with setSelectable this keeps the invariant that editable implies selectable. Turning
// editing off leaves the text selectable, and turning selection back on does not restore editing.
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

namespace {

constexpr const char* placeholderKey = "NSPlaceholderString";
constexpr const char* editableKey = "NSEditable";
constexpr const char* selectableKey = "NSSelectable";
constexpr const char* textColorKey = "NSTextColor";
constexpr const char* backgroundColorKey = "NSBackgroundColor";
constexpr const char* bezeledKey = "NSBezeled";
constexpr const char* drawsBackgroundKey = "NSDrawsBackground";
constexpr const char* borderedKey = "NSBordered";
constexpr const char* wrapsKey = "NSWraps";
constexpr const char* singleLineKey = "NSUsesSingleLineMode";

}  // namespace

void TextFieldCell::encodeWithCoder(KeyedArchiver& coder) const {
  NS_MAIN_THREAD_ONLY();
  ActionCell::encodeWithCoder(coder);
  // An absent placeholder writes no key, so that decoding can tell it from an empty one.
  if (placeholder_) coder.encodeObject(objc::Value(*placeholder_), placeholderKey);
  coder.encodeBool(editable_, editableKey);
  coder.encodeBool(selectable_, selectableKey);
  CellArchiving::encodeColor(coder, textColor_, textColorKey);
  CellArchiving::encodeColor(coder, backgroundColor_, backgroundColorKey);
  coder.encodeBool(bezeled_, bezeledKey);
  coder.encodeBool(drawsBackground_, drawsBackgroundKey);
  coder.encodeBool(bordered_, borderedKey);
  coder.encodeBool(wraps_, wrapsKey);
  coder.encodeBool(usesSingleLineMode_, singleLineKey);
}

void TextFieldCell::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  ActionCell::initWithCoder(coder);
  // Without a decoded string the cell keeps the placeholder it had.
  if (auto placeholder = CellArchiving::decodeString(coder, placeholderKey)) placeholder_ = std::move(*placeholder);
  // A missing key keeps the member's present value, which in a new cell is its default: bezeled
  // stays true, wrapping stays false. The colours below have no such fallback and take whatever
  // decodeColor returns.
  const auto flag = [&](const char* key, bool fallback) { return coder.containsValueForKey(key) ? coder.decodeBool(key) : fallback; };
  selectable_ = flag(selectableKey, selectable_);
  // Selectability must be decoded first. An archive saying editable but not selectable gives a
  // cell that is neither, which preserves the rule the setters keep.
  editable_ = flag(editableKey, editable_) && selectable_;
  textColor_ = CellArchiving::decodeColor(coder, textColorKey);
  backgroundColor_ = CellArchiving::decodeColor(coder, backgroundColorKey);
  bezeled_ = flag(bezeledKey, bezeled_);
  drawsBackground_ = flag(drawsBackgroundKey, drawsBackground_);
  bordered_ = flag(borderedKey, bordered_);
  wraps_ = flag(wrapsKey, wraps_);
  usesSingleLineMode_ = flag(singleLineKey, usesSingleLineMode_);
}

Rect TextFieldCell::drawingRectForBounds(Rect bounds) const {
  NS_MAIN_THREAD_ONLY();
  // The cell's margins: two points at each side, one at the top.
  return {bounds.minX() + 2, bounds.minY(), std::max(0.0, bounds.width() - 4), std::max(0.0, bounds.height() - 1)};
}

void TextFieldCell::drawWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  if (!context) return;
  // Both the flag and a colour are needed. A new cell has the flag set but no colour, so it paints
  // no background.
  if (drawsBackground_ && backgroundColor_) context->fill(frame, backgroundColor_);
  drawInteriorWithFrame(frame, view);
}

void TextFieldCell::drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  auto* context = GraphicsContext::current();
  if (!context) return;
  // A text field shows its text as it displays it (cut at the tail where it truncates).
  const auto field = std::dynamic_pointer_cast<TextField>(view);
  // Asking the field brings in its virtual displayedString and with it truncation to the field's
  // width; in any other view the cell's text is taken whole.
  std::string text = field ? field->displayedString() : displayedString();
  auto colour = isEnabled() ? textColor() : Color::system("disabledControlTextColor");
  double raise = attributed_ ? StringDrawing::baselineOffset(*attributed_) : 0;
  if (text.empty() && placeholder_) {
    text = *placeholder_;
    colour = Color::system("placeholderTextColor");
    // The baseline offset belongs to the attributed text and must not shift the placeholder that
    // replaces it.
    raise = 0;
  }
  if (text.empty()) return;
  const Rect area = drawingRectForBounds(frame);
  const bool flipped = view && view->isFlipped();
  const bool wrapped = wraps_ && !usesSingleLineMode_;
  const auto wrapWidth = wrapped ? std::optional(area.width()) : std::nullopt;
  const Size size = TextLayout::size(text, font(), wrapWidth);
  // The drawing rectangle takes its one-point margin off the maxY edge, which is the top in
  // unflipped views only; flipped views therefore add the point to minY. For a frame of {0, 0,
  // 130, 17} the text starts at 1 when flipped and at 16 when not. A null view counts as
  // unflipped.
  const double top = flipped ? frame.minY() + 1 : area.maxY();
  // Unflipped, the origin is the lower edge, so the height is subtracted: text 13 points high
  // under a top of 16 starts at 3.
  const Rect textRect{area.minX(), flipped ? top : top - size.height, size.width, size.height};
  context->drawText(std::move(text), StringDrawing::raised(textRect, raise, flipped), font(), colour, wrapWidth);
}

void TextFieldCell::setUpFieldEditorAttributes(Text& editor) const {
  NS_MAIN_THREAD_ONLY();
  // The editor is shared between fields, so concealment left by an earlier one has to be undone
  // here.
  editor.setConcealed(false);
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
  // Wrapped text is capped at the width of the bounds, even if a word is wider. For bounds 100
  // wide the text wraps at 96; a widest line of 90.2 gives 91 + 4 = 95. Unwrapped text ignores the
  // bounds and may come out wider.
  return {wrapped ? std::min(width, bounds.width()) : width, std::ceil(text.height) + verticalMargins};
}

Rect TextFieldCell::titleRectForBounds(Rect bounds) const {
  NS_MAIN_THREAD_ONLY();
  // Bounds of {0, 0, 130, 17} give {2, 1, 126, 15}. Clamping at zero keeps tiny bounds from
  // producing negative sizes.
  return {bounds.minX() + 2, bounds.minY() + 1, std::max(0.0, bounds.width() - 4), std::max(0.0, bounds.height() - 2)};
}

std::string TextFieldCell::displayedString(Rect frame) const {
  NS_MAIN_THREAD_ONLY();
  const bool oneLine = usesSingleLineMode_ || !wraps_;
  if (!oneLine || lineBreakMode() != ParagraphStyle::LineBreakMode::byTruncatingTail) return displayedString();
  const double width = titleRectForBounds(frame).width();
  // The inner call is virtual, so a subclass's substitute text is what gets cut. A width that is
  // not finite counts as zero, leaving no room beyond the ellipsis.
  return truncatingTail(displayedString(), font(), std::isfinite(width) ? width : 0);
}

void TextFieldCell::copyState(const Cell& other) {
  NS_MAIN_THREAD_ONLY();
  // The base state is copied first, so the attributed form assigned below stands whatever the base
  // step does to the text. A source of another cell class contributes just that base state. A new
  // member has to be added to this list, or copies will lose it.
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
  placeholderAttributed_ = cell->placeholderAttributed_;
}

}  // namespace ns
