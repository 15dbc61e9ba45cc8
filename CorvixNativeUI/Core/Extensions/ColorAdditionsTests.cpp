/*
 * Checks both directions of the hexadecimal conversion, natively and through the runtime, which
 * must agree on values and on error messages. Reading is table-driven through readAllWays, which
 * collects the result of each entry point for one text. Writing covers rounding, alpha, colours
 * that have no sRGB hexadecimal form, and a system colour whose components are not fixed in the
 * test.
 */
#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;

// The expected components as fractions from 0 to 1, as the colour getters give them.
struct RGBA {
  double red, green, blue, alpha;
};

// The native form and both selector forms read the same text alike.
std::vector<ns::Result<Ref<ns::Color>>> readAllWays(const std::string& text) {
  const objc::Value cls(objc::getClass("NSColor"));
  std::vector<ns::Result<Ref<ns::Color>>> results{vx_colorWithHexString(text)};
  // The class and an allocated instance are both tried as receivers, since
  // vx_initWithHexString:error: is registered for each.
  for (const objc::Value& receiver : {cls, objc::send(cls, "alloc")}) {
    for (const char* selector : {"vx_initWithHexString:error:", "vx_colorWithHexString:error:"}) {
      // The vx_colorWithHexString:error: selector is registered on the class alone, so the
      // instance skips it. That leaves one native result, two from the class and one from the
      // instance: four in all.
      if (!receiver.cls() && std::string_view(selector) == "vx_colorWithHexString:error:") continue;
      ns::ErrorRef error;
      const auto color = objc::sendWithError<Ref<ns::Color>>(receiver, selector, error, text);
      // A null colour signals failure here, and the error filled in by the send becomes the
      // result's error.
      results.push_back(color ? ns::Result<Ref<ns::Color>>(color) : ns::failure(error));
    }
  }
  return results;
}

TEST(ColorAdditionsTests, HexadecimalTextReadsAsThePlatformScannerReadsIt) {
  struct Case {
    const char* text;
    std::optional<RGBA> color;
    const char* message;
  };
  // Several texts separate what is scanned from what is counted. "0x12" has four characters, so
  // 0x0012 splits into 0, 0, 1 and 2, the last being alpha; " 0X1" also has four and puts its 1 in
  // alpha. The ten-digit text scans to the capped maximum and fails only on its length.
  const Case cases[] = {
      {"#FFF", RGBA{1, 1, 1, 1}, nullptr},
      {"FFF", RGBA{1, 1, 1, 1}, nullptr},
      {"#0F08", RGBA{0, 1, 0, 8.0 / 15}, nullptr},
      {"#FF000080", RGBA{1, 0, 0, 128.0 / 255}, nullptr},
      {"#fa0", RGBA{1, 10.0 / 15, 0, 1}, nullptr},
      {"#12G", RGBA{0, 1.0 / 15, 2.0 / 15, 1}, nullptr},
      {"0x12", RGBA{0, 0, 1.0 / 15, 2.0 / 15}, nullptr},
      {" 0X1", RGBA{0, 0, 0, 1.0 / 15}, nullptr},
      {"#12345", std::nullopt,
       "Invalid RGB string from 12345, number of characters after '#' should be either 3, 4, 6 or 8"},
      {"#XYZ", std::nullopt, "Scan XYZ error"},
      {"", std::nullopt, "Scan  error"},
      {"#", std::nullopt, "Scan  error"},
      {"##FFF", std::nullopt, "Scan #FFF error"},
      {"#FFFFFFFFFF", std::nullopt,
       "Invalid RGB string from FFFFFFFFFF, number of characters after '#' should be either 3, 4, 6 or 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto results = readAllWays(c.text);
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
      if (c.color) {
        ASSERT_TRUE(result) << result.error()->localizedDescription();
        EXPECT_NEAR((*result)->redComponent(), c.color->red, 1e-12);
        EXPECT_NEAR((*result)->greenComponent(), c.color->green, 1e-12);
        EXPECT_NEAR((*result)->blueComponent(), c.color->blue, 1e-12);
        EXPECT_NEAR((*result)->alphaComponent(), c.color->alpha, 1e-12);
      } else {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error()->localizedDescription(), c.message);
        // Code 0 and the framework's domain are expected for scan and length failures alike.
        EXPECT_EQ(result.error()->code(), 0);
        EXPECT_EQ(result.error()->domain(), vx_frameworkErrorDomain());
      }
    }
  }
  // Nil text through the runtime reads as empty.
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError(objc::getClass("NSColor"), "vx_colorWithHexString:error:", error, objc::Value()).isNil());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "Scan  error");
}

TEST(ColorAdditionsTests, ColoursWriteAsUpperCaseDigitPairsInSRGB) {
  // A non-null message marks a colour that must fail; its two texts are then null.
  struct Case {
    Ref<ns::Color> color;
    const char* withAlpha;
    const char* withoutAlpha;
    const char* message;
  };
  // 0.5 × 255 is 127.5, which rounds away from zero to 128, or 80. The short form "#fa0" comes
  // back as "#FFAA00" because 10/15 equals 170/255.
  const Case cases[] = {
      {*vx_colorWithHexString("#FF000080"), "#FF000080", "#FF0000", nullptr},
      {ns::Color::make(0.5, 0.5, 0.5, 0.5), "#80808080", "#808080", nullptr},
      {*vx_colorWithHexString("#fa0"), "#FFAA00FF", "#FFAA00", nullptr},
      {ns::Color::makeWhite(1, 1), "#FFFFFFFF", "#FFFFFF", nullptr},
      {ns::Color::make(1.2, 0, 0, 1), nullptr, nullptr, "Unable to output hex string for wide display color"},
      {ns::Color::make(0, -0.1, 0, 1), nullptr, nullptr, "Unable to output hex string for wide display color"},
      {ns::Color::makePattern(ns::Image::make({2, 2})), nullptr, nullptr, "Unable to convert color to the sRGB colorspace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withAlpha ? c.withAlpha : c.message);
    for (const bool alpha : {true, false}) {
      const auto native = vx_hexStringIncludingAlpha(*c.color, alpha);
      ns::ErrorRef error;
      // Failure shows twice through the runtime: no text is returned and the error is set.
      const auto selector = objc::sendWithError<std::optional<std::string>>(c.color, "vx_hexStringIncludingAlpha:error:",
                                                                            error, alpha);
      if (c.message) {
        ASSERT_FALSE(native);
        EXPECT_EQ(native.error()->localizedDescription(), c.message);
        EXPECT_FALSE(selector.has_value());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->localizedDescription(), c.message);
      } else {
        EXPECT_EQ(native, alpha ? c.withAlpha : c.withoutAlpha);
        EXPECT_EQ(selector, alpha ? c.withAlpha : c.withoutAlpha);
      }
    }
  }
}

TEST(ColorAdditionsTests, ASystemColourIsWrittenAsItLooksUnderTheCurrentAppearance) {
  // The colour's components depend on the appearance, so no literal is expected; writing it
  // directly must match resolving and converting it first.
  const auto label = ns::Color::system("labelColor");
  ASSERT_NE(label, nullptr);
  const auto text = vx_hexStringIncludingAlpha(*label, true);
  ASSERT_TRUE(text);
  const auto resolved = label->resolved()->usingColorSpace(ns::ColorSpace::sRGB());
  EXPECT_EQ(*text, *vx_hexStringIncludingAlpha(*resolved, true));
}

}  // namespace
