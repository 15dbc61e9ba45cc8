/*
 * Checks controls both through their C++ methods and through messages by selector, so that the
 * registered method tables are exercised along with the classes. Tables of cases cover how text is
 * read as numbers, which states a cell accepts, the class hierarchy and the limits of sliders and
 * date pickers. Many loops reuse one object, so a row starts with whatever the row before left
 * behind. The last test sends a key press through a window's responder chain and then resets the
 * shared application.
 */
#include "Platform/AppKit/Control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/DatePicker.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/SecureTextField.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::ControlState::mixed;
using ns::ControlState::off;
using ns::ControlState::on;

TEST(ControlTests, ValuesStateAndTagLiveInTheCell) {
  const auto control = ns::Control::make();
  // Text is read as a number up to the first character that does not fit: "12abc" gives 12 and
  // "abc" gives 0. The integer drops the fraction toward zero, so "-3.75" reads as -3 while the
  // double stays -3.75.
  const struct {
    const char* text;
    std::int64_t integer;
    double number;
  } values[] = {{"42", 42, 42}, {"12abc", 12, 12}, {"-3.75", -3, -3.75}, {"abc", 0, 0}, {"", 0, 0}};
  for (const auto& v : values) {
    control->setStringValue(v.text);
    EXPECT_EQ(control->integerValue(), v.integer) << v.text;
    EXPECT_DOUBLE_EQ(control->doubleValue(), v.number) << v.text;
  }
  // Written through C++ and read back by message, which shows that an integer is kept as text.
  control->setIntegerValue(-7);
  EXPECT_EQ(objc::send<std::string>(objc::Value(control), "stringValue"), "-7");

  // Without permission for the mixed state, mixed is shown as on. The number 5 is also shown as
  // on, while off stays off even where mixed is allowed.
  const struct {
    bool allowsMixed;
    std::int64_t set;
    std::int64_t shown;
  } states[] = {{false, on, on}, {false, mixed, on}, {true, mixed, mixed}, {false, 5, on}, {true, off, off}};
  for (const auto& s : states) {
    // The permission comes before the state, because the state is expected to follow this row's
    // permission and not the one left by the previous row.
    control->cell()->setAllowsMixedState(s.allowsMixed);
    control->setState(s.set);
    EXPECT_EQ(control->state(), s.shown) << s.set;
  }

  // The tag is set by message, stored in the cell and found again from the parent view, so this
  // covers the whole path. The search includes the view it starts from, which is why -1 finds the
  // root itself.
  objc::send(objc::Value(control), "setTag:", 9);
  EXPECT_EQ(control->tag(), 9);
  const auto root = ns::View::make();
  root->addSubview(control);
  EXPECT_EQ(root->viewWithTag(9), control);
  EXPECT_EQ(root->viewWithTag(-1), root) << "a plain view's tag is -1";
}

TEST(ControlTests, IntValueReadsTheTextAsThePlatformDoes) {
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  // Leading white space and one sign are accepted, then digits up to the first other character: "-
  // 5" gives 0 because a space follows the sign, and "0x1F" gives 0 because reading stops at the
  // x. Values out of range stop at the nearest limit instead of wrapping: "2147483648" gives
  // 2147483647. The twenty-digit cases also exceed 64 bits, so parsing into a wider integer and
  // then narrowing would not be enough.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},        {"  \t\n 17", 17}, {"+8", 8},         {"-12", -12},     {"7 apples", 7},
      {"3.9", 3},        {"abc", 0},        {"", 0},           {"-", 0},         {"- 5", 0},
      {"2147483647", max}, {"2147483648", max}, {"99999999999999999999", max}, {"-2147483648", min},
      {"-2147483649", min}, {"-99999999999999999999", min}, {"0x1F", 0}, {"++1", 0},
  };
  const auto field = ns::TextField::make();
  for (const auto& c : cases) {
    field->setStringValue(c.text);
    EXPECT_EQ(objc::send<std::int32_t>(objc::Value(field), "intValue"), c.value) << '"' << c.text << '"';
  }
  objc::send(objc::Value(field), "setIntValue:", -5);
  EXPECT_EQ(field->stringValue(), "-5");
  objc::send(objc::Value(field), "setStringValue:", objc::Value());
  EXPECT_EQ(field->stringValue(), "") << "nil text reads as empty";
}

TEST(ControlTests, ClassTreeAsThePlatformHasIt) {
  // A lineage may leave out ancestors or stop early, since each name is only tested as a kind of
  // the object. The pop-up button cell's row, for example, passes over NSActionCell.
  const struct {
    objc::Value object;
    std::vector<const char*> lineage;  // own class first
  } cases[] = {
      {objc::Value(ns::TextField::make()), {"NSTextField", "NSControl", "NSView", "NSResponder", "NSObject"}},
      {objc::Value(ns::SecureTextField::make()), {"NSSecureTextField", "NSTextField", "NSControl"}},
      {objc::Value(ns::ComboBox::make()), {"NSComboBox", "NSTextField", "NSControl"}},
      {objc::Value(ns::Button::make()), {"NSButton", "NSControl", "NSView"}},
      {objc::Value(ns::PopUpButton::make()), {"NSPopUpButton", "NSButton", "NSControl"}},
      {objc::Value(ns::TextView::make()), {"NSTextView", "NSText", "NSView", "NSResponder"}},
      {objc::Value(ns::Slider::make()), {"NSSlider", "NSControl"}},
      {objc::Value(ns::DatePicker::make()), {"NSDatePicker", "NSControl"}},
      {objc::Value(ns::ColorWell::make()), {"NSColorWell", "NSControl"}},
      {objc::Value(ns::ImageView::make()), {"NSImageView", "NSControl"}},
      {objc::Value(ns::TextFieldCell::make()), {"NSTextFieldCell", "NSActionCell", "NSCell", "NSObject"}},
      {objc::Value(ns::SecureTextFieldCell::make()), {"NSSecureTextFieldCell", "NSTextFieldCell", "NSActionCell"}},
      {objc::Value(ns::ButtonCell::make()), {"NSButtonCell", "NSActionCell", "NSCell"}},
      {objc::Value(ns::PopUpButtonCell::make()), {"NSPopUpButtonCell", "NSButtonCell", "NSCell"}},
  };
  for (const auto& c : cases) {
    // The first name must match the class exactly; a kind-of test alone would also pass for a
    // subclass.
    EXPECT_EQ(objc::classOf(c.object)->name(), c.lineage.front());
    for (const char* ancestor : c.lineage)
      EXPECT_TRUE(objc::isKindOfClass(c.object, *objc::getClass(ancestor))) << c.lineage.front() << " is a " << ancestor;
  }
  // And not the other way: no control is a text field unless it is one; a text view is no control.
  const struct {
    objc::Value object;
    const char* notA;
  } negatives[] = {
      {objc::Value(ns::TextView::make()), "NSControl"},  {objc::Value(ns::Button::make()), "NSTextField"},
      {objc::Value(ns::TextField::make()), "NSComboBox"}, {objc::Value(ns::Button::make()), "NSPopUpButton"},
      {objc::Value(ns::Control::make()), "NSButton"},     {objc::Value(ns::ButtonCell::make()), "NSTextFieldCell"},
      {objc::Value(ns::TextField::make()), "NSSecureTextField"},
  };
  for (const auto& n : negatives)
    EXPECT_FALSE(objc::isKindOfClass(n.object, *objc::getClass(n.notA))) << objc::classOf(n.object)->name() << " " << n.notA;
  // A control must also create the cell class that belongs to it, not just any cell.
  EXPECT_EQ(objc::classOf(objc::Value(ns::TextField::make()->cell()))->name(), "NSTextFieldCell");
  EXPECT_EQ(objc::classOf(objc::Value(ns::SecureTextField::make()->cell()))->name(), "NSSecureTextFieldCell");
}

TEST(ControlTests, SliderAndDatePickerKeepTheirValuesInBounds) {
  const auto slider = ns::Slider::make();
  EXPECT_EQ(slider->minValue(), 0);
  EXPECT_EQ(slider->maxValue(), 1);
  // The value is set after both bounds, so it is judged against the finished range: with 10 to 20,
  // setting 5 shows 10 and setting 25 shows 20.
  const struct {
    double min, max, set, shown;
  } sliders[] = {{0, 1, 0.25, 0.25}, {0, 1, 1.5, 1}, {0, 1, -2, 0}, {10, 20, 12.125, 12.125}, {10, 20, 5, 10}, {10, 20, 25, 20}};
  for (const auto& c : sliders) {
    slider->setMinValue(c.min);
    slider->setMaxValue(c.max);
    objc::send(objc::Value(slider), "setDoubleValue:", c.set);
    EXPECT_EQ(objc::send<double>(objc::Value(slider), "doubleValue"), c.shown) << c.set;
  }
  // The bounds are still 10 and 20 from the last row, which is where the expected 10 comes from.
  slider->setDoubleValue(std::nan(""));
  EXPECT_EQ(slider->doubleValue(), 10) << "not a number is the minimum";
  slider->setDoubleValue(18);
  // 18 was valid up to 20; lowering the maximum to 15 must pull it down without another call to
  // setDoubleValue.
  slider->setMaxValue(15);
  EXPECT_EQ(slider->doubleValue(), 15) << "narrowing the bounds moves the value";

  const auto picker = ns::DatePicker::make();
  const ns::Date early(100), middle(200), late(300);
  // An absent bound does not limit the date. The last row also clears the maximum left by the row
  // before, and its early date, 100, still rises to the minimum of 200.
  const struct {
    std::optional<ns::Date> min, max;
    ns::Date set, shown;
  } dates[] = {{std::nullopt, std::nullopt, late, late}, {early, late, middle, middle}, {middle, late, early, middle},
               {early, middle, late, middle},             {middle, std::nullopt, early, middle}};
  for (const auto& c : dates) {
    picker->setMinDate(c.min);
    picker->setMaxDate(c.max);
    objc::send(objc::Value(picker), "setDateValue:", c.set);
    EXPECT_EQ(objc::send<ns::Date>(objc::Value(picker), "dateValue"), c.shown);
  }

  const auto well = ns::ColorWell::make();
  EXPECT_EQ(well->color(), ns::Color::white());
  objc::send(objc::Value(well), "setColor:", ns::Color::red());
  EXPECT_EQ(objc::send<objc::Ref<ns::Color>>(objc::Value(well), "color"), ns::Color::red());
  const auto image = ns::Image::make({3, 3});
  EXPECT_EQ(objc::send<objc::Ref<ns::ImageView>>(objc::getClass("NSImageView"), "imageViewWithImage:", image)->image(), image);
}

// Counts the key presses that reach it along the responder chain.
class KeyCatcher final : public ns::View {
 public:
  using View::View;
  // Records the characters and does not pass the event on, so its climb ends here.
  void keyDown(const objc::Ref<ns::Event>& event) override { keys += event->characters(); }
  std::string keys;
};

TEST(ControlTests, UnhandledEventsTravelUpTheResponderChain) {
  const auto window = ns::Window::make({0, 0, 200, 200});
  // Built directly, because the make inherited from View would create a plain View without the
  // override.
  const auto catcher = std::make_shared<KeyCatcher>(ns::Rect{0, 0, 100, 100});
  const auto field = ns::Control::make({0, 0, 50, 20});
  window->contentView()->addSubview(catcher);
  catcher->addSubview(field);
  // Needs a control that is enabled and does not refuse focus, as a new one is; the rest of the
  // test depends on it, hence the assertion.
  ASSERT_TRUE(window->makeFirstResponder(field));
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::keyDown;
  fields.characters = "x";
  // The field has no key handling of its own, so the event should reach its superview, the
  // catcher.
  objc::send(objc::Value(window->firstResponder()), "keyDown:", ns::Event::make(fields));
  EXPECT_EQ(catcher->keys, "x");
  field->setEnabled(false);
  EXPECT_FALSE(field->acceptsFirstResponder());
  // The application object is shared across tests, so it is reset before another one uses it.
  ns::Application::shared()->reset();
}

}  // namespace
