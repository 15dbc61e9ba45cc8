#include "Platform/AppKit/MenuWindow.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

struct MenuWindowTests : testing::Test {
  ~MenuWindowTests() override { Application::shared()->reset(); }
};

TEST_F(MenuWindowTests, ItemViewsSitInAKeyWindowWhileTheMenuIsOpen) {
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
  menu->insertItem(top, 0);
  menu->addItem(hidden);
  EXPECT_EQ(inner->enclosingMenuItem(), top);
  EXPECT_EQ(objc::send<objc::Ref<MenuItem>>(objc::Value(topView), "enclosingMenuItem"), top);
  EXPECT_EQ(View::make()->enclosingMenuItem(), nullptr);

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
