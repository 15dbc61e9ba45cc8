#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;

Ref<ns::View> viewIn(const Ref<ns::Appearance>& appearance) {
  const auto view = ns::View::make();
  view->setAppearance(appearance);
  return view;
}

TEST(ViewAdditionsTests, LineColoursFollowTheViewsAppearance) {
  const auto dark = viewIn(ns::Appearance::darkAqua());
  const auto light = viewIn(ns::Appearance::aqua());
  EXPECT_TRUE(vx_hasDarkEffectiveAppearance(*dark));
  EXPECT_FALSE(vx_hasDarkEffectiveAppearance(*light));
  EXPECT_DOUBLE_EQ(vx_activeLineColor(*dark)->whiteComponent(), 0.34);
  EXPECT_DOUBLE_EQ(vx_activeLineColor(*light)->whiteComponent(), 0.65);
  EXPECT_EQ(vx_activeLineColor(*dark), vx_activeLineColor(*viewIn(ns::Appearance::darkAqua())));
  EXPECT_EQ(vx_inactiveLineColor(*light), vx_activeLineColor(*light));

  const objc::Value cls(objc::getClass("NSColor"));
  EXPECT_EQ(objc::send<Ref<ns::Color>>(cls, "vx_activeLineColorForView:", dark), vx_activeLineColor(*dark));
  EXPECT_EQ(objc::send<Ref<ns::Color>>(cls, "vx_inactiveLineColorForView:", light), vx_activeLineColor(*light));
  EXPECT_TRUE(objc::send<bool>(dark, "vx_hasDarkEffectiveAppearance"));
  EXPECT_EQ(vx_activeLineColorForView(dark), vx_activeLineColor(*dark));
  EXPECT_EQ(vx_inactiveLineColorForView(nullptr), nullptr);
}

TEST(ViewAdditionsTests, BeforeVersion11TheLightLineIsTheSystemGrey) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A process of its own, since the colour is made once.
  EXPECT_EXIT(
      {
        ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 7});
        std::exit(vx_activeLineColor(*viewIn(ns::Appearance::aqua())) == ns::Color::gray() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
