/*
 * Tests the menu controller against foreign token objects, from tree to menu and from pick to
 * delegate. The first two tests compare item titles with the tree, for a new menu and for a
 * supplied one. The third opens a real menu in a window and lets a driver choose or dismiss, and
 * the last checks that plain init ends the process.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Menu/VXReplacementTokensMenuController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/MenuItem.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ForeignReplacementTokens.h"
#include "testsupport/UserDriver.h"

namespace {

namespace T = ForeignReplacementTokens;
using M = VXReplacementTokensMenuController;

// The managed program's picker delegate: the displayed tokens it was told of.
struct PickerDelegate {
  std::vector<std::string> picked;
  // The callback captures this, so a PickerDelegate has to stay where it was built. args[0] is the
  // picker and args[1] the chosen token, in the order of the delegate method's parameters.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReplacementTokenPickerDelegate"}, [this](objc::Selector, std::span<const objc::Value> args) {
        picked.push_back(objc::send<std::string>(args[1], "token"));
        return objc::Value();
      });
  objc::Ref<VXReplacementTokenPickerDelegate> delegate() { return object->adapter<VXReplacementTokenPickerDelegate>(); }
};

// Separators are written as "---", so one list shows order, titles and lines together.
std::vector<std::string> titles(const ns::Menu& menu) {
  std::vector<std::string> list;
  for (const auto& item : menu.items()) list.push_back(item->isSeparatorItem() ? "---" : item->title());
  return list;
}

TEST(VXReplacementTokensMenuControllerTests, TheMenuFollowsTheTree) {
  const auto picture = ns::Image::make({24, 12});
  T::Fields pictured;
  pictured.displayName = "User";
  pictured.token = "{USER}";
  pictured.image = T::image(picture);
  T::Fields blank;
  blank.displayName = "Blank";
  blank.token = "{BLANK}";
  blank.image = T::image(nullptr);
  // A separator that also has a child: it has to show as a line, and "Hidden" must not appear.
  T::Fields separatorWithChildren;
  separatorWithChildren.isSeparator = true;
  separatorWithChildren.children = objc::Array{T::token("Hidden", "{HIDDEN}")};
  const objc::Array tree = {T::make(pictured), T::make(blank), T::separator(), T::separator(),
                            T::group("Lines", {T::separator(), T::separator()}), T::make(separatorWithChildren)};
  const auto picker = M::make(tree);
  const auto& menu = *picker->menu();
  // Six roots give six items. The two neighbouring separators are not merged, and the children of
  // "Lines" appear in its submenu alone.
  EXPECT_EQ(titles(menu), (std::vector<std::string>{"User", "Blank", "---", "---", "Lines", "---"}));
  EXPECT_EQ(menu.items()[0]->image(), picture);
  EXPECT_EQ(menu.items()[0]->image()->size(), (ns::Size{24, 12}));
  EXPECT_EQ(menu.items()[0]->action(), "menuItemAction:");
  EXPECT_EQ(menu.items()[0]->target(), objc::Id(picker));
  EXPECT_EQ(menu.items()[1]->image(), nullptr);
  const auto& group = menu.items()[4];
  ASSERT_TRUE(group->submenu());
  EXPECT_EQ(group->submenu()->title(), "Lines");
  EXPECT_EQ(titles(*group->submenu()), (std::vector<std::string>{"---", "---"}));
  EXPECT_EQ(group->action(), std::nullopt);
  EXPECT_EQ(group->target(), nullptr);
  EXPECT_TRUE(group->representedObject().isNil());
  // tokens() counts the roots: six here, although "Lines" holds two more nodes.
  EXPECT_EQ(picker->tokens().size(), tree.size());

  // One tree, two menus.
  const auto other = M::make(tree);
  // Each controller builds its own menu and items, so two pickers can share a tree without sharing
  // menu state.
  EXPECT_NE(other->menu(), picker->menu());
  EXPECT_NE(other->menu()->items()[0], menu.items()[0]);
}

TEST(VXReplacementTokensMenuControllerTests, ASuppliedMenuKeepsItsItemsAndARefusedTreeLeavesIt) {
  const auto supplied = ns::Menu::make();
  supplied->addItem(ns::MenuItem::make("Existing"));
  // Goes through alloc and the registered selector, as a caller from outside C++ would, so this
  // also checks the method table.
  const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("VXReplacementTokensMenuController")), "alloc"),
                                      "initWithTokens:menu:", objc::Array{}, supplied);
  EXPECT_EQ(objc::from<objc::Ref<M>>(made)->menu(), supplied);
  EXPECT_EQ(titles(*supplied), std::vector<std::string>{"Existing"});
  // A second controller on the same menu appends "Tab" after "Existing" and replaces nothing.
  M::make(objc::Array{T::token("Tab", "{TAB}")}, supplied);
  EXPECT_EQ(titles(*supplied), (std::vector<std::string>{"Existing", "Tab"}));
  EXPECT_TRUE(M::make(objc::Value())->menu()->items().empty());
  // One tree has a valid token before a plain string, the other contains itself. "A" must not
  // reach the menu, which shows that the whole tree is read before any item is added.
  for (const objc::Value& tree : {objc::Value(objc::Array{T::token("A", "{A}"), "B"}), objc::Value(objc::Array{T::cycle()})})
    EXPECT_THROW(M::make(tree, supplied), ns::Exception);
  EXPECT_EQ(titles(*supplied), (std::vector<std::string>{"Existing", "Tab"}));
}

TEST(VXReplacementTokensMenuControllerTests, APickTellsTheDelegateOnceAndADismissalNothing) {
  UserDriver driver;
  const auto window = ns::Window::make({0, 0, 300, 200});
  window->makeKeyAndOrderFront();
  const auto anchor = ns::View::make({20, 30, 40, 20});
  window->contentView()->addSubview(anchor);
  const auto picker = M::make(objc::Array{T::token("User", "{USER}"), T::group("Keys", {T::token("Tab", "{TAB}")})});
  PickerDelegate delegate;
  picker->setDelegate(delegate.delegate());
  objc::Ref<ns::View> shownOn;
  // The hook is set before the menu is shown, because the show call returns only after the menu
  // has closed. "Tab" sits inside the "Keys" group, so the pick also covers a submenu item.
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& open) {
    shownOn = open->trackedView();
    UserDriver::chooseMenuItem(open, "Tab");
  });
  objc::send(objc::Value(picker), "showRelativeToView:", anchor);
  EXPECT_EQ(shownOn, anchor);
  EXPECT_EQ(delegate.picked, std::vector<std::string>{"{TAB}"});
  driver.whenMenuOpens([](const objc::Ref<ns::Menu>& open) { UserDriver::dismissMenu(open); });
  picker->showRelativeToView(anchor);
  picker->showRelativeToView(nullptr);
  // The dismissal, the missing view and a stray item without a token all have to leave the count
  // at the one earlier pick.
  picker->menuItemAction(objc::Value(ns::MenuItem::make("Stray", "menuItemAction:")));
  EXPECT_EQ(delegate.picked.size(), 1u);
}

TEST(VXReplacementTokensMenuControllerDeathTests, PlainInitStopsTheProgram) {
  // The threadsafe style runs the test binary again for the dying statement instead of relying on
  // a bare fork, which is risky once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // "new" is alloc followed by init, so it reaches the unavailable initialiser; the error output
  // has to contain "init".
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXReplacementTokensMenuController")), "new"), "init");
}

}  // namespace
