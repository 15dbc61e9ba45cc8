/*
 * Lays out and draws a cell's text in the middle of its height. Drawing asks the same rectangle
 * method that callers of the cell use, so the text lands where the cell reports it. Measuring and
 * drawing share one set of options.
 */
#include "CorvixNativeUI/UI/Generic/VXVerticallyCenteredTextFieldCell.h"

#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/View.h"

using C = VXVerticallyCenteredTextFieldCell;

VX_CLASS(VXVerticallyCenteredTextFieldCell, .superclass = "NSTextFieldCell",
         .instanceMethods = {
             {"initTextCell:", [](C& c, const std::string& text) { c.setStringValue(text); }},
             {"titleRectForBounds:", &C::titleRectForBounds},
             {"drawInteriorWithFrame:inView:", &C::drawInteriorWithFrame},
         });

ns::Rect C::titleRectForBounds(ns::Rect bounds) const {
  NS_MAIN_THREAD_ONLY();
  const ns::Rect title = ns::TextFieldCell::titleRectForBounds(bounds);
  const double height = ns::StringDrawing::boundingRect(*attributedStringValue(), title.size, drawingOptions).height();
  // Text that fills or exceeds the title keeps its rectangle; centring text taller than the bounds
  // would start it above their top edge.
  if (title.height() <= height) return title;
  // Bounds 60 high at y 0 with text 16 high give y = (60 - 16) * 0.5 = 22.
  return {title.minX(), bounds.minY() + (bounds.height() - height) * 0.5, title.width(), height};
}

void C::drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>&) {
  NS_MAIN_THREAD_ONLY();
  // A copy: the cell's own attributed text stays as it was set.
  const auto own = attributedStringValue();
  const auto text = ns::AttributedString::make(own->string(), own->attributeRuns());
  const ns::Range all{0, text->length()};
  // White goes over every colour in the text; otherwise the cell's colour is a fallback for text
  // whose first run sets none.
  if (isHighlighted() && backgroundStyle() == 1)
    text->addAttribute("NSColor", objc::Value(ns::Color::makeSRGB(1, 1, 1, 1)), all);
  else if (const auto runs = text->attributeRuns(); !runs.empty() && !runs.front().attributes.contains("NSColor"))
    text->addAttribute("NSColor", objc::Value(textColor()), all);
  ns::StringDrawing::draw(*text, titleRectForBounds(frame), drawingOptions);
}
