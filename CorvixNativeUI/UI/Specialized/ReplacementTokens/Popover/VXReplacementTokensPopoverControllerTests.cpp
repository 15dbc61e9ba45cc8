/*
 * Drives the picker as a user would: keys, pointer moves and clicks go to the popover's content,
 * and the clock is advanced by hand so that the flash after a choice can be stepped through. The
 * fixture's picker shows five rows, and opening its group G adds three more. The tests read the
 * outline's selection and row count, while a foreign object records which tokens the picker
 * delegate was told of. The last test expects the process to die.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensPopoverController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ForeignReplacementTokens.h"
#include "testsupport/UserDriver.h"

namespace {

namespace T = ForeignReplacementTokens;
using P = VXReplacementTokensPopoverController;
using V = VXReplacementTokensViewController;
using O = VXReplacementTokensOutlineView;

// Registers, during static initialisation, a second interface file that differs from the standard
// one in its separator prototype, which returns null. The standard view has to be built first,
// because building it is what gives the owner its outline view. The death test at the end asks for
// this file by name.
const bool withoutSeparatorCell = ns::InterfaceBuilders::addView("TokensWithoutSeparatorCell", [](const objc::Id& owner) {
  auto view = ns::InterfaceBuilders::buildView(V::interfaceFileName, owner);
  std::static_pointer_cast<V>(owner)->outlineView()->registerViewPrototype(V::separatorIdentifier,
                                                                           [] { return objc::Ref<ns::View>(); });
  return view;
});

// The managed program's picker delegate: the tokens it was told of.
struct PickerDelegate {
  std::vector<std::string> picked;
  // The handler captures this, so the struct must stay at its address for as long as the object
  // can be called; the fixture keeps it as a member. It treats every message as a pick: args[0] is
  // the picker and args[1] the token.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReplacementTokenPickerDelegate"}, [this](objc::Selector, std::span<const objc::Value> args) {
        picked.push_back(objc::send<std::string>(args[1], "token"));
        return objc::Value();
      });
};

class VXReplacementTokensPopoverControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    // The anchor needs a window before any picker is shown, because showRelativeToView does
    // nothing for a view without one.
    window_->contentView()->addSubview(anchor_);
    driver_.advanceClock(0);
  }
  // [A, ---, G {C, ---, D}, ---, B]
  objc::Ref<P> standardPicker() {
    auto picker = P::make(objc::Array{T::token("A", "{A}"), T::separator(),
                                      T::group("G", {T::token("C", "{C}"), T::separator(), T::token("D", "{D}")}),
                                      T::separator(), T::token("B", "{B}")});
    objc::send(objc::Value(picker), "setDelegate:", delegate_.object);
    picker->showRelativeToView(anchor_);
    return picker;
  }
  static objc::Ref<O> outlineOf(const objc::Ref<P>& picker) { return picker->viewController()->outlineView(); }
  // Gives "none" for a negative row, such as the -1 of an empty selection, and for a row whose
  // item is of another type. A separator reads as "---" even if it has a display name.
  static std::string nameAt(const objc::Ref<O>& outline, std::int64_t row) {
    if (row < 0) return "none";
    const objc::Value value = outline->itemAtRow(row);
    const objc::Id* object = value.object();
    const auto item = object ? std::dynamic_pointer_cast<VXReplacementTokensOutlineItem>(*object) : nullptr;
    if (!item) return "none";
    return item->node().isSeparator ? "---" : item->node().displayName;
  }
  static std::string selected(const objc::Ref<O>& outline) { return nameAt(outline, outline->selectedRow()); }
  // The user's keys and pointer, in the window the shown popover holds its content in.
  static objc::Ref<ns::Window> windowOf(const objc::Ref<P>& picker) { return picker->popover()->contentWindow(); }
  // The outline decides by key code alone; the characters only complete the event. Any code other
  // than the first three gets the characters meant for the down arrow.
  void key(const objc::Ref<P>& picker, std::uint16_t code) {
    const char* characters = code == O::returnKeyCode   ? "\r"
                             : code == O::escapeKeyCode ? "\x1b"
                             : code == O::upArrowKeyCode ? "\xEF\x9C\x80"
                                                         : "\xEF\x9C\x81";
    driver_.typeKey(windowOf(picker), characters, code);
  }
  // Answers in window coordinates. For a row past the last it makes a 10 by 1 rectangle that
  // starts 5 below the last row, so the point lies 5 from the left and 5.5 below that row. The
  // outline must have at least one row for this.
  static ns::Point pointOfRow(const objc::Ref<O>& outline, std::int64_t row) {
    const auto rect = row < outline->numberOfRows() ? outline->rectOfRow(row)
                                                    : ns::Rect{0, outline->rectOfRow(outline->numberOfRows() - 1).maxY() + 5, 10, 1};
    return outline->convertPointToView({rect.midX(), rect.midY()}, nullptr);
  }
  void hover(const objc::Ref<P>& picker, std::int64_t row) { driver_.moveMouseTo(windowOf(picker), pointOfRow(outlineOf(picker), row)); }
  // A row past the last is a click below the rows.
  void click(const objc::Ref<P>& picker, std::int64_t row) {
    // pointOfRow answers in window coordinates, so for a click below the rows the point is turned
    // back into the outline's own.
    const auto outline = outlineOf(picker);
    if (row < outline->numberOfRows())
      driver_.clickRow(outline, row);
    else
      driver_.click(outline, 0, outline->convertPointFromView(pointOfRow(outline, row), nullptr));
  }

  UserDriver driver_;
  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  objc::Ref<ns::View> anchor_ = ns::View::make({20, 20, 60, 20});
  PickerDelegate delegate_;
};

TEST_F(VXReplacementTokensPopoverControllerTests, ShownTransientOverTheWholeViewWithTheFirstTokenSelected) {
  const auto picker = standardPicker();
  const auto& popover = picker->popover();
  EXPECT_TRUE(popover->isShown());
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::transient);
  EXPECT_EQ(popover->positioningView(), anchor_);
  EXPECT_EQ(popover->positioningRect(), anchor_->bounds());
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxY);
  EXPECT_EQ(selected(outlineOf(picker)), "A");

  // The only token here sits inside a group. The search for a first or last token looks at the top
  // level alone, so nothing is selected on loading, and either arrow, starting from no selection,
  // finds nothing as well.
  const auto none = P::make(objc::Array{T::group("G", {T::token("C", "{C}")}), T::separator()});
  none->showRelativeToView(anchor_);
  const auto outline = outlineOf(none);
  EXPECT_EQ(selected(outline), "none");
  key(none, O::downArrowKeyCode);
  EXPECT_EQ(selected(outline), "none");
  key(none, O::upArrowKeyCode);
  EXPECT_EQ(selected(outline), "none");

  // An empty list is enough, because both calls return before the popover is asked to show: the
  // first has no view, the second a view in no window.
  const auto unshown = P::make(objc::Array{});
  unshown->showRelativeToView(nullptr);
  unshown->showRelativeToView(ns::View::make());
  EXPECT_FALSE(unshown->popover()->isShown());
}

TEST_F(VXReplacementTokensPopoverControllerTests, KeysSkipSeparatorsStopOnGroupsAndNeverWrap) {
  const auto picker = standardPicker();
  const auto outline = outlineOf(picker);
  // With G open the rows are 0 A, 1 ---, 2 G, 3 C, 4 ---, 5 D, 6 ---, 7 B.
  outline->expandItem(outline->itemAtRow(2));
  struct Step {
    std::uint16_t key;
    const char* selected;
  };
  // Each step starts from the selection the one before it left. Up from row 0 stays on A, Down
  // from C at row 3 passes the separator at 4 and lands on D at 5, and the second Down on B finds
  // no further row and stays.
  const std::vector<Step> steps = {
      {O::upArrowKeyCode, "A"},   {O::downArrowKeyCode, "G"}, {O::downArrowKeyCode, "C"},
      {O::downArrowKeyCode, "D"}, {O::downArrowKeyCode, "B"}, {O::downArrowKeyCode, "B"},
      {O::upArrowKeyCode, "D"},   {O::upArrowKeyCode, "C"},   {O::upArrowKeyCode, "G"},
  };
  for (const auto& step : steps) {
    key(picker, step.key);
    EXPECT_EQ(selected(outline), step.selected);
  }
  // With no selection an arrow enters from the opposite end: Up takes the last top-level token and
  // Down the first.
  outline->selectRow(-1);
  key(picker, O::upArrowKeyCode);
  EXPECT_EQ(selected(outline), "B");
  outline->selectRow(-1);
  key(picker, O::downArrowKeyCode);
  EXPECT_EQ(selected(outline), "A");

  // Whichever view is first responder, the keys go to the outline.
  windowOf(picker)->makeFirstResponder(windowOf(picker)->contentView());
  key(picker, O::downArrowKeyCode);
  EXPECT_EQ(selected(outline), "G");

  // The steps run on from one another, since a refused row leaves the earlier selection standing:
  // separator row 1 keeps A, separator row 4 keeps C, and row 20 lies below the rows and keeps C
  // too.
  const struct {
    std::int64_t row;
    const char* selected;
  } hovers[] = {{0, "A"}, {1, "A"}, {2, "G"}, {3, "C"}, {4, "C"}, {20, "C"}};
  for (const auto& step : hovers) {
    hover(picker, step.row);
    EXPECT_EQ(selected(outline), step.selected) << "hovering row " << step.row;
  }
  ASSERT_TRUE(outline->trackingArea());
  EXPECT_EQ(outline->trackingArea()->options(), ns::TrackingArea::mouseMoved | ns::TrackingArea::activeInKeyWindow);
  EXPECT_EQ(outline->trackingArea()->owner(), objc::Id(outline));
}

TEST_F(VXReplacementTokensPopoverControllerTests, ClicksToggleGroupsAndIgnoreSeparatorsAndEmptySpace) {
  const auto picker = standardPicker();
  const auto outline = outlineOf(picker);
  EXPECT_EQ(outline->numberOfRows(), 5);
  // Row 2 is G. Opening it adds C, a separator and D, so 5 rows become 8, and the second click on
  // it takes them away again.
  click(picker, 2);
  EXPECT_EQ(outline->numberOfRows(), 8);
  ASSERT_FALSE(outline->expansionChanges().empty());
  // The toggle is sent to the outline's animator, which is what this flag checks.
  EXPECT_TRUE(outline->expansionChanges().back().animated);
  // Row 1 is a separator and row 20 is past the end, so neither click may change the rows.
  click(picker, 1);
  click(picker, 20);
  EXPECT_EQ(outline->numberOfRows(), 8);
  click(picker, 2);
  EXPECT_EQ(outline->numberOfRows(), 5);
  EXPECT_TRUE(picker->popover()->isShown());
  EXPECT_TRUE(delegate_.picked.empty());
}

TEST_F(VXReplacementTokensPopoverControllerTests, AChoiceFlashesThenClosesAndTellsTheDelegateOnce) {
  for (const bool byReturn : {true, false}) {
    SCOPED_TRACE(byReturn ? "Return" : "click");
    delegate_.picked.clear();
    const auto picker = standardPicker();
    const auto outline = outlineOf(picker);
    if (byReturn) {
      // G is closed here, so row 4 is B.
      outline->selectRow(4);
      key(picker, O::returnKeyCode);
    } else {
      click(picker, 4);
    }
    // The selection is cleared as part of the choice itself, before the clock has moved.
    EXPECT_EQ(selected(outline), "none");
    // The picker takes no keys and no hover meanwhile: Escape does not close it, Return chooses
    // nothing more.
    EXPECT_FALSE(outline->inputDelegate());
    key(picker, O::escapeKeyCode);
    key(picker, O::returnKeyCode);
    hover(picker, 0);
    EXPECT_EQ(selected(outline), "none");
    // The first timer selects B again and only then schedules the second. One advance therefore
    // brings the row back, but leaves the popover open and the delegate untold until the clock
    // moves once more.
    driver_.advanceClock(0.1);
    EXPECT_EQ(selected(outline), "B");
    EXPECT_TRUE(picker->popover()->isShown());
    EXPECT_TRUE(delegate_.picked.empty());
    driver_.advanceClock(0.1);
    EXPECT_FALSE(picker->popover()->isShown());
    // One entry only, although Return was pressed again during the flash.
    EXPECT_EQ(delegate_.picked, std::vector<std::string>{"{B}"});
    // The outline listens again after the flash, so the same picker can be shown and used once
    // more.
    EXPECT_TRUE(outline->inputDelegate());
  }
}

TEST_F(VXReplacementTokensPopoverControllerTests, EscapeOrAClickOutsideClosesSilently) {
  const auto picker = standardPicker();
  key(picker, O::escapeKeyCode);
  EXPECT_FALSE(picker->popover()->isShown());
  picker->showRelativeToView(anchor_);
  // This dismissal comes from the popover's transient behaviour rather than from a key that the
  // outline passes on.
  UserDriver::clickOutsidePopovers();
  EXPECT_FALSE(picker->popover()->isShown());
  // Gives a delayed pick time to arrive, so that the empty list proves none was scheduled.
  driver_.advanceClock(1);
  EXPECT_TRUE(delegate_.picked.empty());
}

TEST_F(VXReplacementTokensPopoverControllerTests, CellsAndHeightsFollowTheEntries) {
  T::Fields imageSeparator;
  imageSeparator.displayName = "Line";
  imageSeparator.isSeparator = true;
  imageSeparator.image = T::image(ns::Image::make({16, 16}));
  T::Fields pictured;
  pictured.displayName = "User";
  pictured.token = "{USER}";
  pictured.image = T::image(ns::Image::make({16, 16}));
  const auto picker = P::make(objc::Array{T::token("A", "{A}"), T::make(pictured), T::separator(), T::make(imageSeparator)});
  picker->showRelativeToView(anchor_);
  const auto outline = outlineOf(picker);
  // The last entry is both a separator and pictured. Its image decides the cell, so it gets the
  // image cell, while its kind decides the height, so it is 10 high and not 22.
  const std::vector<std::pair<const char*, double>> expected = {
      {V::dataCellIdentifier, 22}, {V::dataCellWithImageIdentifier, 22}, {V::separatorIdentifier, 10},
      {V::dataCellWithImageIdentifier, 10}};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(outline->viewAtColumn(0, static_cast<std::int64_t>(row), true));
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->identifier(), expected[row].first) << row;
    EXPECT_EQ(outline->rectOfRow(static_cast<std::int64_t>(row)).height(), expected[row].second) << row;
  }
  const auto user = std::dynamic_pointer_cast<ns::TableCellView>(outline->viewAtColumn(0, 1, true));
  EXPECT_EQ(user->textField()->stringValue(), "User");
  EXPECT_TRUE(user->imageView()->image());
  const auto line = std::dynamic_pointer_cast<ns::TableCellView>(outline->viewAtColumn(0, 3, true));
  // A separator's cell is returned before any filling, so neither the name "Line" nor the image
  // reaches it.
  EXPECT_EQ(line->textField()->stringValue(), "");
  EXPECT_FALSE(line->imageView()->image());
}

TEST_F(VXReplacementTokensPopoverControllerTests, ShowingAgainKeepsExpansionAndSelectionAndReleaseUnhooksTheOutline) {
  // Declared outside the scope so that the outline outlives the picker and can be examined after
  // its release.
  objc::Ref<O> outline;
  {
    const auto picker = standardPicker();
    outline = outlineOf(picker);
    outline->expandItem(outline->itemAtRow(2));
    // With G open, row 5 is D.
    outline->selectRow(5);
    picker->close();
    // The set-up in viewDidLoad takes effect once, so showing again neither reloads the rows nor
    // moves the selection back to A.
    picker->showRelativeToView(anchor_);
    EXPECT_EQ(outline->numberOfRows(), 8);
    EXPECT_EQ(selected(outline), "D");
    picker->close();
  }
  // The picker went with the scope and took its view controller along, whose destructor clears
  // these four references on the surviving outline.
  EXPECT_EQ(outline->delegate(), nullptr);
  EXPECT_EQ(outline->dataSource(), nullptr);
  EXPECT_EQ(outline->inputDelegate(), nullptr);
  EXPECT_EQ(outline->target(), nullptr);
}

TEST(VXReplacementTokensPopoverControllerDeathTests, RefusedInitialisersAndAMissingCellStopTheProgram) {
  // In this style the child process runs the test binary afresh instead of continuing from a bare
  // fork, which suits a program that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXReplacementTokensPopoverController")), "new"), "init");
  const objc::Value controller(objc::getClass("CorvixNativeUI.VXReplacementTokensViewController"));
  EXPECT_DEATH(objc::send(objc::send(controller, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  // The view has to be loaded first, since that creates the outline. Asking for row 0 then meets
  // the separator prototype that returns null.
  EXPECT_DEATH(
      {
        const auto picker = P::make(objc::Array{T::separator()}, "TokensWithoutSeparatorCell");
        picker->viewController()->view();
        picker->viewController()->outlineView()->viewAtColumn(0, 0, true);
      },
      "Failed to make view for identifier \"Separator\"");
}

}  // namespace
