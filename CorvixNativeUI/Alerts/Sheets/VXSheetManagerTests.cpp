/*
 * Checks the order of the sheet list and the ending of attached sheets, by C++ calls and by
 * runtime selectors. The roles stay apart throughout: a parent's beginSheet attaches a window, the
 * manager only lists it, and the end handlers play the owner who untracks it. The last test has a
 * simulated user press the sheet's button, so the code travels from the button through the parent
 * to the handler.
 */
#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Platform/AppKit/Control.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Window;
using Windows = std::vector<objc::Ref<Window>>;

// The manager is fresh for each test, and the three windows belong to no parent until a test
// attaches them.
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
  // Tracking a again does not bring it forward: the list stays b, a.
  manager->track(a);
  manager->track(nullptr);
  EXPECT_EQ(manager->frontmostSheet(), b);
  EXPECT_EQ(manager->numberOfSheets(), 2);
  EXPECT_TRUE(manager->hasAnySheet());

  manager->track(c);
  // The list was c, b, a; removing the oldest leaves c in front.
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
  // Separate parents let b and c be attached at the same time.
  otherParent->beginSheet(b, [&](std::int64_t code) { ended.emplace_back("b", code); });
  third->beginSheet(c, [&](std::int64_t code) {
    ended.emplace_back("c", code);
    manager->untrack(c);  // an owner untracking while the walk runs
  });
  manager->track(a);  // never attached
  manager->track(b);
  manager->track(c);

  // The list is c, b, a. Ending c removes it from the list, yet the walk still reaches b because
  // it runs over a copy; a has no parent and is skipped. That leaves b and a listed.
  EXPECT_EQ(manager->endAllSheets(4), (Windows{c, b}));
  EXPECT_EQ(ended, (std::vector<std::pair<std::string, std::int64_t>>{{"c", 4}, {"b", 4}}));
  EXPECT_EQ(manager->numberOfSheets(), 2) << "ended sheets stay until their owners untrack them";
  EXPECT_TRUE(manager->endAllSheets().empty()) << "nothing is attached any more";

  // Still listed from above, a only needs a parent to become one that can be ended.
  parent->beginSheet(a, [&](std::int64_t code) { ended.emplace_back("a", code); });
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

// Ends the sheet of its window when its button is pressed, as a sheet's controller does.
class SheetCloser final : public objc::Object {
 public:
  // Defined after the registration below, whose lambda in turn needs this type to be complete.
  const objc::Class& objcClass() const override;
  objc::Ref<Window> parent;
  objc::Ref<Window> sheet;
};

const objc::ClassRegistration closerRegistration{{
    .name = "VXSheetManagerTestsCloser",
    .instanceMethods = {{"cancel:", [](SheetCloser& c, const objc::Value&) { c.parent->endSheet(c.sheet, 0); }}},
}};
const objc::Class& SheetCloser::objcClass() const { return closerRegistration.cls(); }

// The owner's pattern: track when the sheet begins, untrack when it ends; the user answers it.
TEST_F(VXSheetManagerTests, AUserAnsweredSheetLeavesTheList) {
  const auto parent = Window::make({0, 0, 600, 400});
  parent->makeKeyAndOrderFront();
  const auto sheet = Window::make({0, 0, 300, 100});
  const auto closer = std::make_shared<SheetCloser>();
  closer->parent = parent;
  closer->sheet = sheet;
  const auto button = ns::Control::make({10, 10, 80, 24});
  button->cell()->setTitle("Cancel");
  button->setTarget(closer);
  button->setAction("cancel:");
  sheet->contentView()->addSubview(button);

  std::optional<std::int64_t> code;
  user.whenModal([&](const objc::Ref<Window>& shown) {
    // The sheet has only a Cancel button. The driver reports the missing one as a non-fatal
    // failure, which the macro expects and absorbs.
    EXPECT_NONFATAL_FAILURE(user.pressButton(shown, "OK"), "No button \"OK\"");
    user.pressButton(shown, "Cancel");
  });
  parent->beginSheet(sheet, [&](std::int64_t returnCode) {
    code = returnCode;
    manager->untrack(sheet);
  });
  // Tracking after the sheet begins works because its end handler runs only later, during the wait
  // below. Were it to run first, its untrack would find nothing and the sheet would stay listed.
  manager->track(sheet);
  EXPECT_EQ(manager->frontmostSheet(), sheet);
  ASSERT_TRUE(user.waitUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, 0);
  EXPECT_FALSE(manager->hasAnySheet());
  // The button went away with its sheet, so the driver must refuse to click it.
  EXPECT_NONFATAL_FAILURE(user.click(button), "cannot see");
}

}  // namespace
