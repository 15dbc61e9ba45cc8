#pragma once

#include <cmath>
#include <cstdint>

#include "Platform/AppKit/TextAlignment.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// How a paragraph lays out (NSParagraphStyle): the line-break mode and the alignment, with the
// platform's raw values, and the limits of its lines' height (0: none).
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
  // The shared default style; change a mutable copy of it.
  static const objc::Ref<ParagraphStyle>& defaultParagraphStyle();
  OBJC_OBJECT

  objc::Ref<ParagraphStyle> mutableCopy() const;
  double minimumLineHeight() const { return minimumLineHeight_; }
  // Negative and non-finite heights count as none.
  void setMinimumLineHeight(double height) { minimumLineHeight_ = std::isfinite(height) && height > 0 ? height : 0; }
  double maximumLineHeight() const { return maximumLineHeight_; }
  void setMaximumLineHeight(double height) { maximumLineHeight_ = std::isfinite(height) && height > 0 ? height : 0; }

  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

 private:
  LineBreakMode lineBreakMode_ = LineBreakMode::byWordWrapping;
  TextAlignment alignment_ = TextAlignment::natural;
  double minimumLineHeight_ = 0;
  double maximumLineHeight_ = 0;
};

}  // namespace ns
