/*
 * Checks colours both as C++ objects and through messages to the registered classes: conversion
 * between spaces, component access, equality, system colours that depend on the appearance, alpha
 * variants and shading. Many numeric checks bring the colour to sRGB through one helper, so
 * colours of different kinds compare as four plain numbers. Tests that change the current
 * appearance do so around a callback, or reset the application afterwards.
 */
#include "Platform/AppKit/Color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorShading.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Returns red, green, blue and alpha in sRGB, or four times -1 when the colour has no such form,
// which matches none of the expected values here. Nothing is clamped, so an extended colour may
// give 1.2 or -0.1.
std::array<double, 4> srgb(const objc::Ref<Color>& color) {
  const auto converted = color->usingColorSpace(ColorSpace::sRGB());
  if (!converted) return {-1, -1, -1, -1};
  EXPECT_EQ(converted->colorSpace(), ColorSpace::sRGB());
  return {converted->redComponent(), converted->greenComponent(), converted->blueComponent(),
          converted->alphaComponent()};
}

// Allows 1e-9 because the curves go through std::pow; the label and index tell which case and
// component failed.
void expectNear(const std::array<double, 4>& got, const std::array<double, 4>& expected, const std::string& what) {
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << what << " component " << i;
}

double srgbOf(double linear) { return ColorSpace::sRGB()->fromLinear(linear); }

TEST(ColorTests, ConversionGoesThroughLinearLight) {
  // Grey 0.5 on gamma 2.2 is 0.5^2.2 linear, which the sRGB curve encodes.
  const double linearHalf = std::pow(0.5, 2.2);
  // Written out from the formula rather than taken from ColorSpace, so an error in its curve would
  // show: 0.5^2.2 is about 0.2176, which encodes to about 0.5039.
  const double srgbHalf = 1.055 * std::pow(linearHalf, 1 / 2.4) - 0.055;
  const struct {
    objc::Ref<Color> color;
    std::array<double, 4> expected;
  } cases[] = {
      {Color::makeWhite(0, 1), {0, 0, 0, 1}},
      {Color::makeWhite(1, 1), {1, 1, 1, 1}},
      {Color::makeGenericGamma22White(0.5, 0.25), {srgbHalf, srgbHalf, srgbHalf, 0.25}},
      {Color::make(1.2, -0.1, 0.5, 1), {1.2, -0.1, 0.5, 1}},
      {Color::makeSRGB(0.2, 0.4, 0.6, 0.8), {0.2, 0.4, 0.6, 0.8}},
      {Color::makeCalibrated(0.5, 0, 1, 1), {srgbOf(std::pow(0.5, 1.8)), 0, 1, 1}},
  };
  // Black and white are fixed points of the curves, 1.2 and -0.1 must come through unclamped, and
  // the calibrated 0.5 is 0.5^1.8, about 0.287, in linear light before it is encoded.
  for (const auto& c : cases) expectNear(srgb(c.color), c.expected, c.color->description());
  EXPECT_NEAR(srgbHalf, 0.50387, 1e-5) << "close to, but not, the grey level itself";

  // Back to grey: the luminance of linear light, encoded on gamma 2.2.
  const auto grey = Color::makeSRGB(srgbHalf, srgbHalf, srgbHalf, 1)->usingColorSpace(ColorSpace::genericGamma22Gray());
  // With three equal channels the luminance equals one channel's linear value, about 0.2176, which
  // gamma 2.2 encodes as 0.5 again.
  EXPECT_NEAR(grey->whiteComponent(), 0.5, 1e-9);
  const auto wideGrey = Color::make(2, 2, 2, 1)->usingColorSpace(ColorSpace::extendedGenericGamma22Gray());
  // Values beyond white survive in the extended grey: a channel of 2 is about 4.95 linear, or
  // about 2.07 on gamma 2.2.
  EXPECT_GT(wideGrey->whiteComponent(), 1);

  EXPECT_FALSE(Color::makePattern(Image::make({4, 4}))->usingColorSpace(ColorSpace::sRGB()));

  // Calibrated colours keep their own components and space, and convert back the same way.
  const objc::Value calibrated =
      objc::send(objc::getClass("NSColor"), "colorWithCalibratedRed:green:blue:alpha:", 0.25, 0.5, 0.75, 1.0);
  // Compared by address: the colour must carry the one shared generic space, not an equal copy.
  EXPECT_EQ(objc::send(calibrated, "colorSpace").object()->get(), ColorSpace::genericRGB().get());
  EXPECT_EQ(objc::send<double>(calibrated, "greenComponent"), 0.5);
  const auto roundTrip = Color::makeCalibrated(0.25, 0.5, 0.75, 1)
                             ->usingColorSpace(ColorSpace::sRGB())
                             ->usingColorSpace(ColorSpace::genericRGB());
  EXPECT_NEAR(roundTrip->blueComponent(), 0.75, 1e-12);
}

TEST(ColorTests, ComponentsOfAnotherSpaceRaise) {
  const auto grey = Color::makeWhite(0.3, 1);
  EXPECT_DOUBLE_EQ(grey->whiteComponent(), 0.3);
  const auto pattern = Color::makePattern(Image::make({2, 2}));
  const auto catalog = Color::system("labelColor");
  // Each call asks for something the colour's kind does not have: red from a grey, white from an
  // RGB colour, a space from a pattern, blue from an unresolved catalog colour, and green from the
  // grey through a message.
  const std::function<void()> raising[] = {
      [&] { grey->redComponent(); },
      [&] { Color::make(1, 0, 0, 1)->whiteComponent(); },
      [&] { pattern->colorSpace(); },
      [&] { catalog->blueComponent(); },
      [&] { objc::send<double>(objc::Value(grey), "greenComponent"); },
  };
  for (const auto& call : raising) {
    try {
      call();
      // Reached when the call returned normally; it records the failure without leaving the loop,
      // so the remaining calls still run.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_NE(e.reason().find("need to first convert colorspace"), std::string::npos) << e.reason();
    }
  }
  EXPECT_DOUBLE_EQ(pattern->alphaComponent(), 1);

  // From the bridge: a component list that does not fit the space, or no space at all.
  const objc::Value cls = objc::getClass("NSColor");
  // sRGB takes three components plus alpha, so four numbers fit; lists of 2, 0 and 5 must raise.
  for (const auto& components : {objc::Array{1.0, 0.0}, objc::Array{}, objc::Array{1.0, 0.0, 0.0, 1.0, 5.0}})
    EXPECT_THROW(objc::send(cls, "colorWithColorSpace:components:", ColorSpace::sRGB(), components), Exception);
  EXPECT_THROW(objc::send(cls, "colorWithColorSpace:components:", objc::Value(), objc::Array{1.0}), Exception);
  // A nil image gives a nil colour, in contrast to the nil space above, which raises.
  EXPECT_FALSE(objc::send<objc::Ref<Color>>(cls, "colorWithPatternImage:", objc::Value()));
}

TEST(ColorTests, EqualityIsSpaceAndComponentsOrCatalogName) {
  EXPECT_TRUE(Color::make(1, 0, 0, 1)->isEqual(objc::Value(Color::red())));
  // Equal objects must hash alike, or hashed collections would miss them.
  EXPECT_EQ(Color::make(1, 0, 0, 1)->hash(), Color::red()->hash());
  EXPECT_FALSE(Color::makeSRGB(1, 0, 0, 1)->isEqual(objc::Value(Color::red()))) << "another space";
  // Both are black, yet equality does not convert between spaces, so the grey and the RGB colour
  // differ.
  EXPECT_FALSE(Color::makeWhite(0, 1)->isEqual(objc::Value(Color::make(0, 0, 0, 1))));
  EXPECT_TRUE(Color::catalogColor("System", "controlTextColor")->isEqual(objc::Value(Color::system("controlTextColor"))));
  EXPECT_FALSE(Color::catalogColor("Other", "controlTextColor"));
  EXPECT_FALSE(Color::system("noSuchColor"));
  const auto image = Image::make({1, 1});
  EXPECT_TRUE(Color::makePattern(image)->isEqual(objc::Value(Color::makePattern(image))));
  EXPECT_FALSE(Color::makePattern(image)->isEqual(objc::Value(Color::makePattern(Image::make({1, 1})))));
}

TEST(ColorTests, SystemColoursResolveAgainstTheDrawingAppearance) {
  const auto text = objc::send<objc::Ref<Color>>(objc::getClass("NSColor"), "controlTextColor");
  const auto disabled = objc::send<objc::Ref<Color>>(objc::getClass("NSColor"), "disabledControlTextColor");
  EXPECT_EQ(text, Color::system("controlTextColor")) << "one shared object";
  EXPECT_FALSE(text->isEqual(objc::Value(disabled)));
  EXPECT_EQ(text->type(), Color::Type::catalog);
  EXPECT_EQ(text->colorNameComponent(), "controlTextColor");

  std::array<double, 4> light, dark, disabledLight, disabledDark;
  // The callback runs before the call returns, so the arrays captured by reference are filled by
  // the time they are compared below.
  Appearance::aqua()->performAsCurrentDrawingAppearance([&] {
    light = srgb(text);
    disabledLight = srgb(disabled);
  });
  Appearance::darkAqua()->performAsCurrentDrawingAppearance([&] {
    dark = srgb(text);
    disabledDark = srgb(disabled);
  });
  EXPECT_NE(light, dark);
  EXPECT_NE(light, disabledLight);
  EXPECT_NE(disabledLight, disabledDark);
  EXPECT_LT(light[0], 0.5);
  EXPECT_GT(dark[0], 0.5);

  // Outside a drawing, the application's appearance decides; inside a view's drawing, the view's.
  Application::shared()->setAppearance(Appearance::darkAqua());
  EXPECT_EQ(srgb(text), dark);
  class Probe final : public View {
   public:
    using View::View;
    // The colour is looked up and converted during the drawing, while the view's appearance is in
    // force; the light result shows that it wins over the application's dark one.
    void draw(Rect) override { seen = srgb(Color::system("controlTextColor")); }
    std::array<double, 4> seen{};
  };
  const auto probe = std::make_shared<Probe>(Rect{0, 0, 10, 10});
  probe->setAppearance(Appearance::aqua());
  probe->display();
  EXPECT_EQ(probe->seen, light);
  // Undoes the dark appearance, which would otherwise carry over into tests that follow.
  Application::shared()->reset();
}

TEST(ColorTests, FixedColoursAndTheRuntime) {
  const objc::Value cls = objc::getClass("NSColor");
  const struct {
    const char* selector;
    std::array<double, 4> rgba;
  } fixed[] = {{"blackColor", {0, 0, 0, 1}}, {"whiteColor", {1, 1, 1, 1}}, {"redColor", {1, 0, 0, 1}},
               {"clearColor", {0, 0, 0, 0}}};
  for (const auto& f : fixed) expectNear(srgb(objc::send<objc::Ref<Color>>(cls, f.selector)), f.rgba, f.selector);
  EXPECT_DOUBLE_EQ(Color::lightGray()->whiteComponent(), 2.0 / 3);
  EXPECT_DOUBLE_EQ(Color::gray()->whiteComponent(), 0.5);

  const auto wide = objc::send<objc::Ref<Color>>(cls, "colorWithRed:green:blue:alpha:", 1.2, 0.5, -0.25, 2.0);
  EXPECT_EQ(wide->colorSpace(), ColorSpace::extendedSRGB());
  EXPECT_DOUBLE_EQ(wide->redComponent(), 1.2) << "no clamping";
  EXPECT_DOUBLE_EQ(wide->blueComponent(), -0.25);
  const auto space = objc::send<objc::Ref<ColorSpace>>(objc::getClass("NSColorSpace"), "sRGBColorSpace");
  EXPECT_EQ(objc::send<objc::Ref<Color>>(objc::Value(wide), "colorUsingColorSpace:", space)->colorSpace(), space);
}

TEST(ColorTests, AlphaFormsKeepTheirKindAndADynamicColourStaysDynamic) {
  const auto red = Color::red()->withAlphaComponent(0.25);
  EXPECT_DOUBLE_EQ(red->alphaComponent(), 0.25);
  EXPECT_DOUBLE_EQ(red->redComponent(), 1);
  EXPECT_DOUBLE_EQ(Color::red()->alphaComponent(), 1) << "the original is untouched";
  const auto veil = objc::send<objc::Ref<Color>>(objc::Value(Color::system("windowBackgroundColor")),
                                                 "colorWithAlphaComponent:", 0.75);
  EXPECT_EQ(veil->type(), Color::Type::catalog);
  EXPECT_FALSE(veil->isEqual(objc::Value(Color::system("windowBackgroundColor"))));
  Appearance::darkAqua()->performAsCurrentDrawingAppearance([&] {
    // Red comes from the dark variant and alpha from the override, so the new alpha is laid over
    // whatever the appearance resolves to.
    EXPECT_NEAR(veil->resolved()->redComponent(), 0.196, 1e-9);
    EXPECT_DOUBLE_EQ(veil->resolved()->alphaComponent(), 0.75);
  });
  Appearance::aqua()->performAsCurrentDrawingAppearance(
      [&] { EXPECT_NEAR(veil->resolved()->redComponent(), 0.925, 1e-9); });
  const auto image = Image::make({1, 1});
  EXPECT_EQ(Color::makePattern(image)->withAlphaComponent(0.5)->patternImage(), image);
}

}  // namespace
}  // namespace ns

namespace ns {
namespace {

TEST(ColorShadingTests, AShadowBlendsTowardBlackInSRGBKeepingAlpha) {
  const auto orange = Color::makeSRGB(1, 0.5, 0, 0.8);
  const struct {
    double level;
    double red;
  } cases[] = {{0.35, 0.65}, {0, 1}, {1, 0}, {2, 0}, {-1, 1}, {std::nan(""), 1}};
  // The expected red equals the share kept, as the orange starts at red 1: level 0.35 leaves 0.65.
  // Levels 2 and -1 act as 1 and 0, and NaN acts as 0. Green starts at 0.5, so it stays half the
  // red.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const auto shade = objc::send<objc::Ref<Color>>(objc::Value(orange), "shadowWithLevel:", c.level);
    ASSERT_TRUE(shade);
    EXPECT_NEAR(shade->redComponent(), c.red, 1e-9);
    EXPECT_NEAR(shade->greenComponent(), c.red / 2, 1e-9);
    EXPECT_EQ(shade->blueComponent(), 0);
    EXPECT_EQ(shade->alphaComponent(), 0.8);
  }
  // The grey is converted to sRGB first, where 0.5 becomes about 0.504, and then halved, so its
  // red component can be read without raising.
  const auto grey = shadowWithLevel(*Color::makeWhite(0.5, 1), 0.5);
  ASSERT_TRUE(grey);
  EXPECT_LT(grey->redComponent(), 0.5);
  EXPECT_EQ(shadowWithLevel(*Color::makePattern(Image::make({2, 2})), 0.35), nullptr);
}

}  // namespace
}  // namespace ns
