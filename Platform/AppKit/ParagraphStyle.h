#pragma once

#include <cstdint>

#include "Platform/AppKit/TextAlignment.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// How a paragraph lays out (NSParagraphStyle): the line-break mode and the alignment, with the
// platform's raw values.
class ParagraphStyle final : public objc::Object {
 public:
  static constexpr const char* attributeName = "NSParagraphStyle";
  enum class LineBreakMode : std::uint64_t {
    byWordWrapping = 0,
    byCharWrapping = 1,
    byClipping = 2,
    byTruncatingHead = 3,
    byTruncatingTail = 4,
    byTruncatingMiddle = 5,
  };

  static objc::Ref<ParagraphStyle> make() { return std::make_shared<ParagraphStyle>(); }
  OBJC_OBJECT

  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

 private:
  LineBreakMode lineBreakMode_ = LineBreakMode::byWordWrapping;
  TextAlignment alignment_ = TextAlignment::natural;
};

}  // namespace ns
