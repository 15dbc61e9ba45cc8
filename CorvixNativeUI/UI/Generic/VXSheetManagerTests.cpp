/*
 * Tests a list of sheets that windows' owners track and untrack, and the call that ends those
 * still attached. Completion handlers record which sheet ended and with what code, so order and
 * result can be checked together. Ending a sheet and forgetting it are separate steps: the list
 * shrinks only when someone untracks.
 */
#include "CorvixNativeUI/UI/Generic/VXSheetManager.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Window;
using Windows = std::vector<objc::Ref<Window>>;

class VXSheetManagerTests : public testing::Test {
 protected:
  UserDriver user;
  objc::Ref<VXSheetManager> manager = VXSheetManager::make();
  objc::Ref<Window> a = Window::make({0, 0, 200, 100});
  objc::Ref<Window> b = Window::make({0, 0, 200, 100});
  objc::Ref<Window> c = Window::make({0, 0, 200, 100});
};

TEST_F(VXSheetManagerTests, NewestIsFrontmostAndDuplicatesAndNilAreIgnored) {
  EXPECT_EQ(manager->frontmostSheet(), nullptr);
  EXPECT_FALSE(manager->hasAnySheet());
  EXPECT_EQ(manager->numberOfSheets(), 0);

  manager->track(a);
  manager->track(b);
  // Tracking a known sheet again does not move it to the front: b stays frontmost and the count
  // stays 2.
  manager->track(a);
  manager->track(nullptr);
  EXPECT_EQ(manager->frontmostSheet(), b);
  EXPECT_EQ(manager->numberOfSheets(), 2);
  EXPECT_TRUE(manager->hasAnySheet());

  manager->track(c);
  // Removes the oldest entry, then nil and a window never tracked; c has to remain in front
  // through all three.
  manager->untrack(a);
  manager->untrack(nullptr);
  manager->untrack(Window::make({0, 0, 1, 1}));
  EXPECT_EQ(manager->frontmostSheet(), c);
  manager->untrack(c);
  EXPECT_EQ(manager->frontmostSheet(), b);
  EXPECT_EQ(manager->numberOfSheets(), 1);
}

TEST_F(VXSheetManagerTests, EndAllSheetsEndsAttachedOnesNewestFirstAndKeepsThemListed) {
  const auto parent = Window::make({0, 0, 600, 400});
  const auto otherParent = Window::make({0, 0, 600, 400});
  const auto third = Window::make({0, 0, 600, 400});
  parent->makeKeyAndOrderFront();
  std::vector<std::pair<std::string, std::int64_t>> ended;
  // Each sheet gets its own parent, so both are attached at the same time; sheets of one parent
  // would queue behind each other.
  otherParent->beginSheet(b, [&](std::int64_t code) { ended.emplace_back("b", code); });
  third->beginSheet(c, [&](std::int64_t code) {
    ended.emplace_back("c", code);
    manager->untrack(c);  // an owner untracking while the walk runs
  });
  manager->track(a);  // never attached
  manager->track(b);
  manager->track(c);

  // The newest, c, ends first, and its handler removes it from the list during the walk, yet b is
  // still reached. The unattached a is skipped and missing from the result.
  EXPECT_EQ(manager->endAllSheets(4), (Windows{c, b}));
  EXPECT_EQ(ended, (std::vector<std::pair<std::string, std::int64_t>>{{"c", 4}, {"b", 4}}));
  // The two left are a, never ended, and b, ended but not untracked.
  EXPECT_EQ(manager->numberOfSheets(), 2) << "ended sheets stay until their owners untrack them";
  EXPECT_TRUE(manager->endAllSheets().empty()) << "nothing is attached any more";

  // The same window that was skipped before is ended now that it is attached.
  parent->beginSheet(a, [&](std::int64_t code) { ended.emplace_back("a", code); });
  // The selector without an argument ends sheets with the stop response.
  const auto viaRuntime = objc::send<Windows>(objc::Value(manager), "endAllSheets");
  EXPECT_EQ(viaRuntime, (Windows{a}));
  EXPECT_EQ(ended.back(), (std::pair<std::string, std::int64_t>{"a", ns::ModalResponse::stop}));
  EXPECT_TRUE(VXSheetManager::make()->endAllSheets(1).empty());
}

TEST_F(VXSheetManagerTests, ReachableByItsRuntimeName) {
  const auto made = objc::send(objc::Value(objc::getClass("VXSheetManager")), "init");
  objc::send(made, "trackSheet:", a);
  EXPECT_EQ(objc::send<objc::Ref<Window>>(made, "frontmostSheet"), a);
  EXPECT_EQ(objc::send<std::int64_t>(made, "numberOfSheets"), 1);
  objc::send(made, "untrackSheet:", a);
  EXPECT_FALSE(objc::send<bool>(made, "hasAnySheet"));
}

}  // namespace
