#include "Platform/AppKit/ParagraphStyle.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

namespace {

std::vector<objc::MethodDef> methods() {
  return {
      {"lineBreakMode", [](const ParagraphStyle& self) { return static_cast<std::uint64_t>(self.lineBreakMode()); }},
      {"setLineBreakMode:",
       [](ParagraphStyle& self, std::uint64_t mode) {
         if (mode <= static_cast<std::uint64_t>(ParagraphStyle::LineBreakMode::byTruncatingMiddle))
           self.setLineBreakMode(static_cast<ParagraphStyle::LineBreakMode>(mode));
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

objc::Ref<ParagraphStyle> ParagraphStyle::mutableCopy() const {
  auto copy = make();
  copy->lineBreakMode_ = lineBreakMode_;
  copy->minimumLineHeight_ = minimumLineHeight_;
  copy->maximumLineHeight_ = maximumLineHeight_;
  return copy;
}

}  // namespace ns
