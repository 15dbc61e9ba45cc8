/*
 * Checks how item views move into and out of the menu's window, mostly through a real popUp() on
 * the shared application. The responder set on the application runs while the menu is open, makes
 * the checks that need an open window and then cancels tracking, after which popUp() returns and
 * the closed state is checked.
 */
#include "Platform/AppKit/MenuWindow.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

class MenuWindowTests : public testing::Test {
 protected:
  // The application is shared between tests and the responders capture locals by reference, so
  // each test ends with a reset.
  void TearDown() override { Application::shared()->reset(); }
};

TEST_F(MenuWindowTests, ItemViewsSitInAKeyWindowWhileTheMenuIsOpen) {
  const auto owner = Window::make({0, 0, 300, 200});
  owner->makeKeyAndOrderFront();
  const auto menu = Menu::make();
  const auto plain = MenuItem::make("Plain");
  const auto top = View::make({0, 0, 192, 26}), bottom = View::make({0, 0, 150, 20});
  const auto first = MenuItem::make("First"), second = MenuItem::make("Second");
  // One view is set through the Objective-C selector and the other through the C++ setter, so both
  // routes are covered.
  objc::send(objc::Value(first), "setView:", top);
  second->setView(bottom);
  EXPECT_EQ(objc::send<objc::Ref<MenuItem>>(objc::Value(top), "enclosingMenuItem"), first);
  menu->addItem(first);
  // An item without a view between the two must leave no gap in the stack.
  menu->addItem(plain);
  menu->addItem(second);

  // Kept outside the responder so that the window can still be examined after closing; a null
  // value afterwards means the responder never saw one.
  objc::Ref<Window> seen;
  Application::shared()->setMenuResponder([&](const objc::Ref<Menu>& open) {
    seen = top->window();
    EXPECT_TRUE(seen && seen->isKeyWindow());
    EXPECT_EQ(bottom->window(), seen);
    EXPECT_EQ(top->frame(), (Rect{0, 20, 192, 26})) << "stacked from the top in item order";
    EXPECT_EQ(bottom->frame().origin, (Point{0, 0}));
    open->cancelTracking();
  });
  menu->popUp(nullptr, {}, nullptr);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(top->window()) << "the views leave the window with the menu";
  EXPECT_FALSE(seen->isVisible());
  EXPECT_TRUE(owner->isKeyWindow()) << "the key status goes back";

  first->setView(nullptr);
  EXPECT_FALSE(top->enclosingMenuItem());
}

TEST_F(MenuWindowTests, AMenuWithoutItemViewsOpensNoWindow) {
  const auto menu = Menu::make();
  menu->addItem(MenuItem::make("Only"));
  EXPECT_FALSE(MenuWindow::open(*menu));
}

TEST_F(MenuWindowTests, ALentContentViewComesBackToItsWindow) {
  const auto window = Window::make({0, 0, 100, 80});
  const auto content = window->contentView();
  const auto host = View::make({0, 0, 300, 300});
  host->addSubview(content);
  EXPECT_NE(content->window(), window);
  // The view is already this window's content view as far as the window knows, so setting it again
  // must still move it back from the host.
  window->setContentView(content);
  EXPECT_EQ(content->window(), window);
  EXPECT_EQ(content->superview(), window->frameView());
  EXPECT_TRUE(host->subviews().empty());
}

TEST_F(MenuWindowTests, HiddenItemsShowNoViewAndItemsHighlightWhileOpen) {
  const auto menu = Menu::make();
  const auto plain = menu->addItemWithTitle("Plain", std::nullopt, "");
  const auto top = MenuItem::make("");
  const auto hidden = MenuItem::make("");
  const auto topView = View::make({0, 0, 200, 30});
  const auto inner = View::make({5, 5, 10, 10});
  topView->addSubview(inner);
  top->setView(topView);
  hidden->setView(View::make({0, 0, 50, 20}));
  hidden->setHidden(true);
  // Inserted in front of the plain item, which was added first.
  menu->insertItem(top, 0);
  menu->addItem(hidden);
  // The lookup must climb from a nested view to the item that holds its ancestor.
  EXPECT_EQ(inner->enclosingMenuItem(), top);
  EXPECT_EQ(objc::send<objc::Ref<MenuItem>>(objc::Value(topView), "enclosingMenuItem"), top);
  EXPECT_EQ(View::make()->enclosingMenuItem(), nullptr);

  // A failed ASSERT inside the responder leaves just the lambda, so this flag shows that it ran to
  // its end.
  bool checked = false;
  Application::shared()->setMenuResponder([&](const objc::Ref<Menu>& open) {
    const auto window = topView->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(inner->window(), window);
    EXPECT_EQ(hidden->view()->window(), nullptr) << "a hidden item shows no view";
    EXPECT_EQ(open->highlightedItem(), nullptr);
    open->highlightItem(plain);
    EXPECT_EQ(open->highlightedItem(), plain);
    open->cancelTracking();
    checked = true;
  });
  menu->popUp(nullptr, {}, nullptr);
  EXPECT_TRUE(checked);
  EXPECT_EQ(topView->window(), nullptr);
  EXPECT_EQ(topView->superview(), nullptr);
  EXPECT_EQ(menu->highlightedItem(), nullptr);
  EXPECT_EQ(MenuWindow::open(*Menu::make()), nullptr) << "no views, no window";

  top->setView(nullptr);
  EXPECT_EQ(inner->enclosingMenuItem(), nullptr);
}

}  // namespace
}  // namespace ns
