#include "Platform/AppKit/MenuWindow.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

class MenuWindowTests : public testing::Test {
 protected:
  void TearDown() override { Application::shared()->reset(); }
};

TEST_F(MenuWindowTests, ItemViewsSitInAKeyWindowWhileTheMenuIsOpen) {
  const auto owner = Window::make({0, 0, 300, 200});
  owner->makeKeyAndOrderFront();
  const auto menu = Menu::make();
  const auto plain = MenuItem::make("Plain");
  const auto top = View::make({0, 0, 192, 26}), bottom = View::make({0, 0, 150, 20});
  const auto first = MenuItem::make("First"), second = MenuItem::make("Second");
  objc::send(objc::Value(first), "setView:", top);
  second->setView(bottom);
  EXPECT_EQ(objc::send<objc::Ref<MenuItem>>(objc::Value(top), "enclosingMenuItem"), first);
  menu->addItem(first);
  menu->addItem(plain);
  menu->addItem(second);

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
  window->setContentView(content);
  EXPECT_EQ(content->window(), window);
  EXPECT_EQ(content->superview(), window->frameView());
  EXPECT_TRUE(host->subviews().empty());
}

}  // namespace
}  // namespace ns
