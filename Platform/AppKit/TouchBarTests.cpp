/*
 * Checks Touch Bars and their items both through runtime messages and through direct C++ calls, so
 * the selector bindings are tested along with the behaviour behind them. The first test follows an
 * arrangement from its default to a customised one; the second checks what the item kinds and a
 * window keep.
 */
#include "Platform/AppKit/TouchBar.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/CustomTouchBarItem.h"
#include "Platform/AppKit/PopoverTouchBarItem.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Set.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(TouchBarTests, ArrangementsFollowTheDefaultUntilTheUserCustomisesWithAllowedItemsOnly) {
  const auto bar = TouchBar::make();
  const auto search = CustomTouchBarItem::make("search", View::make());
  const auto popover = PopoverTouchBarItem::make("more");
  const objc::Value b(bar);
  objc::send(b, "setTemplateItems:", Set::make(std::vector<objc::Ref<TouchBarItem>>{search, popover}));
  // The space has no template item and is not on the allowed list below, yet it may stand in the
  // default.
  objc::send(b, "setDefaultItemIdentifiers:", std::vector<std::string>{TouchBar::fixedSpaceLarge, "search"});
  objc::send(b, "setCustomizationAllowedItemIdentifiers:", std::vector<std::string>{"search", "more"});
  EXPECT_EQ(objc::send<std::vector<std::string>>(b, "itemIdentifiers"),
            (std::vector<std::string>{"NSTouchBarItemIdentifierFixedSpaceLarge", "search"}));
  EXPECT_EQ(objc::send<objc::Ref<TouchBarItem>>(b, "itemForIdentifier:", "more"), popover);
  EXPECT_EQ(bar->itemForIdentifier("none"), nullptr);
  EXPECT_EQ(objc::send<objc::Ref<Set>>(b, "templateItems")->count(), 2u);

  // "search" is allowed, but "unknown" beside it refuses the whole list, so the two default
  // entries remain.
  EXPECT_FALSE(bar->customize({"search", "unknown"}));
  EXPECT_EQ(bar->itemIdentifiers().size(), 2u);
  // The flexible space is accepted without being allowed by name, and the order given is kept.
  EXPECT_TRUE(bar->customize({"more", TouchBar::flexibleSpace, "search"}));
  EXPECT_EQ(bar->itemIdentifiers(), (std::vector<std::string>{"more", TouchBar::flexibleSpace, "search"}));
  // Shows the two lists apart: the new default is stored, while the customised arrangement still
  // begins with "more".
  bar->setDefaultItemIdentifiers({"search"});
  EXPECT_EQ(bar->itemIdentifiers().front(), "more") << "a customised arrangement stays";
  EXPECT_EQ(bar->defaultItemIdentifiers(), std::vector<std::string>{"search"});
}

TEST(TouchBarTests, ItemsKeepTheirViewsImagesAndPopoverAsData) {
  // Creates the item by class name with alloc and initWithIdentifier:, which exercises the
  // registration and not the C++ make.
  const objc::Value custom =
      objc::send(objc::send(objc::Value(objc::getClass("NSCustomTouchBarItem")), "alloc"), "initWithIdentifier:", "edit");
  EXPECT_EQ(objc::send<std::string>(custom, "identifier"), "edit");
  const auto view = View::make();
  objc::send(custom, "setView:", view);
  EXPECT_EQ(objc::send<objc::Ref<View>>(custom, "view"), view);

  const auto popover = PopoverTouchBarItem::make("sort");
  const auto image = Image::make({20, 20});
  objc::send(objc::Value(popover), "setCollapsedRepresentationImage:", image);
  EXPECT_EQ(popover->collapsedRepresentationImage(), image);
  // Without a popover bar set, the request to show leaves the popover hidden.
  popover->showPopover({});
  EXPECT_FALSE(popover->isPopoverShown()) << "no bar to show";
  const auto inner = TouchBar::make();
  objc::send(objc::Value(popover), "setPopoverTouchBar:", inner);
  // The same request with a nil sender succeeds now that there is a bar.
  objc::send(objc::Value(popover), "showPopover:", objc::Value());
  EXPECT_TRUE(popover->isPopoverShown());
  popover->dismissPopover({});
  EXPECT_FALSE(popover->isPopoverShown());

  const auto window = Window::make({0, 0, 100, 100});
  // The window answers through the selectors added to NSResponder, and has no bar until one is
  // set.
  EXPECT_TRUE(objc::send<objc::Value>(objc::Value(window), "touchBar").isNil());
  objc::send(objc::Value(window), "setTouchBar:", inner);
  EXPECT_EQ(window->touchBar(), inner);
}

}  // namespace
}  // namespace ns
