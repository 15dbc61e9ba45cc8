/*
 * Drives the token UI manager, the handlers and their pickers against windows and text controls,
 * with UserDriver supplying keys, menu choices and clock time. The first fixture puts a recording
 * foreign picker under a handler and calls the delegate method itself, which tests targeting and
 * insertion without any picker on screen. The second lets the manager build menu and popover
 * pickers from a token tree and picks through them. The usual flow is the same in both: show for a
 * target, move the focus away, pick, then compare the text.
 */
#include "CorvixNativeUI/ReplacementTokens/Implementations/VXReplacementTokenUIManagerImplementation.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerKind.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Exception.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Menu/VXReplacementTokensMenuController.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensPopoverController.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ForeignReplacementTokens.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// A picker of the managed program: it records where it was shown and who its delegate is (held
// weakly, as a picker holds it).
struct Picker {
  // Plain pointers kept just to compare identities. An entry dangles once its handler is gone, so
  // it must be compared before that and never dereferenced.
  std::vector<const objc::Object*> delegates;
  int shown = 0;
  // The callback captures this, so a Picker must stay where it was constructed; a copy or a move
  // would leave the callback writing to the old one.
  Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReplacementTokenPicker"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        if (selector == objc::Selector("setDelegate:")) delegates.push_back(args[0].isNil() ? nullptr : args[0].object()->get());
        if (selector == objc::Selector("showRelativeToView:")) ++shown;
        if (selector == objc::Selector("tokens")) return objc::Value(objc::Array{});
        return objc::Value();
      });
  Ref<VXReplacementTokenPicker> picker() { return object->adapter<VXReplacementTokenPicker>(); }
};

// The static list keeps each foreign token alive for the rest of the process, whatever happens to
// the adapter returned here. Without a text, the token answers nil to "token", which is how a test
// offers a token that has nothing to insert.
Ref<VXReplacementToken> token(std::optional<std::string> text) {
  static std::vector<Ref<objc::ForeignObject>> kept;
  kept.push_back(objc::ForeignObject::make({"VXReplacementToken"}, [text](objc::Selector selector, std::span<const objc::Value>) {
    if (selector == objc::Selector("token") && text) return objc::Value(*text);
    return objc::Value();
  }));
  return kept.back()->adapter<VXReplacementToken>();
}

class VXReplacementTokenPickerHandlerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    window_->contentView()->addSubview(field_);
    window_->contentView()->addSubview(anchor_);
  }
  // Plays the picker's part by telling the handler of a choice directly, so no event or clock step
  // lies between the choice and the insertion.
  void choose(const std::optional<std::string>& text) {
    handler_->replacementTokenPickerDidSelectToken(picker_.picker(), token(text));
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  Ref<ns::TextField> field_ = ns::TextField::makeWithString("abcdef");
  Ref<ns::Button> anchor_ = ns::Button::make({10, 10, 40, 20});
  // Declared before handler_, whose initialiser uses it. Members are destroyed in reverse order,
  // so the picker is also still there when the handler, on its release, clears the picker's
  // delegate.
  Picker picker_;
  Ref<VXReplacementTokenPickerHandler> handler_ =
      VXReplacementTokenUIManagerImplementation::shared()->createTokenPickerHandlerWithPicker(picker_.picker());
};

TEST_F(VXReplacementTokenPickerHandlerTests, TheTokenReplacesTheSelectionRememberedBeforeThePickerTookTheFocus) {
  window_->makeFirstResponder(field_);
  field_->currentEditor()->setSelectedRange({2, 2});
  handler_->showForTargetTextField(field_, anchor_);
  EXPECT_EQ(picker_.shown, 1);
  // Making the window its own first responder ends the field's editing, as a picker taking the
  // focus would. The selection in the old editor is then gone, so the insertion depends on the
  // range stored when the picker was shown.
  window_->makeFirstResponder(window_);
  choose("X");
  // The stored range {2, 2} covers "cd", which "X" replaces.
  EXPECT_EQ(field_->currentEditor()->string(), "abXef");
  EXPECT_EQ(handler_->targetView(), field_);
}

TEST_F(VXReplacementTokenPickerHandlerTests, AFieldNotBeingEditedGetsTheTokenAtTheEnd) {
  // The second text ends in an emoji that is two UTF-16 units but four UTF-8 bytes. Its end lies
  // at 4, so an offset counted in bytes (6) or in characters (3) would miss it.
  for (const std::string text : {"abcdef", "ab\U0001F600"}) {
    SCOPED_TRACE(text);
    field_->setStringValue(text);
    window_->makeFirstResponder(window_);
    handler_->showForTargetTextField(field_, anchor_);
    choose("X");
    // The field was not being edited when the picker was shown, so an editor here shows that the
    // insertion itself gave the field the focus.
    const auto editor = field_->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->string(), text + "X");
  }
}

TEST_F(VXReplacementTokenPickerHandlerTests, AWindowTargetsTheFieldItsFieldEditorEditsOrItsTextView) {
  window_->makeFirstResponder(field_);
  // While a field is edited, the window's first responder is its shared field editor. The handler
  // has to find the field behind it, since the editor goes on to serve other fields.
  handler_->showForTargetWindow(window_, anchor_);
  EXPECT_EQ(handler_->targetView(), field_);

  const auto textView = ns::TextView::make({0, 100, 200, 100});
  window_->contentView()->addSubview(textView);
  textView->setString("hello world");
  window_->makeFirstResponder(textView);
  // {6, 5} selects "world", so the pick leaves "hello X". The target stays set after the pick,
  // ready for another one.
  textView->setSelectedRange({6, 5});
  handler_->showForTargetWindow(window_, anchor_);
  EXPECT_EQ(handler_->targetView(), textView);
  choose("X");
  EXPECT_EQ(textView->string(), "hello X");
  EXPECT_EQ(handler_->targetView(), textView);
}

TEST_F(VXReplacementTokenPickerHandlerTests, NoTextTargetBeepsOnceAndInsertsNothing) {
  // Beeps are counted for the whole process, so the checks compare with this starting value
  // instead of with zero.
  const auto beeps = ns::beepCount();
  window_->makeFirstResponder(window_);
  handler_->showForTargetWindow(window_, anchor_);
  // The picker is shown even though the window has no text target; the beep comes when a token is
  // chosen.
  EXPECT_EQ(picker_.shown, 1);
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 1);

  auto gone = ns::TextView::make();
  handler_->showForTargetTextView(gone, anchor_);
  // Drops the test's reference between showing and choosing. The beep that follows shows that the
  // handler does not keep its target alive.
  gone.reset();
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 2);

  // A button is a view but takes no text, so setting it as the target is accepted and the choice
  // beeps.
  handler_->setTargetView(anchor_);
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 3);
  // A token without text inserts nothing and does not beep.
  handler_->showForTargetTextField(field_, anchor_);
  choose(std::nullopt);
  EXPECT_EQ(field_->stringValue(), "abcdef");
  EXPECT_EQ(ns::beepCount(), beeps + 3);
}

// Making the handler sets it as the delegate, and releasing it sends a second "setDelegate:" with
// nil, so the picker is not left with a delegate that no longer exists.
TEST_F(VXReplacementTokenPickerHandlerTests, TheHandlerIsItsPickersDelegateUntilItIsReleased) {
  ASSERT_EQ(picker_.delegates.size(), 1u);
  EXPECT_EQ(picker_.delegates[0], handler_.get());
  handler_.reset();
  ASSERT_EQ(picker_.delegates.size(), 2u);
  EXPECT_EQ(picker_.delegates[1], nullptr);
}

TEST_F(VXReplacementTokenPickerHandlerTests, BadInputRaises) {
  EXPECT_THROW(VXReplacementTokenPickerHandler::make(nullptr, VXReplacementTokenUIManagerImplementation::shared()),
               ns::Exception);
  EXPECT_THROW(VXReplacementTokenPickerHandler::make(picker_.picker(), nullptr), ns::Exception);
  EXPECT_THROW(handler_->showForTargetTextField(nullptr, anchor_), ns::Exception);
  // The nil field raises before the picker is asked to show itself, so nothing appears on screen
  // for a failed call.
  EXPECT_EQ(picker_.shown, 0);
  // Creating a handler through the runtime's "new" bypasses make and so gives it neither picker
  // nor manager; this ends the process instead of raising an exception.
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXReplacementTokenPickerHandler")), "new"),
               "init\\(\\) has not been implemented");
}

TEST(VXReplacementTokenPickerKindTests, OnlyMenuAndPopoverConvert) {
  EXPECT_EQ(vx_replacementTokenPickerKind(0), VXReplacementTokenPickerKind::menu);
  EXPECT_EQ(vx_replacementTokenPickerKind(1), VXReplacementTokenPickerKind::popover);
  EXPECT_EQ(vx_replacementTokenPickerKind(2), std::nullopt);
  EXPECT_EQ(vx_replacementTokenPickerKind(-1), std::nullopt);
  // A manager of its own, because changing the default kind on the shared one would carry over
  // into other tests.
  const auto manager = VXReplacementTokenUIManagerImplementation::make();
  EXPECT_EQ(manager->defaultTokenPickerKind(), 1);
  manager->setDefaultTokenPickerKind(0);
  EXPECT_THROW(manager->setDefaultTokenPickerKind(2), ns::Exception);
  // Still 0, set just before: the refused 2 neither took effect nor brought back the initial 1.
  EXPECT_EQ(manager->defaultTokenPickerKind(), 0);
}

// The managed program's picker delegate, counting what it hears.
struct CountingPickerDelegate {
  int heard = 0;
  // As in Picker, the callback captures this, so the struct must not be copied or moved while the
  // object is in use.
  Ref<objc::ForeignObject> object = objc::ForeignObject::make({"VXReplacementTokenPickerDelegate"},
                                                              [this](objc::Selector, std::span<const objc::Value>) {
                                                                ++heard;
                                                                return objc::Value();
                                                              });
  Ref<VXReplacementTokenPickerDelegate> delegate() { return object->adapter<VXReplacementTokenPickerDelegate>(); }
};

class VXReplacementTokenUIManagerPickerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    window_->contentView()->addSubview(field_);
    window_->contentView()->addSubview(anchor_);
    driver_.advanceClock(0);
  }
  // Presses Return in the shown popover, which picks the token selected first.
  void pressReturnInPopover(const Ref<VXReplacementTokenPickerHandler>& handler) {
    // The handler exposes its picker by protocol, so the cast is needed to reach the popover's
    // window. A failing assertion here ends just this helper, and the calling test carries on.
    const auto popover = std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(handler->picker());
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->popover()->isShown());
    driver_.typeKey(popover->popover()->contentWindow(), "\r", 36);
  }
  // The same, letting the flash run out: one advance per step, as a single 0.2 s advance can fall
  // short of two 0.1 s delays in floating point.
  void pickInPopover(const Ref<VXReplacementTokenPickerHandler>& handler) {
    pressReturnInPopover(handler);
    driver_.advanceClock(0.1);
    driver_.advanceClock(0.1);
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  Ref<ns::TextField> field_ = ns::TextField::makeWithString("abcdef");
  Ref<ns::Button> anchor_ = ns::Button::make({10, 10, 40, 20});
  // Made anew for each test, so a default kind set by one does not reach the next.
  Ref<VXReplacementTokenUIManagerImplementation> manager_ = VXReplacementTokenUIManagerImplementation::make();
  // A tree of one token, with different texts for its two roles: "Password" is the title chosen in
  // a menu and "{PASSWORD}" is what gets inserted.
  objc::Array tokens_ = {ForeignReplacementTokens::token("Password", "{PASSWORD}")};
};

TEST_F(VXReplacementTokenUIManagerPickerTests, PopoversByDefaultAndMenusForKindZero) {
  CountingPickerDelegate delegate;
  EXPECT_TRUE(std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(
      manager_->createDefaultTokenPickerWithTokens(tokens_, delegate.delegate())));
  EXPECT_TRUE(std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(
      manager_->createDefaultTokenPickerHandlerWithTokens(tokens_)->picker()));
  const auto menu = manager_->createMenuTokenPickerWithTokens(tokens_, delegate.delegate());
  EXPECT_TRUE(std::dynamic_pointer_cast<VXReplacementTokensMenuController>(menu));
  // delegate() is called again for the comparison, so this also needs the foreign object to give
  // an equal adapter each time.
  EXPECT_EQ(menu->delegate(), delegate.delegate());
  manager_->setDefaultTokenPickerKind(0);
  EXPECT_TRUE(std::dynamic_pointer_cast<VXReplacementTokensMenuController>(
      manager_->createDefaultTokenPickerWithTokens(tokens_, nullptr)));
  const auto handler = manager_->createDefaultTokenPickerHandlerWithTokens(tokens_);
  EXPECT_TRUE(std::dynamic_pointer_cast<VXReplacementTokensMenuController>(handler->picker()));
  // Compared as delegate pointers, because the delegate base may lie at another address within the
  // handler than the handler itself.
  EXPECT_EQ(handler->picker()->delegate().get(), static_cast<VXReplacementTokenPickerDelegate*>(handler.get()));
  const objc::Value viaBridge = objc::send(objc::Value(manager_), "createPopoverTokenPickerWithTokens:delegate:", objc::Value(),
                                           delegate.object);
  // Nil tokens sent through the runtime are taken as an empty tree and not refused.
  EXPECT_TRUE(objc::from<Ref<VXReplacementTokensPopoverController>>(viaBridge)->tokens().empty());
}

TEST_F(VXReplacementTokenUIManagerPickerTests, AnEmptyTreeGivesAHandlerOfferingNothing) {
  const auto handler = manager_->createDefaultTokenPickerHandlerWithTokens(objc::Array{});
  handler->showForTargetTextField(field_, anchor_);
  const auto popover = std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(handler->picker());
  ASSERT_TRUE(popover);
  EXPECT_TRUE(popover->popover()->isShown());
  EXPECT_EQ(popover->viewController()->outlineView()->numberOfRows(), 0);
  pressReturnInPopover(handler);
  // One second is well beyond the 0.2 s flash, so a pick started by Return would have reached the
  // field by now. With no row to select, the text stays as it was.
  driver_.advanceClock(1);
  EXPECT_EQ(field_->stringValue(), "abcdef");
}

TEST_F(VXReplacementTokenUIManagerPickerTests, APopoverPickReplacesTheRememberedSelectionAfterTheFlash) {
  const auto handler = manager_->createDefaultTokenPickerHandlerWithTokens(tokens_);
  window_->makeFirstResponder(field_);
  field_->currentEditor()->setSelectedRange({2, 2});
  handler->showForTargetTextField(field_, anchor_);
  window_->makeFirstResponder(window_);
  pressReturnInPopover(handler);
  driver_.advanceClock(0.1);
  // The flash takes two steps of 0.1 s. After the first, the field must still hold its old text;
  // the insertion comes with the second.
  EXPECT_EQ(field_->stringValue(), "abcdef");
  driver_.advanceClock(0.1);
  ASSERT_TRUE(field_->currentEditor());
  EXPECT_EQ(field_->currentEditor()->string(), "ab{PASSWORD}ef");

  // A stored range past the text now there lands at its end.
  window_->makeFirstResponder(field_);
  // The field holds 14 units by now, so {4, 6} is valid when stored. The text then shrinks to
  // "xy", whose end is 2, and the start at 4 has to be pulled back there instead of failing.
  field_->currentEditor()->setSelectedRange({4, 6});
  handler->showForTargetTextField(field_, anchor_);
  window_->makeFirstResponder(window_);
  field_->setStringValue("xy");
  pickInPopover(handler);
  ASSERT_TRUE(field_->currentEditor());
  EXPECT_EQ(field_->currentEditor()->string(), "xy{PASSWORD}");

  const auto textView = ns::TextView::make({0, 100, 200, 100});
  window_->contentView()->addSubview(textView);
  textView->setString("hello world");
  // A text view keeps its own selection, so there is nothing to store or restore: "world" at {6,
  // 5} is still selected when the token arrives.
  textView->setSelectedRange({6, 5});
  handler->showForTargetTextView(textView, anchor_);
  pickInPopover(handler);
  EXPECT_EQ(textView->string(), "hello {PASSWORD}");
}

TEST_F(VXReplacementTokenUIManagerPickerTests, AMenuPickDoesTheSame) {
  manager_->setDefaultTokenPickerKind(0);
  const auto handler = manager_->createDefaultTokenPickerHandlerWithTokens(tokens_);
  window_->makeFirstResponder(field_);
  field_->currentEditor()->setSelectedRange({2, 2});
  // Set before showing, because the choice is made while the menu is open, within
  // showForTargetTextField. The result is therefore checked straight after that call, with no
  // clock step.
  driver_.whenMenuOpens([](const Ref<ns::Menu>& open) { UserDriver::chooseMenuItem(open, "Password"); });
  handler->showForTargetTextField(field_, anchor_);
  ASSERT_TRUE(field_->currentEditor());
  EXPECT_EQ(field_->currentEditor()->string(), "ab{PASSWORD}ef");
}

TEST_F(VXReplacementTokenUIManagerPickerTests, RefusedTreesMakeNothing) {
  objc::Value deep = ForeignReplacementTokens::token("Leaf", "{LEAF}");
  // Wraps the leaf in as many groups as the limit allows levels, which makes the tree one level
  // deeper than the limit when the leaf is counted.
  for (std::size_t level = 0; level < vx_replacementTokenTreeDepthLimit; ++level)
    deep = ForeignReplacementTokens::group("Level", {deep});
  // Three kinds of refusal: a group that contains itself, a tree that is too deep, and a list in
  // which a plain string stands beside a valid token. The last shows that one bad element refuses
  // the whole tree.
  for (const objc::Value& tree : {objc::Value(objc::Array{ForeignReplacementTokens::cycle()}), objc::Value(objc::Array{deep}),
                                  objc::Value(objc::Array{tokens_[0], "{USER}"})}) {
    for (const char* selector : {"createMenuTokenPickerWithTokens:delegate:", "createPopoverTokenPickerWithTokens:delegate:"})
      EXPECT_THROW(objc::send(objc::Value(manager_), selector, tree, objc::Value()), ns::Exception) << selector;
    // The handler path goes through the same pickers, so the refusal must come out of it as well
    // and leave no handler behind.
    EXPECT_THROW(manager_->createDefaultTokenPickerHandlerWithTokens(tree), ns::Exception);
  }
}

}  // namespace
