/*
 * Exposes ParagraphStyle to the Objective-C runtime and supplies its shared default and its
 * copying. Selectors pass raw integers, which the lambdas check before they reach the typed
 * setters; the heights go straight to setters that do their own checking. Both copy selectors lead
 * to mutableCopy, so either one gives an independent, changeable style.
 */
#include "Platform/AppKit/ParagraphStyle.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

std::vector<objc::MethodDef> methods() {
  return {
      {"lineBreakMode", [](const ParagraphStyle& self) { return static_cast<std::uint64_t>(self.lineBreakMode()); }},
      {"setLineBreakMode:",
       [](ParagraphStyle& self, std::uint64_t mode) {
         // A raw value above 5 names no mode, so it is dropped and the old mode stays.
         if (mode <= static_cast<std::uint64_t>(ParagraphStyle::LineBreakMode::byTruncatingMiddle))
           self.setLineBreakMode(static_cast<ParagraphStyle::LineBreakMode>(mode));
       }},
      {"alignment", [](const ParagraphStyle& self) { return static_cast<std::int64_t>(self.alignment()); }},
      {"setAlignment:",
       [](ParagraphStyle& self, std::int64_t alignment) {
         // An unknown alignment likewise leaves the old one in place.
         if (const auto known = makeTextAlignment(alignment)) self.setAlignment(*known);
       }},
      {"minimumLineHeight", &ParagraphStyle::minimumLineHeight},
      {"setMinimumLineHeight:", &ParagraphStyle::setMinimumLineHeight},
      {"maximumLineHeight", &ParagraphStyle::maximumLineHeight},
      {"setMaximumLineHeight:", &ParagraphStyle::setMaximumLineHeight},
      {"mutableCopy", &ParagraphStyle::mutableCopy},
      {"copy", &ParagraphStyle::mutableCopy},
  };
}

}  // namespace

OBJC_CLASS(ParagraphStyle, "NSMutableParagraphStyle", .alloc = objc::allocate<ParagraphStyle>, .instanceMethods = methods(),
           .classMethods = {{"defaultParagraphStyle", &ParagraphStyle::defaultParagraphStyle}});

const objc::Ref<ParagraphStyle>& ParagraphStyle::defaultParagraphStyle() {
  static const auto style = make();
  return style;
}

// Copies field by field: a field added to the class must be added here too, or copies fall back to
// its default.
objc::Ref<ParagraphStyle> ParagraphStyle::mutableCopy() const {
  auto copy = make();
  copy->lineBreakMode_ = lineBreakMode_;
  copy->alignment_ = alignment_;
  copy->minimumLineHeight_ = minimumLineHeight_;
  copy->maximumLineHeight_ = maximumLineHeight_;
  return copy;
}

}  // namespace ns
