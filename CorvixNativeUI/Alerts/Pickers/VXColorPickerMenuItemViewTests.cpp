/*
 * Checks the colour conversions, then the colour row at two levels. The plain tests build a view,
 * hand it made-up mouse events or read its recorded drawing operations, and compare rectangles,
 * colours and their order. The menu tests put the view into a menu item and act through a
 * UserDriver while the menu is open; the callback must be set before popUp, and the picks are read
 * after popUp returns. Expected dot positions are written out instead of taken from the view's
 * table, so moving a dot means changing them here too.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemView.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// The receiver of the colour item's action.
class ColorRowTarget final : public objc::Object {
 public:
  OBJC_OBJECT
  std::vector<objc::Ref<ns::MenuItem>> picked;
};

OBJC_CLASS(ColorRowTarget, "VXColorPickerMenuItemViewTestsTarget",
           .instanceMethods = {{"pickColor:", [](ColorRowTarget& t, const objc::Ref<ns::MenuItem>& item) {
                                  t.picked.push_back(item);
                                }}});

namespace {

using Color = VXColorPickerMenuItemColor;

// Answers any message with the same number, valid colour or not, which lets a test feed the view a
// value that the enum does not name.
objc::Ref<objc::ForeignObject> delegateAnswering(std::int64_t raw) {
  return objc::ForeignObject::make({"VXColorPickerMenuItemViewDelegate"},
                                   [raw](objc::Selector, std::span<const objc::Value>) { return objc::Value(raw); });
}

// Displays the view anew at each call, so the result shows its present state, and keeps the
// operations in drawing order, on which the index checks below rely.
std::vector<ns::GraphicsContext::Operation> paths(const objc::Ref<VXColorPickerMenuItemView>& view, const char* kind) {
  std::vector<ns::GraphicsContext::Operation> found;
  for (const auto& op : view->display()->operations())
    if (op.kind == kind) found.push_back(op);
  return found;
}

TEST(VXColorPickerMenuItemColorTests, RawValuesZeroToSevenAreTheColoursWithTheirTexts) {
  const char* texts[] = {"None", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
  // One pass checks the round trip, the text and the place in the list, because the dot positions
  // and colour names are looked up by raw value.
  for (std::int64_t raw = 0; raw < 8; ++raw) {
    const auto color = VXColorPickerMenuItemColorFromRawValue(raw);
    ASSERT_TRUE(color) << raw;
    EXPECT_EQ(static_cast<std::int64_t>(*color), raw);
    EXPECT_EQ(VXColorPickerMenuItemColorDescription(*color), texts[raw]);
    EXPECT_EQ(VXColorPickerMenuItemColorAllCases[std::size_t(raw)], *color);
  }
  for (const std::int64_t raw : {8, -1, 1000}) EXPECT_FALSE(VXColorPickerMenuItemColorFromRawValue(raw)) << raw;
}

TEST(VXColorPickerMenuItemViewTests, TheRowHasItsSizeDotsAndOneTrackingAreaPerDot) {
  const objc::Value cls(&VXColorPickerMenuItemView::runtimeClass());
  EXPECT_EQ(objc::send<ns::Size>(cls, "recommendedSize"), (ns::Size{192, 26}));
  const auto view = objc::send<objc::Ref<VXColorPickerMenuItemView>>(cls, "initWithFrame:", ns::Rect{0, 0, 192, 26});
  ASSERT_TRUE(view);
  // The message above has initialised the view already; this second call would leave 16 areas if
  // it added a set again.
  view->initWithFrame({0, 0, 192, 26});
  const double xs[] = {20, 44, 63, 82, 101, 120, 139, 158};
  const auto& areas = view->trackingAreas();
  ASSERT_EQ(areas.size(), 8u) << "initialising twice adds no second set";
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(VXColorPickerMenuItemView::dotRect(Color(i)), (ns::Rect{xs[i], 8, 16, 16}));
    EXPECT_EQ(areas[i]->rect(), VXColorPickerMenuItemView::dotRect(Color(i)));
    EXPECT_EQ(areas[i]->userInfo().at("VXColorPickerMenuItemViewTrackerKey").int64Value(), std::int64_t(i));
    EXPECT_EQ(areas[i]->options(), ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::activeInActiveApp |
                                       ns::TrackingArea::activeAlways | ns::TrackingArea::enabledDuringMouseDrag);
    EXPECT_EQ(areas[i]->owner(), view);
  }
  // 0 is a colour without a system colour, 8 is no colour at all; both come out as nil.
  EXPECT_TRUE(objc::send(objc::Value(view), "nsColorForColor:", std::int64_t{0}).isNil());
  EXPECT_TRUE(objc::send(objc::Value(view), "nsColorForColor:", std::int64_t{8}).isNil());
  EXPECT_EQ(objc::send<objc::Ref<ns::Color>>(objc::Value(view), "nsColorForColor:", std::int64_t{7}),
            ns::Color::system("systemGrayColor"));
  objc::send(objc::Value(view), "setSelectedColor:", std::int64_t{4});
  objc::send(objc::Value(view), "setSelectedColor:", std::int64_t{-1});
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(view), "selectedColor"), 4) << "no colour is no change";
}

TEST(VXColorPickerMenuItemViewTests, HoverFollowsTheAreasUserInformationAndIgnoresWhatIsNoColour) {
  const auto view = VXColorPickerMenuItemView::make({0, 0, 192, 26});
  const auto event = [&](ns::Event::Type type, objc::Dictionary info) {
    ns::Event::Fields fields;
    fields.type = type;
    // The area's rectangle can stay empty, since hover reads only the user information.
    fields.trackingArea = ns::TrackingArea::make({}, 0, view, std::move(info));
    return ns::Event::make(std::move(fields));
  };
  view->mouseEntered(event(ns::Event::Type::mouseEntered, {{"VXColorPickerMenuItemViewTrackerKey", std::int64_t{5}}}));
  EXPECT_EQ(view->selectedColor(), Color::blue);
  EXPECT_TRUE(view->isTrackingEntered());
  // No key, a number out of range and a string: "3" is refused although its text would be a valid
  // colour number.
  const objc::Dictionary noColours[] = {{}, {{"VXColorPickerMenuItemViewTrackerKey", std::int64_t{12}}},
                                        {{"VXColorPickerMenuItemViewTrackerKey", "3"}}};
  for (const auto& info : noColours) {
    view->mouseExited(event(ns::Event::Type::mouseExited, info));
    EXPECT_EQ(view->selectedColor(), Color::blue);
    EXPECT_FALSE(view->isTrackingEntered()) << "the hover flag still changes";
  }
}

TEST(VXColorPickerMenuItemViewTests, TheDrawingHighlightsTheHoveredDotRingsEveryDotAndMarksTheColourInForce) {
  const auto view = VXColorPickerMenuItemView::make({0, 0, 192, 26});
  for (const bool dark : {false, true}) {
    view->setAppearance(dark ? ns::Appearance::darkAqua() : ns::Appearance::aqua());
    const auto fills = paths(view, "fillPath");
    // Seven dots, eight rings and the mark.
    ASSERT_EQ(fills.size(), 16u);
    const auto ringColor = (dark ? ns::Color::white() : ns::Color::black())->withAlphaComponent(0.2);
    for (const auto& op : fills)
      if (op.evenOdd) {
        EXPECT_EQ(op.path.size(), 2u);
        EXPECT_TRUE(op.color->isEqual(objc::Value(ringColor))) << op.detail;
      }
    const auto marks = paths(view, "strokePath");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect, (ns::Rect{25, 13, 6, 6})) << "without a delegate the mark is on None";
    EXPECT_TRUE(marks[0].color->isEqual(objc::Value((dark ? ns::Color::white() : ns::Color::black())->withAlphaComponent(0.1))));
  }

  view->setAppearance(ns::Appearance::aqua());
  // The view holds its delegate weakly, so this local has to live through the drawing; without a
  // delegate the mark would fall on None.
  const auto delegate = delegateAnswering(3);
  objc::send(objc::Value(view), "setDelegate:", delegate);
  ns::Event::Fields fields;
  fields.trackingArea = view->trackingAreas()[1];
  view->mouseEntered(ns::Event::make(fields));
  const auto fills = paths(view, "fillPath");
  // None's ring, then each colour's dot and ring.
  EXPECT_EQ(fills[0].rect, (ns::Rect{21, 9, 14, 14}));
  EXPECT_EQ(fills[1].rect, (ns::Rect{44, 8, 16, 16})) << "the hovered red dot is 16 across";
  EXPECT_TRUE(fills[1].color->isEqual(objc::Value(ns::Color::system("systemRedColor")->resolved())));
  // Index 2 is red's ring, so index 3 is orange's dot: 63 plus 1 gives 64, and 16 less 2 gives 14.
  EXPECT_EQ(fills[3].rect, (ns::Rect{64, 9, 14, 14})) << "the others are 14";
  EXPECT_EQ(paths(view, "strokePath")[0].rect, (ns::Rect{87, 13, 6, 6})) << "the mark on the delegate's yellow";

  // 9 fits the integer that the protocol returns but not the colours, so the row gets no mark, not
  // even on None.
  const auto wrong = delegateAnswering(9);
  view->setDelegate(wrong->adapter<VXColorPickerMenuItemViewDelegate>());
  EXPECT_TRUE(paths(view, "strokePath").empty()) << "an answer that is no colour marks nothing";
}

// Builds a menu with an ordinary item at index 0 and the colour row at index 1, both sending
// pickColor: to one target, so the record shows which of them was chosen.
class VXColorPickerMenuItemViewMenuTests : public testing::Test {
 protected:
  void SetUp() override {
    item->setView(view);
    item->setTarget(target);
    item->setAction("pickColor:");
    before->setTarget(target);
    menu->addItem(before);
    menu->addItem(item);
  }
  // The centre of a dot in the menu window's coordinates.
  ns::Point inWindow(ns::Point point) const { return view->convertPointToView(point, nullptr); }

  UserDriver driver;
  objc::Ref<VXColorPickerMenuItemView> view = VXColorPickerMenuItemView::make({{0, 0}, VXColorPickerMenuItemView::recommendedSize});
  objc::Ref<ns::MenuItem> item = ns::MenuItem::make("Colours");
  objc::Ref<ns::MenuItem> before = ns::MenuItem::make("Before", "pickColor:");
  objc::Ref<ns::Menu> menu = ns::Menu::make();
  objc::Ref<ColorRowTarget> target = std::make_shared<ColorRowTarget>();
};

TEST_F(VXColorPickerMenuItemViewMenuTests, AClickOnADotWithEitherButtonSendsTheActionAndClosesTheMenu) {
  // 0 is the left button and 1 the right, so both mouse-up handlers run; the same menu opens
  // twice, and the picks add up to 1, then 2.
  for (const std::int64_t button : {0, 1}) {
    driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& open) {
      const auto window = view->window();
      ASSERT_TRUE(window && window->isKeyWindow());
      // {52, 16} is the centre of red's dot: 44 plus 8, 8 plus 8. Moving there first selects red,
      // which the click itself does not do.
      driver.moveMouseTo(window, inWindow({52, 16}));
      EXPECT_EQ(view->selectedColor(), Color::red);
      EXPECT_TRUE(view->isTrackingEntered());
      driver.click(view, button, {52, 16});
      // Item 0 could be chosen in an open menu, so the refusal shows that pick ended tracking.
      EXPECT_FALSE(open->choose(open->itemAtIndex(0))) << "the pick closed the menu";
      EXPECT_FALSE(view->isTrackingEntered());
    });
    menu->popUp(nullptr, {}, nullptr);
    ASSERT_EQ(target->picked.size(), std::size_t(button + 1));
    EXPECT_EQ(target->picked.back(), item);
    EXPECT_EQ(view->selectedColor(), Color::red) << "the click keeps the hovered colour";
  }
}

TEST_F(VXColorPickerMenuItemViewMenuTests, BetweenDotsOrWithoutTargetTheMenuStaysOpenAndLeavingKeepsTheColour) {
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>& open) {
    const auto window = view->window();
    // Green's dot covers x 101 to 117 and blue's begins at 120, so 104 is on green and 119 in the
    // gap between.
    driver.moveMouseTo(window, inWindow({104, 16}));
    driver.moveMouseTo(window, inWindow({119, 16}));
    EXPECT_EQ(view->selectedColor(), Color::green);
    EXPECT_FALSE(view->isTrackingEntered()) << "leaving a dot drops the highlight";
    driver.click(view, 0, {119, 16});
    // Without a target the hover still selects blue at x 125, but pick returns before it sends or
    // closes anything.
    item->setTarget(nullptr);
    driver.moveMouseTo(window, inWindow({125, 16}));
    driver.click(view, 0, {125, 16});
    // Still open after a click between dots and one without a target: an item can be chosen.
    UserDriver::chooseMenuItem(open, "Before");
  });
  menu->popUp(nullptr, {}, nullptr);
  EXPECT_EQ(target->picked, std::vector{before}) << "only the item chosen at the end";
  EXPECT_EQ(view->selectedColor(), Color::blue);
}

}  // namespace
