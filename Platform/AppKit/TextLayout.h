#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/Foundation/AttributedString.h"

typedef struct _cairo cairo_t;

namespace ns {

// Lays text out with Pango on the fontconfig faces of the fonts, so that labels, tooltips, tables
// and string measurement give a text one size everywhere.
class TextLayout {
 public:
  struct Run {
    Range range;  // UTF-16 units
    objc::Ref<Font> font;
    // The paragraph style's line-height limits; 0 is no limit.
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
  };
  // The index (UTF-16) of the character nearest a point, with y growing downwards, and how far
  // the point lies across that character (0 at its leading edge, 1 at its trailing one).
  struct CharacterHit {
    std::size_t index = 0;
    double fraction = 0;
  };

  // The size of the laid-out text: one line per paragraph, or wrapped at the width (between
  // words, within a word that does not fit).
  static Size size(std::string_view text, const std::vector<Run>& runs, std::optional<double> wrapWidth);
  static Size size(std::string_view text, const objc::Ref<Font>& font, std::optional<double> wrapWidth);
  // One rectangle per line that holds part of the UTF-16 range, from the line's x-ranges of it,
  // top to bottom with y growing downwards; none for an empty range or one past the text.
  static std::vector<Rect> rangeRects(std::string_view text, const std::vector<Run>& runs,
                                      std::optional<double> wrapWidth, Range range);
  // Paints the text laid out as above with the cairo context's source, its top-left corner at the
  // origin of the context's user space, y downwards.
  static void draw(cairo_t* cairo, std::string_view text, const std::vector<Run>& runs,
                   std::optional<double> wrapWidth);
  // The index of the character nearest the point, as a text view answers a click: points above,
  // below or beside the text take the nearest line's nearest character. Nothing for empty text.
  static std::optional<CharacterHit> characterIndex(std::string_view text, const std::vector<Run>& runs,
                                                    std::optional<double> wrapWidth, Point point);
  // The height of one line in the font.
  static double lineHeight(const objc::Ref<Font>& font);
  // The runs of an attributed string's "NSFont" and "NSParagraphStyle" attributes; text without a
  // font is in the default font, the system font at 12 points.
  static std::vector<Run> fontRuns(const AttributedString& text);
  static objc::Ref<Font> defaultFont();
};

}  // namespace ns
