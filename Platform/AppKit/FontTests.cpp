/*
 * Checks fonts and text measurement against the installed DejaVu faces. Names and metrics are
 * compared with known values of the face, while measured text is compared with what FreeType and
 * Pango compute on their own from the same face. The expected numbers therefore hold only where
 * the DejaVu fonts are installed.
 */
#include "Platform/AppKit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <pango/pangoft2.h>

#include <cmath>

#include "Platform/AppKit/StringDrawing.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(FontTests, AnInstalledFaceAnswersItsNamesSizeAndMetrics) {
  const auto font = objc::send<objc::Ref<Font>>(objc::getClass("NSFont"), "fontWithName:size:", "DejaVu Sans", 12.5);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->fontName(), "DejaVuSans");
  EXPECT_EQ(font->displayName(), "DejaVu Sans");
  EXPECT_EQ(font->familyName(), "DejaVu Sans");
  EXPECT_EQ(objc::send<double>(objc::Value(font), "pointSize"), 12.5);
  EXPECT_TRUE(font->isEqual(objc::Value(Font::named("DejaVuSans", 12.5)))) << "by PostScript name too";

  // DejaVu Sans: 2048 units per em, ascender 1901, descender -483, no line gap.
  EXPECT_NEAR(font->ascender(), 1901 * 12.5 / 2048, 1e-9);
  // The descender is negative because it lies below the baseline: -483 * 12.5 / 2048 is about
  // -2.95 points, against an ascender of about 11.60.
  EXPECT_NEAR(font->descender(), -483 * 12.5 / 2048, 1e-9);
  EXPECT_NEAR(font->leading(), 0, 1e-9);
  EXPECT_GT(font->capHeight(), font->xHeight());
  EXPECT_GT(font->xHeight(), 0);
  EXPECT_LT(font->capHeight(), font->ascender());

  // Lookup by name is exact, including case: "dejavu sans" fails here although Font::family
  // accepts that spelling as a family name.
  for (const char* unknown : {"No Such Font", "dejavu sans", "", "Helvetica"})
    EXPECT_FALSE(Font::named(unknown, 12)) << unknown << ": fontconfig would only substitute";
}

TEST(FontTests, SystemFontsComeFromDejaVuAtThePlatformSizes) {
  const objc::Value cls = objc::getClass("NSFont");
  // Rows that ask for size 0 or -1 expect the default of 13 points. The last argument of
  // monospacedSystemFont is a weight, where 0 gives the regular face and 0.4 the bold one.
  const struct {
    objc::Ref<Font> font;
    const char* name;
    double size;
  } cases[] = {
      {Font::systemFont(0), "DejaVuSans", 13},
      {objc::send<objc::Ref<Font>>(cls, "systemFontOfSize:", 11.0), "DejaVuSans", 11},
      {Font::boldSystemFont(14), "DejaVuSans-Bold", 14},
      {Font::menuFont(0), "DejaVuSans", 13},
      {Font::monospacedSystemFont(12, 0), "DejaVuSansMono", 12},
      {Font::monospacedSystemFont(12, 0.4), "DejaVuSansMono-Bold", 12},
      {Font::userFixedPitchFont(-1), "DejaVuSansMono", 13},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.font) << c.name;
    EXPECT_EQ(c.font->fontName(), c.name);
    EXPECT_EQ(c.font->pointSize(), c.size) << c.name;
  }
  EXPECT_TRUE(Font::userFixedPitchFont(12)->isFixedPitch());
  EXPECT_FALSE(Font::systemFont(12)->isFixedPitch());
  EXPECT_EQ(objc::send<double>(cls, "smallSystemFontSize"), 11);
  EXPECT_EQ(Font::family("dejavu sans", true, true, 10)->fontName(), "DejaVuSans-BoldOblique");
  // A family that is not installed gives nothing, just as an unknown name does.
  EXPECT_FALSE(Font::family("Menlo", false, false, 10));
}

// The advance of a character at a size, in points, as FreeType reads it from the face.
double freeTypeAdvance(const Font& font, char character) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(library, font.face().file.c_str(), font.face().index, &face), 0);
  // Unscaled loading leaves the advance in font units, free of hinting and pixel rounding, so one
  // multiplication turns it into points. With 2048 units per em, an advance of 1024 at 12.5 points
  // would be 6.25.
  FT_Load_Char(face, static_cast<FT_ULong>(character), FT_LOAD_NO_SCALE);
  const double advance = double(face->glyph->advance.x) * font.pointSize() / face->units_per_EM;
  // The glyph belongs to the face, so the advance has to be read out before the face is released.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return advance;
}

TEST(FontTests, MeasuredTextMatchesFreeTypeAndPango) {
  const auto font = Font::named("DejaVu Sans", 12.5);
  const objc::Dictionary attributes{{"NSFont", objc::Value(font)}};
  const auto w = objc::send<Size>(objc::Value(std::string("W")), "sizeWithAttributes:", attributes);
  // Pango counts in 1/1024 of a unit, so this tolerance allows a difference of two Pango units.
  EXPECT_NEAR(w.width, freeTypeAdvance(*font, 'W'), 1.0 / 512);
  // Ascender minus descender is about 14.55 points here, so the height must exceed roughly 14.05.
  EXPECT_GT(w.height, font->ascender() - font->descender() - 0.5);

  const std::string paragraph = "The quick brown fox jumps over the lazy dog, again and again, until the line wraps.";
  // Both calls pass a width of 120, but only the line fragment option makes the text wrap at it;
  // without the option the paragraph stays on one line and runs past 120.
  const Rect wrapped = StringDrawing::boundingRect(paragraph, {120, 1e9}, StringDrawing::usesLineFragmentOrigin, attributes);
  const Rect oneLine = StringDrawing::boundingRect(paragraph, {120, 1e9}, 0, attributes);
  EXPECT_LE(wrapped.size.width, 120);
  EXPECT_GT(oneLine.size.width, 120);
  EXPECT_GE(wrapped.size.height, 3 * oneLine.size.height - 0.01);

  // The same paragraph laid out by Pango directly, on the same face.
  PangoFontMap* map = pango_ft2_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  // Pango rounds glyph positions to whole units by default, which would shift the places where
  // lines break against a layout with fractional advances.
  pango_context_set_round_glyph_positions(context, false);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
  // An absolute size is not scaled by the font map's resolution. It is given in Pango units, so
  // 12.5 becomes 12.5 * 1024 = 12800.
  pango_font_description_set_absolute_size(description, 12.5 * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  // A length of -1 makes Pango read up to the terminating null.
  pango_layout_set_text(layout, paragraph.c_str(), -1);
  pango_layout_set_width(layout, 120 * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  EXPECT_NEAR(wrapped.size.height, double(logical.height) / PANGO_SCALE, 1e-6);
  EXPECT_GE(pango_layout_get_line_count(layout), 3);
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(map);
}

TEST(FontTests, AttributedTextMeasuresEachRunInItsFont) {
  auto text = AttributedString::make("small BIG");
  // Ranges are a start and a length: "small " with its space covers 0 to 5, and "BIG" covers 6 to
  // 8.
  text->addAttribute("NSFont", objc::Value(Font::systemFont(10)), {0, 6});
  text->addAttribute("NSFont", objc::Value(Font::systemFont(30)), {6, 3});
  const auto size = objc::send<Size>(objc::Value(text), "size");
  const auto big = StringDrawing::size("BIG", {{"NSFont", objc::Value(Font::systemFont(30))}});
  const auto small = StringDrawing::size("small ", {{"NSFont", objc::Value(Font::systemFont(10))}});
  // Widths of the runs add up along the line, while its height comes from the tallest run alone.
  EXPECT_NEAR(size.width, big.width + small.width, 0.01);
  EXPECT_NEAR(size.height, big.height, 0.01);
  EXPECT_EQ(StringDrawing::size("", {}).width, 0);
  // The bytes ff and fe can never occur in UTF-8, so the width can grow only if something is drawn
  // in their place.
  EXPECT_GT(StringDrawing::size("bad \xff\xfe bytes", {}).width, StringDrawing::size("bad ", {}).width)
      << "text that is not UTF-8 is measured with replacement characters";
  EXPECT_EQ(StringDrawing::size("x", {{"NSFont", objc::Value("not a font")}}).height,
            StringDrawing::size("x", {}).height) << "an attribute of the wrong kind is the default font";
  EXPECT_GT(StringDrawing::size("x", {}).width, 0) << "no font: the default font";
}

}  // namespace
}  // namespace ns
