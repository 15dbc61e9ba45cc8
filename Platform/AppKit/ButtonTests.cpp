/*
 * Tests buttons and their cells, mostly through runtime messages, so that selector lookup and
 * value conversion are covered along with the C++ members. Clicks are checked by the resulting
 * state and by a target that counts actions. Drawing is checked with a cell subclass that records
 * the steps sent to it. One test changes the cell class held by the button class, which is shared
 * state, and has to leave the default behind.
 */
#include "Platform/AppKit/Button.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

using ControlState::mixed;
using ControlState::off;
using ControlState::on;

// Counts the actions it receives.
class ActionCounter final : public objc::Object {
 public:
  // Defined below the registration it reads, whose lambda in turn needs this class to be complete.
  const objc::Class& objcClass() const override;
  int clicks = 0;
};

const objc::ClassRegistration actionCounter{{
    .name = "TestButtonActionCounter",
    .instanceMethods = {{"clicked:", [](ActionCounter& c, const objc::Value&) { ++c.clicks; }}},
}};

const objc::Class& ActionCounter::objcClass() const { return actionCounter.cls(); }

TEST(ButtonTests, AClickMovesTheStateAsTheTypeDoes) {
  // Each row is one click: the type, whether mixed is allowed, the state before and the state
  // expected after.
  const struct {
    ButtonType type;
    bool allowsMixed;
    std::int64_t from;
    std::int64_t to;
  } cases[] = {
      {ButtonType::momentaryPushIn, false, off, off}, {ButtonType::momentaryLight, false, on, on},
      {ButtonType::momentaryChange, true, mixed, mixed}, {ButtonType::accelerator, false, off, off},
      {ButtonType::switchButton, false, off, on},      {ButtonType::switchButton, false, on, off},
      {ButtonType::switchButton, true, on, off},       {ButtonType::switchButton, true, off, mixed},
      {ButtonType::switchButton, true, mixed, on},     {ButtonType::pushOnPushOff, false, on, off},
      {ButtonType::toggle, false, off, on},            {ButtonType::onOff, true, off, mixed},
      {ButtonType::radio, false, off, on},             {ButtonType::radio, false, on, on},
  };
  const auto counter = std::make_shared<ActionCounter>();
  for (const auto& c : cases) {
    const auto button = Button::make();
    // Sent as a raw integer, the form in which a type arrives from the runtime, not as the enum.
    objc::send(objc::Value(button), "setButtonType:", static_cast<std::int64_t>(c.type));
    button->setAllowsMixedState(c.allowsMixed);
    button->setState(c.from);
    button->setTarget(counter);
    button->setAction("clicked:");
    objc::send(objc::Value(button), "performClick:", objc::Value());
    EXPECT_EQ(button->state(), c.to) << "type " << static_cast<int>(c.type) << " from " << c.from;
  }
  // Every row must send its action, including those where the click leaves the state alone, such
  // as the momentary types.
  EXPECT_EQ(counter->clicks, static_cast<int>(std::size(cases)));

  // A disabled button must ignore the click entirely: the state stays off and the counter keeps
  // its earlier total.
  const auto disabled = Button::makeWithTitle("No", counter, "clicked:", ButtonType::switchButton);
  disabled->setEnabled(false);
  disabled->performClick();
  EXPECT_EQ(disabled->state(), off);
  EXPECT_EQ(counter->clicks, static_cast<int>(std::size(cases)));
  // 10 is one past the last type, multiLevelAccelerator, which is 9.
  EXPECT_THROW(objc::send(objc::Value(disabled), "setButtonType:", 10), Exception);
}

TEST(ButtonTests, TitleImageAndKeyEquivalentAreData) {
  // The target is nil here; only the title, type and action of the new checkbox are looked at.
  const auto check = objc::send<objc::Ref<Button>>(objc::getClass("NSButton"), "checkboxWithTitle:target:action:",
                                                   "Remember", objc::Value(), "toggle:");
  EXPECT_EQ(check->title(), "Remember");
  EXPECT_EQ(check->buttonCell()->buttonType(), ButtonType::switchButton);
  EXPECT_EQ(*check->action(), "toggle:");
  const auto image = Image::make({16, 16});
  objc::send(objc::Value(check), "setImage:", image);
  EXPECT_EQ(check->image(), image);
  check->setKeyEquivalentModifierMask(ModifierFlag::command);
  objc::send(objc::Value(check), "setKeyEquivalent:", "\x1b");
  // Set and read back by message, so the string is converted in both directions.
  EXPECT_EQ(objc::send<std::string>(objc::Value(check), "keyEquivalent"), "\x1b");
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(check), "keyEquivalentModifierMask"), ModifierFlag::command);
  EXPECT_EQ(objc::send<std::string>(objc::Value(check->cell()), "title"), "Remember") << "the title lives in the cell";
  // A nil argument must reach each of these setters as empty text, without throwing.
  for (const char* selector : {"setTitle:", "setKeyEquivalent:", "setStringValue:"})
    objc::send(objc::Value(check), selector, objc::Value());
  EXPECT_EQ(check->title(), "") << "nil text reads as empty";
  EXPECT_EQ(check->keyEquivalent(), "");
}

}  // namespace

// A button cell that notes the drawing steps the runtime sends it.
class StepNotingButtonCell final : public ButtonCell {
 public:
  OBJC_OBJECT
  std::vector<std::string> steps;
};

// The steps are replaced in the runtime's method table, not by C++ overrides, so they are recorded
// only if drawWithFrame really sends messages. A direct virtual call would leave the list empty.
OBJC_CLASS(StepNotingButtonCell, "TestStepNotingButtonCell", .alloc = objc::allocate<StepNotingButtonCell>,
           .superclass = "NSButtonCell",
           .instanceMethods = {
               {"drawBezelWithFrame:inView:",
                [](StepNotingButtonCell& c, Rect, const objc::Ref<View>&) { c.steps.push_back("bezel"); }},
               {"drawInteriorWithFrame:inView:",
                [](StepNotingButtonCell& c, Rect, const objc::Ref<View>&) { c.steps.push_back("interior"); }},
           });

namespace {

TEST(ButtonTests, DrawingSendsTheBezelThenTheInteriorThroughTheRuntime) {
  const auto cell = std::make_shared<StepNotingButtonCell>();
  // Neither a view nor a graphics context is needed, as the replaced steps draw nothing.
  cell->drawWithFrame({0, 0, 20, 20}, nullptr);
  EXPECT_EQ(cell->steps, (std::vector<std::string>{"bezel", "interior"}));
}

TEST(ButtonTests, AButtonMadeByTheRuntimeTakesItsClassesCellClass) {
  const objc::Value buttonClass(&Button::runtimeClass());
  EXPECT_EQ(objc::send(buttonClass, "cellClass").cls(), &ButtonCell::runtimeClass());
  // The setting belongs to the class and outlives this test's buttons, so the restoring step
  // further down also protects tests that run later.
  objc::send(buttonClass, "setCellClass:", objc::Value(&StepNotingButtonCell::runtimeClass()));
  const auto button = objc::send<objc::Ref<Button>>(buttonClass, "initWithFrame:", Rect{0, 0, 40, 20});
  ASSERT_TRUE(button);
  EXPECT_TRUE(std::dynamic_pointer_cast<StepNotingButtonCell>(button->cell()));
  // A class that is no button cell restores the default.
  objc::send(buttonClass, "setCellClass:", objc::Value(&Cell::runtimeClass()));
  EXPECT_EQ(objc::send(buttonClass, "cellClass").cls(), &ButtonCell::runtimeClass());
  const auto plain = objc::send<objc::Ref<Button>>(buttonClass, "initWithFrame:", Rect{0, 0, 40, 20});
  // Compares the class objects themselves, so a cell of a subclass would fail.
  EXPECT_EQ(&plain->cell()->objcClass(), &ButtonCell::runtimeClass());
}

TEST(ButtonTests, ACellCopyIsOfItsClassWithItsState) {
  const auto cell = ButtonCell::make();
  cell->setButtonType(ButtonType::toggle);
  cell->setTitle("Copy me");
  cell->setState(on);
  cell->setHighlighted(true);
  // Must follow setButtonType, which would overwrite it. Toggle sets this mask to contents, 1, so
  // finding changeGray, 4, in the copy shows that the mask was copied and not worked out again
  // from the type.
  cell->setShowsStateBy(CellStyleMask::changeGray);
  const auto copy = objc::send<objc::Ref<ButtonCell>>(cell, "copyWithZone:", objc::Value());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, cell);
  EXPECT_EQ(copy->title(), "Copy me");
  EXPECT_EQ(copy->state(), on);
  EXPECT_TRUE(copy->isHighlighted());
  EXPECT_EQ(copy->buttonType(), ButtonType::toggle);
  EXPECT_EQ(copy->showsStateBy(), CellStyleMask::changeGray);
  // Changing the copy must not reach the original's title.
  copy->setTitle("changed");
  EXPECT_EQ(cell->title(), "Copy me");
}

}  // namespace
}  // namespace ns
