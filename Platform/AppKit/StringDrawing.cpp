/*
 * Measures and draws strings for the NSString and NSAttributedString additions registered here.
 * Both measuring and drawing pass the size and options through wrapWidth, so they agree on when
 * text wraps. Plain strings take one font from their attributes, while attributed strings are
 * measured by their font runs.
 */
#include "Platform/AppKit/StringDrawing.h"

#include <cmath>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Registration.h"

namespace ns::StringDrawing {
namespace {

// A missing entry, a value that is no object and an object that is no Font all end at the default
// font.
objc::Ref<Font> fontOf(const objc::Dictionary& attributes) {
  if (const auto it = attributes.find("NSFont"); it != attributes.end())
    if (const objc::Id* object = it->second.object())
      if (auto font = std::dynamic_pointer_cast<Font>(*object)) return font;
  return TextLayout::defaultFont();
}

// No value means one line. With the option bit set a width of 200 wraps at 200; zero, negative or
// infinite widths do not wrap.
std::optional<double> wrapWidth(Size size, std::uint64_t options) {
  if (!(options & usesLineFragmentOrigin) || !std::isfinite(size.width) || size.width <= 0) return std::nullopt;
  return size.width;
}

// These namespace-scope objects register their methods when they are constructed, during static
// initialization; no call here does it.
const objc::CategoryRegistration stringDrawing{{
    .className = "NSString",
    .instanceMethods =
        {
            {"sizeWithAttributes:",
             [](const std::string& self, const objc::Dictionary& attributes) { return size(self, attributes); }},
            {"boundingRectWithSize:options:attributes:",
             [](const std::string& self, Size bounds, std::uint64_t options, const objc::Dictionary& attributes) {
               return boundingRect(self, bounds, options, attributes);
             }},
        },
}};

const objc::CategoryRegistration attributedStringDrawing{{
    .className = "NSAttributedString",
    .instanceMethods =
        {
            {"size",
             [](const AttributedString& self) {
               return TextLayout::size(self.string(), TextLayout::fontRuns(self), std::nullopt);
             }},
            {"boundingRectWithSize:options:",
             [](const AttributedString& self, Size bounds, std::uint64_t options) {
               return boundingRect(self, bounds, options);
             }},
            {"drawWithRect:options:",
             [](const AttributedString& self, Rect rect, std::uint64_t options) { draw(self, rect, options); }},
        },
}};

}  // namespace

Size size(std::string_view text, const objc::Dictionary& attributes) {
  return TextLayout::size(text, fontOf(attributes), std::nullopt);
}

Rect boundingRect(std::string_view text, Size bounds, std::uint64_t options, const objc::Dictionary& attributes) {
  return {{0, 0}, TextLayout::size(text, fontOf(attributes), wrapWidth(bounds, options))};
}

Rect boundingRect(const AttributedString& text, Size bounds, std::uint64_t options) {
  // The origin is zero and the height of the bounds is not used, so the result can be taller than
  // the size given.
  return {{0, 0}, TextLayout::size(text.string(), TextLayout::fontRuns(text), wrapWidth(bounds, options))};
}

void draw(const AttributedString& text, Rect rect, std::uint64_t options) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  auto colour = Color::system("textColor");
  // This font serves text without attribute runs; otherwise fontOf replaces it, with its own
  // default when the first run names none.
  objc::Ref<Font> font = Font::systemFont(0);
  if (const auto runs = text.attributeRuns(); !runs.empty()) {
    const auto& attributes = runs.front().attributes;
    font = fontOf(attributes);
    // A value of another type leaves the system text colour in place.
    if (const auto it = attributes.find("NSColor"); it != attributes.end())
      if (const objc::Id* object = it->second.object())
        if (auto given = std::dynamic_pointer_cast<Color>(*object)) colour = std::move(given);
  }
  context->drawText(text.string(), raised(rect, baselineOffset(text), context->isFlipped()), font, colour,
                    wrapWidth(rect.size, options));
}

double baselineOffset(const AttributedString& text) {
  const auto runs = text.attributeRuns();
  if (runs.empty()) return 0;
  const auto it = runs.front().attributes.find(baselineOffsetAttribute);
  // A missing or non-numeric attribute counts as no offset, as do NaN and infinity below, which
  // would otherwise spoil the rectangle's position.
  if (it == runs.front().attributes.end() || !it->second.isNumber()) return 0;
  const double offset = it->second.doubleValue();
  return std::isfinite(offset) ? offset : 0;
}

Rect raised(Rect rect, double offset, bool flipped) {
  // Up is a smaller y in a flipped view: an offset of 3 moves y = 20 to 17 there, and to 23
  // otherwise.
  rect.origin.y += flipped ? -offset : offset;
  return rect;
}

}  // namespace ns::StringDrawing
