/*
 * Checks the category wrapper against fake category objects that record the messages they receive
 * and give prepared answers. Forwarding tests compare what the wrapper returns with what the fake
 * answered, and look at the recorded calls to see which selector was used. The icon tests work on
 * pixels: they draw the folder themselves, compute what the badge should do to it, and compare
 * that with the generated icon point by point.
 */
#include "OnePasswordKit/Wrappers/OPKCategory.h"

#include <algorithm>
#include <cmath>

#include "OnePasswordKit/Wrappers/testdata/WrapperTesting.h"

namespace {

using OPKCategoryTests = FakeFrameworksTest;

// The reference points into the image, so the image must outlive it. The cast throws if the first
// representation is not a bitmap, which fails the test.
const ns::BitmapImageRep& pixelsOf(const ns::Image& image) {
  return dynamic_cast<const ns::BitmapImageRep&>(*image.representations().at(0));
}

// One colour throughout, so scaling the image cannot change its pixels and the expected result can
// be worked out exactly.
objc::Ref<ns::Image> flatImage(std::int64_t side, ns::RGBAPixel colour) {
  auto bitmap = ns::BitmapImageRep::make(side, side);
  for (std::int64_t y = 0; y < side; ++y)
    for (std::int64_t x = 0; x < side; ++x) bitmap->setPixel(x, y, colour);
  auto image = ns::Image::make(bitmap->size());
  image->addRepresentation(bitmap);
  return image;
}

// The system folder as the icon starts from: 16 x 16 pixels.
objc::Ref<ns::BitmapImageRep> folderAt16() {
  const auto folder = ns::Image::named(ns::ImageNameFolder);
  folder->setSize({16, 16});
  auto bitmap = ns::BitmapImageRep::make(16, 16);
  folder->drawInBitmap(*bitmap);
  return bitmap;
}

// Plus-darker of a source pixel at the opacity over a destination pixel, premultiplied.
ns::RGBAPixel plusDarker(ns::RGBAPixel source, ns::RGBAPixel destination, double opacity) {
  // Only the source's alpha is scaled by the opacity; the destination counts in full.
  const double sa = source.alpha / 255.0 * opacity, da = destination.alpha / 255.0;
  const double ra = std::min(1.0, sa + da);
  const auto channel = [&](std::uint8_t s, std::uint8_t d) {
    // Each side takes away how far its channel falls short of full brightness, weighted by its
    // alpha. For an opaque source of 200 at 0.35 over opaque white, ra is 1 and rc is 1 - (0.35 -
    // 0.2745) = 0.9245, which gives 236.
    const double rc = std::max(0.0, ra - (sa - s / 255.0 * sa) - (da - d / 255.0 * da));
    // Dividing by the alpha undoes the premultiplying. Where both pixels are clear, ra is 0 and
    // the division has to be avoided.
    return static_cast<std::uint8_t>(std::lround(ra > 0 ? rc / ra * 255 : 0));
  };
  return {channel(source.red, destination.red), channel(source.green, destination.green),
          channel(source.blue, destination.blue), static_cast<std::uint8_t>(std::lround(ra * 255))};
}

bool near(ns::RGBAPixel a, ns::RGBAPixel b) {
  // One step of tolerance for rounding, which may fall differently in the drawing code and in the
  // formula here.
  const auto close = [](int x, int y) { return std::abs(x - y) <= 1; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

TEST_F(OPKCategoryTests, ItForwardsToItsCategory) {
  const auto icon = flatImage(2, {1, 2, 3, 255});
  // A row holds the wrapper's selector, the selector expected on the category, the category's
  // answer and the wrapper's result. The second displayOrder row answers with an array: what is
  // not a number becomes 0.
  expectForwarding("OPCategory", "OPKCategory", "initWithCategory:",
                   {{"uuid", "uuid", "001", "001"},
                    {"oid", "oid", std::uint64_t{7}, std::uint64_t{7}},
                    {"detailIcon", "detailIcon", icon, icon},
                    {"listIcon", "listIcon", icon, icon},
                    {"menuIcon", "menuIcon", icon, icon},
                    {"displayOrder", "displayOrder", std::uint64_t{3}, std::uint64_t{3}},
                    {"displayOrder", "displayOrder", objc::Array{}, std::uint64_t{0}},
                    {"pluralName", "localizedPluralName", "Logins", "Logins"},
                    {"singularName", "localizedSingularName", "Login", "Login"}});
}

TEST_F(OPKCategoryTests, TheSourceIconComesFromTheStyledFormThenThePlainOne) {
  const auto styled = flatImage(2, {10, 10, 10, 255});
  const auto plain = flatImage(2, {20, 20, 20, 255});
  // The list gives the selectors the fake responds to, which is what the wrapper's choice of icon
  // depends on.
  const auto both = FakeOnePasswordObject::make("OPCategory", {"sourceIconForBackgroundStyle:", "sourceIcon"});
  both->answer("sourceIconForBackgroundStyle:", styled);
  both->answer("sourceIcon", plain);
  EXPECT_TRUE(identical(objc::send(OPKCategory::make(both), "sourceIcon"), objc::Value(styled)));
  // A single recorded call shows that the plain form was not asked as well.
  ASSERT_EQ(both->calls().size(), 1u);
  EXPECT_EQ(both->calls()[0].selector, "sourceIconForBackgroundStyle:");
  EXPECT_EQ(both->calls()[0].args.at(0).int64Value(), 0);

  const auto plainOnly = FakeOnePasswordObject::make("OPCategory", {"sourceIcon"});
  plainOnly->answer("sourceIcon", plain);
  EXPECT_TRUE(identical(objc::send(OPKCategory::make(plainOnly), "sourceIcon"), objc::Value(plain)));

  const auto neither = FakeOnePasswordObject::make("OPCategory");
  EXPECT_TRUE(objc::send(OPKCategory::make(neither), "sourceIcon").isNil());
  EXPECT_TRUE(neither->calls().empty());
}

TEST_F(OPKCategoryTests, CompareGivesTheSignOfOnePasswordsOrdering) {
  const auto other = OPKCategory::make(FakeOnePasswordObject::make("OPCategory"));
  struct Case {
    objc::Value answer;
    std::int64_t result;
  };
  // Large answers shrink to their sign, while a text or nil counts as equal.
  for (const auto& c : {Case{std::int64_t{-5}, -1}, Case{std::int64_t{0}, 0}, Case{std::int64_t{7}, 1},
                        Case{"descending", 0}, Case{objc::Value(), 0}}) {
    const auto fake = FakeOnePasswordObject::make("OPCategory");
    fake->answer("compare:", c.answer);
    EXPECT_EQ(objc::send<std::int64_t>(OPKCategory::make(fake), "compare:", other), c.result)
        << objc::description(c.answer);
    ASSERT_EQ(fake->calls().size(), 1u);
    // The category must receive the other wrapped object, not the wrapper around it.
    EXPECT_TRUE(identical(fake->calls()[0].args.at(0), other->category()));
  }
}

TEST_F(OPKCategoryTests, TheGeneratedFolderIconIsThePlainFolderWithoutASourceIcon) {
  const auto icon = objc::send<objc::Ref<ns::Image>>(OPKCategory::make(FakeOnePasswordObject::make("OPCategory")),
                                                     "generatedFolderIcon");
  ASSERT_TRUE(icon);
  const auto& pixels = pixelsOf(*icon);
  ASSERT_EQ(pixels.pixelsWide(), 16);
  ASSERT_EQ(pixels.pixelsHigh(), 16);
  const auto folder = folderAt16();
  // Exact equality, with no tolerance: nothing is drawn over the folder, and the trip through TIFF
  // must keep every pixel.
  for (std::int64_t y = 0; y < 16; ++y)
    for (std::int64_t x = 0; x < 16; ++x) EXPECT_EQ(pixels.pixelAt(x, y), folder->pixelAt(x, y)) << x << "," << y;
}

TEST_F(OPKCategoryTests, TheSourceIconIsDarkenedOntoTheFoldersMiddle) {
  constexpr ns::RGBAPixel red{200, 30, 40, 255};
  const auto category = FakeOnePasswordObject::make("OPCategory", {"sourceIcon"});
  // At 32 x 32 the source is larger than the folder, so it has to be scaled down to fit the 8 x 8
  // badge.
  category->answer("sourceIcon", flatImage(32, red));
  const auto icon = OPKCategory::make(category)->generatedFolderIcon();
  ASSERT_TRUE(icon);
  const auto& pixels = pixelsOf(*icon);
  ASSERT_EQ(pixels.pixelsWide(), 16);
  const auto folder = folderAt16();
  int changed = 0;
  for (std::int64_t y = 0; y < 16; ++y)
    for (std::int64_t x = 0; x < 16; ++x) {
      // x 4 to 12 and y 3 to 11 from the bottom: rows 5 to 12 from the top.
      const bool inside = x >= 4 && x < 12 && y >= 5 && y < 13;
      const auto expected = inside ? plusDarker(red, folder->pixelAt(x, y), 0.35) : folder->pixelAt(x, y);
      EXPECT_TRUE(near(pixels.pixelAt(x, y), expected)) << x << "," << y;
      if (pixels.pixelAt(x, y) != folder->pixelAt(x, y)) ++changed;
    }
  // Without this the test could pass with no badge at all, if the blend happened to leave the
  // folder's pixels within the tolerance.
  EXPECT_GT(changed, 0);
}

TEST_F(OPKCategoryTests, AroundNothingItAnswersNothing) {
  // generatedFolderIcon is left out of the list because it still gives the plain folder when there
  // is no category.
  expectNothingAroundNothing("OPKCategory", "initWithCategory:",
                             {"category", "uuid", "oid", "detailIcon", "listIcon", "menuIcon", "displayOrder",
                              "pluralName", "singularName", "sourceIcon"});
  EXPECT_EQ(OPKCategory::make(objc::Value())->compare(nullptr), 0);
}

}  // namespace
