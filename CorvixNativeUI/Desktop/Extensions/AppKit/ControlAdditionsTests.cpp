/*
 * Checks the key equivalents of buttons and the storing and restoring of a text field's selection,
 * partly by selector and partly by function. The selection tests share one field in a window:
 * edit() starts editing, the test selects and stores a range, changes the selection or the text,
 * and restores.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ButtonAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/TextFieldAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Range;

class ControlAdditionsTests : public ::testing::Test {
 protected:
  ControlAdditionsTests() {
    window_->contentView()->addSubview(field_);
    field_->setStringValue("hello world");
  }
  ~ControlAdditionsTests() override { ns::Application::shared()->reset(); }
  // Making the field first responder is what gives it an editor; without it currentEditor has
  // nothing to answer.
  objc::Ref<ns::Text> edit() {
    EXPECT_TRUE(window_->makeFirstResponder(field_));
    return field_->currentEditor();
  }

  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 300, 200});
  objc::Ref<ns::TextField> field_ = ns::TextField::make({10, 10, 200, 22});
};

TEST_F(ControlAdditionsTests, EscapeAndReturnKeepTheModifierMask) {
  const auto button = ns::Button::make({0, 0, 80, 24});
  // A mask set beforehand shows that neither call overwrites it.
  button->setKeyEquivalentModifierMask(1 << 20);
  objc::send(objc::Value(button), "vx_setEscapeAsKeyEquivalent");
  EXPECT_EQ(button->keyEquivalent(), "\x1b");
  EXPECT_EQ(button->keyEquivalentModifierMask(), 1u << 20);
  objc::send(objc::Value(button), "vx_setReturnAsKeyEquivalent");
  EXPECT_EQ(button->keyEquivalent(), "\r");
  EXPECT_EQ(button->keyEquivalentModifierMask(), 1u << 20);
}

TEST_F(ControlAdditionsTests, AStoredSelectionComesBackAndCanComeBackTwice) {
  const auto editor = edit();
  editor->setSelectedRange({6, 5});
  objc::send(objc::Value(field_), "vx_storeSelectedRange");
  // The second round proves that restoring does not use up the stored range.
  for (int time = 0; time < 2; ++time) {
    editor->setSelectedRange({0, 0});
    objc::send(objc::Value(field_), "vx_restoreSelectedRange");
    EXPECT_EQ(editor->selectedRange(), (Range{6, 5})) << time;
  }
  objc::send(objc::Value(field_), "vx_restoreSelectedRangeFallbackTo:", Range{1, 1});
  EXPECT_EQ(editor->selectedRange(), (Range{6, 5})) << "a stored range outranks the fallback";
}

TEST_F(ControlAdditionsTests, StoringWithoutAnEditorForgetsAndTheFallbackApplies) {
  auto editor = edit();
  editor->setSelectedRange({2, 3});
  vx_storeSelectedRange(*field_);
  // Ends editing, so the next store finds no editor and erases the {2, 3} kept before.
  window_->makeFirstResponder(nullptr);
  vx_storeSelectedRange(*field_);
  EXPECT_EQ(vx_storedSelectedRange(*field_), std::nullopt);
  vx_restoreSelectedRange(*field_, Range{4, 1});  // not being edited: nothing
  editor = edit();
  vx_restoreSelectedRange(*field_);
  // With nothing stored and no fallback given, this is the selection editing left; comparing it
  // below shows that {4, 1} really came from the fallback.
  const auto before = editor->selectedRange();
  vx_restoreSelectedRange(*field_, Range{4, 1});
  EXPECT_EQ(editor->selectedRange(), (Range{4, 1}));
  EXPECT_NE(before, (Range{4, 1}));
}

TEST_F(ControlAdditionsTests, ARangeThatNoLongerFitsTheTextIsCutToIt) {
  const auto editor = edit();
  editor->setSelectedRange({0, 11});
  vx_storeSelectedRange(*field_);
  // The stored {0, 11} covered all of "hello world". Here h and é take one unit each and the emoji
  // two, so only {0, 4} is left.
  editor->setString("h\u00e9\U0001F600");  // four UTF-16 units
  vx_restoreSelectedRange(*field_);
  EXPECT_EQ(editor->selectedRange(), (Range{0, 4}));

  // Storing without an editor clears the stored range, which would otherwise outrank the fallbacks
  // below.
  window_->makeFirstResponder(nullptr);
  vx_storeSelectedRange(*field_);
  const auto again = edit();
  again->setString("ab");
  const struct {
    Range fallback;
    // The text "ab" has two units. {1, 5} keeps its start and has one unit left; {9, 1} starts
    // past the end, so it moves to 2 with length 0; {0, 2} fits unchanged.
    Range applied;
  } cases[] = {{{1, 5}, {1, 1}}, {{9, 1}, {2, 0}}, {{0, 2}, {0, 2}}};
  for (const auto& c : cases) {
    vx_restoreSelectedRange(*field_, c.fallback);
    EXPECT_EQ(again->selectedRange(), c.applied) << c.fallback.location << "," << c.fallback.length;
  }
}

TEST_F(ControlAdditionsTests, AFieldThatIsNotSelectableIsLeftAlone) {
  const auto editor = edit();
  editor->setSelectedRange({1, 2});
  vx_storeSelectedRange(*field_);
  editor->setSelectedRange({0, 0});
  field_->setSelectable(false);
  // Neither the stored {1, 2} nor the fallback {3, 1} may be applied here, so the selection stays
  // at {0, 0}.
  vx_restoreSelectedRange(*field_, Range{3, 1});
  EXPECT_EQ(editor->selectedRange(), (Range{0, 0}));
}

}  // namespace
