/*
 * Checks the screen helpers against made-up screens, displays and connector records, through
 * direct C++ calls and through Objective-C message sends. Each test installs its own screens
 * before it asks for anything, because the helpers read one process-wide list. The fixture puts
 * that shared state back afterwards, so the tests can run in either order.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ScreenAdditions.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/DisplayServices.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Rect;
using ns::Screen;

objc::Ref<Screen> screen(Rect frame, Rect visible, double scale, std::optional<std::uint32_t> number,
                         std::string name = "Display") {
  return Screen::make({frame, visible, scale, number, std::move(name)});
}

class ScreenAdditionsTests : public ::testing::Test {
 protected:
  // The last test leaves the system version at 10.14.6, and without this reset a later
  // vx_screenName would take its name from the connectors instead of the screen.
  void TearDown() override {
    Screen::resetScreens();
    ns::DisplayServices::setDisplays({});
    ns::DisplayServices::setConnectorInformation({});
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  }
};

TEST_F(ScreenAdditionsTests, TopLeftFramesMeasureToTheTopOfTheVisibleArea) {
  const auto first = screen({0, 0, 1920, 1080}, {0, 0, 1920, 1055}, 2, 1);
  // This screen's visible top lies at 1080 + 1055 = 2135, which is 1055 above the first screen's
  // top at 1080: hence y = -1055 below, with the size of the full frame.
  const auto above = screen({0, 1080, 1920, 1080}, {0, 1080, 1920, 1055}, 1, 2);
  Screen::setScreens({first, above});
  EXPECT_EQ(vx_topLeftFrame(*first), Rect(0, 0, 1920, 1080));
  EXPECT_EQ(vx_topLeftFrame(*above), Rect(0, -1055, 1920, 1080));
  EXPECT_EQ(objc::send<Rect>(objc::Value(above), "vx_topLeftFrame"), Rect(0, -1055, 1920, 1080));
  EXPECT_EQ(vx_screenAtTopPosition(), above);
  Screen::setScreens({first});
  EXPECT_EQ(vx_topLeftFrame(*above), Rect());
}

TEST_F(ScreenAdditionsTests, ChoosingAScreenKeepsTheEarlierOfEqualOnes) {
  // The screens are laid out to tie: a and b share the left edge 0 and the scale 2, a and c share
  // the bottom 0. In both ties a must win, being listed earlier.
  const auto a = screen({0, 0, 800, 600}, {0, 0, 800, 600}, 2, 1);
  const auto b = screen({0, 600, 1024, 768}, {0, 600, 1024, 768}, 2, std::nullopt);
  const auto c = screen({-1024, 0, 1024, 600}, {-1024, 0, 1024, 600}, 1, 3);
  Screen::setScreens({a, b});
  EXPECT_EQ(vx_leftMostScreen(), a);
  EXPECT_EQ(vx_highestScreen(), b);
  EXPECT_EQ(vx_lowestScreen(), a);
  EXPECT_TRUE(vx_allScreensHaveSameBackingScaleFactor());
  EXPECT_EQ(vx_screenWithDisplayID(0), b);  // a description without a number
  EXPECT_EQ(vx_screenWithDisplayID(9), nullptr);
  Screen::setScreens({a, b, c});
  EXPECT_EQ(vx_leftMostScreen(), c);
  EXPECT_EQ(vx_lowestScreen(), a);
  EXPECT_FALSE(vx_allScreensHaveSameBackingScaleFactor());
  // The union runs from x = -1024 to 1024 and from y = 0 to b's top at 600 + 768 = 1368.
  EXPECT_EQ(vx_frameOfAllScreens(), Rect(-1024, 0, 2048, 1368));
  const objc::Value cls = objc::getClass("NSScreen");
  EXPECT_EQ(objc::send(cls, "vx_screenWithDisplayID:", std::uint32_t{3}).object()->get(), c.get());
  EXPECT_EQ(objc::send<std::uint32_t>(objc::Value(c), "vx_screenNumber"), 3u);

  Screen::setScreens({});
  EXPECT_EQ(vx_leftMostScreen(), nullptr);
  EXPECT_EQ(vx_screenAtTopPosition(), nullptr);
  // An empty list answers false here, not the true one might expect of "all the same".
  EXPECT_FALSE(vx_allScreensHaveSameBackingScaleFactor());
  EXPECT_EQ(vx_frameOfAllScreens(), Rect());
  EXPECT_TRUE(objc::send(cls, "vx_highestScreen").isNil());
}

TEST_F(ScreenAdditionsTests, DisplayNamesComeFromTheMatchingConnector) {
  // Two displays of the same vendor and product, told apart by their serials 0 and 55. The
  // connector with serial 44 names display 7, whose 0 matches anything, but not display 8.
  ns::DisplayServices::setDisplays({{7, 0x10ac, 0xa0c4, 0}, {8, 0x10ac, 0xa0c4, 55}});
  // German stands first, so the expected name shows that "en_US" is preferred by its key and not
  // by its place.
  const objc::Dictionary names{{"de_DE", "Bildschirm"}, {"en_US", "DELL U2415"}};
  ns::DisplayServices::setConnectorInformation({
      {},
      {{"DisplayVendorID", 0x10ac}, {"DisplayProductID", 0x1111}, {"DisplayProductName", objc::Dictionary{{"en_US", "Other"}}}},
      {{"DisplayVendorID", 0x10ac}, {"DisplayProductID", 0xa0c4}, {"DisplaySerialNumber", 44}, {"DisplayProductName", names}},
  });
  const struct {
    std::uint32_t display;
    std::optional<std::string> name;
  } cases[] = {{0, std::nullopt}, {7, "DELL U2415"}, {8, std::nullopt}, {9, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(vx_nameOfDisplayID(c.display), c.name) << c.display;

  // Serial 0 on the connector matches any display serial; without "en_US" the first name is taken.
  ns::DisplayServices::setConnectorInformation({{{"DisplayVendorID", 0x10ac}, {"DisplayProductID", 0xa0c4},
                                                 {"DisplayProductName", objc::Dictionary{{"fr_FR", "Écran"}}}}});
  EXPECT_EQ(vx_nameOfDisplayID(8), "Écran");

  const auto s = screen({0, 0, 10, 10}, {0, 0, 10, 10}, 1, 8, "Localized");
  EXPECT_EQ(vx_screenName(*s), "Localized");
  // Below 10.15 the name is looked up by the screen's number, here 8, so the "Localized" given to
  // the screen is passed over; a screen without a number gets "".
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 14, 6});
  EXPECT_EQ(objc::send<std::string>(objc::Value(s), "vx_screenName"), "Écran");
  EXPECT_EQ(vx_screenName(*screen({0, 0, 10, 10}, {0, 0, 10, 10}, 1, std::nullopt)), "");
}

}  // namespace
