/*
 * Drives the reconnect prompt through runtime messages and button clicks, and checks texts,
 * layout, ticks and the results the delegate receives. The fixture's prompt method creates a
 * controller, sets the delegate and loads the view; tests then click and read the delegate's
 * result list in order. Death tests at the end cover the cases that stop the program rather than
 * raise.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using C = VXReconnectSessionsViewController;
using Reason = VXReconnectSessionsReason;

// Registers a second interface file for the death test: the usual window, with the table outlet
// cleared after building. The usual builder is looked up when this one runs, so the order in which
// the two are registered does not matter.
const bool variants = [] {
  ns::InterfaceBuilders::add("ReconnectWithoutTable", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setTableViewSessions(nullptr);
    return window;
  });
  return true;
}();

// The managed program's delegate, keeping every result.
struct Delegate {
  std::vector<objc::Ref<VXReconnectSessionsResult>> results;
  // args[0] is the controller and args[1] the result. The callback captures this, so a Delegate
  // must stay where it was constructed.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReconnectSessionsViewControllerDelegate"}, [this](objc::Selector, std::span<const objc::Value> args) {
        results.push_back(objc::from<objc::Ref<VXReconnectSessionsResult>>(args[1]));
        return objc::Value();
      });
};

class VXReconnectSessionsViewControllerTests : public ::testing::Test {
 protected:
  // sessions(2) gives S0 and S1, named "Session 0" and "Session 1", with an image apiece so that a
  // mix-up between rows shows.
  static VXReconnectSessionsConfiguration::Sessions sessions(int count) {
    VXReconnectSessionsConfiguration::Sessions made;
    for (int i = 0; i < count; ++i)
      made.push_back(VXReconnectSession::make("S" + std::to_string(i), "Session " + std::to_string(i), ns::Image::make({16, 16})));
    return made;
  }
  // Creates the controller by alloc and init messages, so the registered methods are tested too.
  // view() comes last because it loads the interface file and with it runs viewDidLoad.
  objc::Ref<C> prompt(Reason reason, const VXReconnectSessionsConfiguration::Sessions& list) {
    const auto configuration = VXReconnectSessionsConfiguration::make(reason, list, header_);
    const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("VXReconnectSessionsViewController")), "alloc"),
                                        "initWithConfiguration:localizer:", configuration, keys_.object());
    auto controller = objc::from<objc::Ref<C>>(made);
    objc::send(made, "setDelegate:", delegate_.object);
    controller->view();
    return controller;
  }
  // The false argument asks for a view that already exists; a row scrolled out of sight may give
  // null.
  static objc::Ref<ns::Button> boxOfRow(const objc::Ref<C>& controller, std::int64_t row) {
    const auto cell = controller->tableViewSessions()->viewAtColumn(0, row, false);
    if (!cell) return nullptr;
    for (const auto& view : cell->subviews())
      if (view->identifier() == C::cellViewCheckboxIdentifier) return std::dynamic_pointer_cast<ns::Button>(view);
    return nullptr;
  }
  static double height(const objc::Ref<C>& controller) { return controller->constraintTableViewScrollViewHeight()->constant(); }

  objc::Ref<ns::Image> header_ = ns::Image::make({48, 48});
  RecordingLocalizer keys_;
  // The controller refers to its delegate weakly, so the fixture has to keep it alive.
  Delegate delegate_;
};

TEST_F(VXReconnectSessionsViewControllerTests, TheSleepPromptOffersNoDoNotAskBoxAndPinsYesBelowTheList) {
  const auto list = sessions(1);
  const auto sleep = prompt(Reason::systemSleep, list);
  EXPECT_EQ(sleep->textFieldMessage()->stringValue(),
            "The following session were disconnected when your computer went to sleep. Do you want to reconnect those "
            "sessions?");
  EXPECT_EQ(sleep->checkBoxDoNotAskAgain(), nullptr);
  EXPECT_TRUE(std::ranges::none_of(sleep->view()->subviews(), [](const auto& view) {
    const auto button = std::dynamic_pointer_cast<ns::Button>(view);
    return button && button->title() == "Do not show this message again";
  }));
  // "V:[scrollView]-13-[button]".
  ASSERT_EQ(sleep->view()->constraints().size(), 1u);
  // The one constraint on the view itself says that Yes's top is the scroll view's bottom plus 13.
  const auto& pin = sleep->view()->constraints()[0];
  EXPECT_EQ(pin->firstAnchor()->item().get(), sleep->buttonYes().get());
  EXPECT_EQ(pin->firstAnchor()->attribute(), ns::LayoutAnchor::Attribute::top);
  EXPECT_EQ(pin->secondAnchor()->item().get(), sleep->tableViewSessions()->enclosingScrollView().get());
  EXPECT_EQ(pin->secondAnchor()->attribute(), ns::LayoutAnchor::Attribute::bottom);
  EXPECT_EQ(pin->constant(), 13);
  EXPECT_EQ(height(sleep), 20);
  EXPECT_TRUE(sleep->buttonYes()->isEnabled());
  // An answer does not close the prompt, so both clicks arrive as results.
  sleep->buttonYes()->performClick();
  sleep->buttonNo()->performClick();
  ASSERT_EQ(delegate_.results.size(), 2u);
  EXPECT_FALSE(delegate_.results[0]->doNotAskAgain());
  EXPECT_FALSE(delegate_.results[1]->doNotAskAgain());
}

TEST_F(VXReconnectSessionsViewControllerTests, TheQuitPromptsBoxDisablesYesAndNoCarriesIt) {
  const auto quit = prompt(Reason::applicationQuit, sessions(3));
  EXPECT_EQ(quit->textFieldMessage()->stringValue(),
            "The following session were disconnected when you quit Corvix. Do you want to reconnect those sessions?");
  const auto box = quit->checkBoxDoNotAskAgain();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isEnabled());
  EXPECT_EQ(box->title(), "Do not show this message again");
  EXPECT_EQ(quit->textFieldHeaderLabel()->stringValue(), "Reconnect Sessions");
  EXPECT_EQ(quit->buttonNo()->title(), "No, cancel");
  EXPECT_EQ(quit->buttonYes()->title(), "Yes, reconnect");
  EXPECT_EQ(quit->imageViewHeader()->image(), header_);
  // The pin belongs to the sleep prompt; here the do-not-ask box stays between the list and the
  // buttons.
  EXPECT_TRUE(quit->view()->constraints().empty());

  // The box starts off. The three clicks turn it on, off and on, so Yes ends disabled and No
  // carries the wish not to be asked again.
  box->performClick();
  EXPECT_FALSE(quit->buttonYes()->isEnabled());
  box->performClick();
  EXPECT_TRUE(quit->buttonYes()->isEnabled());
  box->performClick();
  quit->buttonNo()->performClick();
  ASSERT_EQ(delegate_.results.size(), 1u);
  EXPECT_TRUE(delegate_.results[0]->wasCanceled());
  EXPECT_TRUE(delegate_.results[0]->doNotAskAgain());
  EXPECT_TRUE(delegate_.results[0]->selectedSessions().empty());
}

TEST_F(VXReconnectSessionsViewControllerTests, AnswersFollowTheTicks) {
  const auto list = sessions(3);
  const auto quit = prompt(Reason::applicationQuit, list);
  // Rows: their image and a box titled with the name, unselectable.
  for (std::int64_t row = 0; row < 3; ++row) {
    const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(quit->tableViewSessions()->viewAtColumn(0, row, false));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->imageView()->image(), list[static_cast<std::size_t>(row)]->image());
    EXPECT_TRUE(cell->textField()->isHidden());
    EXPECT_EQ(boxOfRow(quit, row)->title(), list[static_cast<std::size_t>(row)]->name());
    EXPECT_FALSE(boxOfRow(quit, row)->isHidden());
    quit->tableViewSessions()->selectRow(row);
    EXPECT_EQ(quit->tableViewSessions()->selectedRow(), -1);
  }
  EXPECT_EQ(quit->tableViewSessions()->viewAtColumn(0, 3, true), nullptr) << "no row outside the list";

  quit->buttonYes()->performClick();  // all ticked, as the interface file's boxes start
  for (std::int64_t row = 0; row < 3; ++row) boxOfRow(quit, row)->performClick();
  quit->buttonYes()->performClick();  // none ticked
  quit->buttonNo()->performClick();
  // One session is ticked again, so that the empty list of the next No comes from the cancel and
  // not from the ticks.
  boxOfRow(quit, 1)->performClick();
  quit->buttonNo()->performClick();   // No is always empty
  ASSERT_EQ(delegate_.results.size(), 4u);
  const auto& all = delegate_.results[0];
  EXPECT_FALSE(all->wasCanceled());
  EXPECT_EQ(all->selectedSessions(), list) << "the very objects, in order";
  EXPECT_FALSE(delegate_.results[1]->wasCanceled());
  EXPECT_TRUE(delegate_.results[1]->selectedSessions().empty());
  EXPECT_TRUE(delegate_.results[2]->wasCanceled());
  EXPECT_TRUE(delegate_.results[3]->selectedSessions().empty());

  // nil from the runtime clears the weak reference, so answer returns before making a result.
  objc::send(objc::Value(quit), "setDelegate:", objc::Value());
  quit->buttonYes()->performClick();
  EXPECT_EQ(delegate_.results.size(), 4u) << "nobody to tell";
}

TEST_F(VXReconnectSessionsViewControllerTests, TicksSurviveRowViewsBeingReused) {
  const auto list = sessions(12);
  const auto quit = prompt(Reason::applicationQuit, list);
  // 12 times 20 is 240, cut to the maximum of 200.
  EXPECT_EQ(height(quit), 200);
  const auto table = quit->tableViewSessions();
  const auto scroll = table->enclosingScrollView();
  // Gives the scroll view the height that the constraint asks for, which is too low for twelve
  // rows, so some lie out of sight.
  scroll->setFrameSize({380, 200});
  scroll->scrollToPoint({0, 0});
  // Row 1 is unticked before its view can go to another row; row 11 must then show its own tick,
  // still on.
  boxOfRow(quit, 1)->performClick();
  table->scrollRowToVisible(11);
  ASSERT_TRUE(boxOfRow(quit, 11));
  EXPECT_EQ(boxOfRow(quit, 11)->state(), ns::ControlState::on);
  boxOfRow(quit, 11)->performClick();
  // Back at the top, row 1 must still be off and row 0 on, although row 11 was unticked in
  // between.
  scroll->scrollToPoint({0, 0});
  EXPECT_EQ(boxOfRow(quit, 1)->state(), ns::ControlState::off);
  EXPECT_EQ(boxOfRow(quit, 0)->state(), ns::ControlState::on);
  quit->buttonYes()->performClick();
  ASSERT_EQ(delegate_.results.size(), 1u);
  auto expected = list;
  // The higher index goes first: removing 1 first would move session 11 to index 10.
  expected.erase(expected.begin() + 11);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(delegate_.results[0]->selectedSessions(), expected);
}

TEST_F(VXReconnectSessionsViewControllerTests, AnEmptyListKeepsTheInterfaceFilesHeight) {
  const auto none = prompt(Reason::applicationQuit, {});
  // With no sessions viewDidLoad leaves the constraint alone, so the 100 from the builder remains.
  EXPECT_EQ(height(none), 100);
  EXPECT_EQ(none->tableViewSessions()->numberOfRows(), 0);
  none->buttonYes()->performClick();
  ASSERT_EQ(delegate_.results.size(), 1u);
  EXPECT_TRUE(delegate_.results[0]->selectedSessions().empty());
}

TEST_F(VXReconnectSessionsViewControllerTests, BadInputFromTheBridgeCreatesNothing) {
  const objc::Value cls(objc::getClass("VXReconnectSessionsConfiguration"));
  const char* selector = "initWithReason:sessions:headerImage:";
  const objc::Value image(header_);
  const objc::Value good(objc::Array{objc::Value(VXReconnectSession::make("a", "A", nullptr))});
  const auto make = [&](const objc::Value& reason, const objc::Value& list, const objc::Value& header) {
    return objc::send(objc::send(cls, "alloc"), selector, reason, list, header);
  };
  // Each of these calls has one bad argument: a reason just outside 0 and 1, a list item that is
  // no session, no list, and no header image.
  EXPECT_THROW(make(objc::Value(std::int64_t(2)), good, image), ns::Exception);
  EXPECT_THROW(make(objc::Value(std::int64_t(-1)), good, image), ns::Exception);
  EXPECT_THROW(make(objc::Value(std::int64_t(0)), objc::Value(objc::Array{objc::Value("not a session")}), image), ns::Exception);
  EXPECT_THROW(make(objc::Value(std::int64_t(0)), objc::Value(), image), ns::Exception);
  EXPECT_THROW(make(objc::Value(std::int64_t(0)), good, objc::Value()), ns::Exception);
  const objc::Value made = make(objc::Value(std::int64_t(1)), good, image);
  EXPECT_EQ(objc::send(made, "reason").int64Value(), 1);
  EXPECT_EQ(objc::send(made, "sessions").array()->size(), 1u);

  // nil for identifier, name and image is accepted; the missing name reads back as an empty
  // string.
  const objc::Value session = objc::send(objc::send(objc::Value(objc::getClass("VXReconnectSession")), "alloc"),
                                         "initWithIdentifier:name:image:", objc::Value(), objc::Value(), objc::Value());
  EXPECT_EQ(*objc::send(session, "name").string(), "");
  EXPECT_THROW(objc::send(objc::send(objc::Value(objc::getClass("VXReconnectSessionsViewController")), "alloc"),
                          "initWithConfiguration:localizer:", objc::Value(), keys_.object()),
               ns::Exception);
}

TEST(VXReconnectSessionsViewControllerDeathTests, AMissingTableAndRefusedInitialisersStopTheProgram) {
  // This style starts the test program afresh for a death test instead of continuing in a forked
  // copy, which suits a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RecordingLocalizer keys;
  // An empty session list is valid, so the missing table is what stops the program.
  const auto configuration = VXReconnectSessionsConfiguration::make(Reason::systemSleep, {}, ns::Image::make({1, 1}));
  EXPECT_DEATH(C::make(configuration, keys.localizer(), "ReconnectWithoutTable")->view(),
               "the outlet tableViewSessions is not connected");
  // These four classes register init as unavailable, so the message ends the program instead of
  // giving an object without its values.
  for (const char* name : {"VXReconnectSession", "VXReconnectSessionsConfiguration", "VXReconnectSessionsResult",
                           "VXReconnectSessionsViewController"})
    EXPECT_DEATH(objc::send(objc::Value(objc::getClass(name)), "init"), "init") << name;
  const objc::Value cls(objc::getClass("VXReconnectSessionsViewController"));
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "has not been implemented");
}

}  // namespace
