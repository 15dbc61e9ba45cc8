/*
 * Drives the key-sequence editor the way its user and the managed program do: selectors go through
 * the Objective-C runtime, clicks and typing through a UserDriver. Foreign objects play the token
 * manager and the delegate, and the fixture hands both to each editor it makes. An editor loads
 * its view when that view is added to the window, and several tests depend on what was set before
 * or after that moment.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/ReplacementTokens/Implementations/VXReplacementTokenUIManagerImplementation.h"
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXAdHocKeySequenceWindowController.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensPopoverController.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ForeignReplacementTokens.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using C = VXKeySequenceViewController;
namespace T = ForeignReplacementTokens;

// The managed program's token manager: its UI manager is whatever the test puts there.
struct TokenManager {
  objc::Value uiManager;
  // The answer block captures this, so the struct has to stay where it was built. It reads
  // uiManager at each question, which lets a test swap the manager after the object exists.
  Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReplacementTokenManager"}, [this](objc::Selector selector, std::span<const objc::Value>) {
        return selector == objc::Selector("uiManager") ? uiManager : objc::Value();
      });
};

// The managed program's editor delegate: answers the tokens given, counting the questions.
struct EditorDelegate {
  // The default offer is two tokens, Tab first; the insertion tests rely on these names and on the
  // texts they insert.
  objc::Value tokens = objc::Array{T::token("Tab", "{TAB}"), T::token("Enter", "{ENTER}")};
  int asked = 0;
  Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXKeySequenceViewControllerDelegate"}, [this](objc::Selector, std::span<const objc::Value>) {
        ++asked;
        return tokens;
      });
};

class VXKeySequenceViewControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    // The default is a working UI manager; a test that needs another answer overwrites it before
    // making its editor.
    manager_.uiManager = objc::Value(uiManager_);
    driver_.advanceClock(0);
  }
  // Makes the editor by alloc and init selectors, as a managed caller would. The delegate goes in
  // before the view loads, because the tokens are asked for during loading and a delegate set
  // later is not consulted.
  Ref<C> editor(bool withDelegate = true, bool load = true) {
    const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("VXKeySequenceViewController")), "alloc"),
                                        "initWithResources:replacementTokenManager:", resources_, manager_.object);
    auto controller = objc::from<Ref<C>>(made);
    if (withDelegate) objc::send(made, "setDelegate:", delegate_.object);
    if (load) window_->contentView()->addSubview(controller->view());
    return controller;
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 500, 300});
  Ref<VXReplacementTokenUIManagerImplementation> uiManager_ = VXReplacementTokenUIManagerImplementation::make();
  TokenManager manager_;
  EditorDelegate delegate_;
  Ref<VXKeySequenceViewControllerResources> resources_ =
      VXKeySequenceViewControllerResources::make(ns::Image::make({32, 32}), "Keys to send", "Insert…");
};

TEST_F(VXKeySequenceViewControllerTests, TheSequenceShowsOnceLoadedAndReadsBackWhatWasTyped) {
  const auto controller = editor(true, false);
  objc::send(objc::Value(controller), "setKeySequence:", "{TAB}x");
  // Before loading there is no text to read, so the answer is empty although the sequence is kept;
  // loading then shows it.
  EXPECT_EQ(objc::send<std::string>(objc::Value(controller), "keySequence"), "");
  window_->contentView()->addSubview(controller->view());
  EXPECT_EQ(controller->keySequence(), "{TAB}x");
  EXPECT_EQ(controller->textFieldHeader()->stringValue(), "Keys to send");
  EXPECT_EQ(controller->buttonInsert()->title(), "Insert…");
  EXPECT_EQ(controller->imageViewHeader()->image(), resources_->headerImage());
  driver_.type(controller->textViewKeySequence(), "y");
  EXPECT_EQ(controller->keySequence(), "{TAB}xy");
  // A nil sequence clears the text instead of raising.
  objc::send(objc::Value(controller), "setKeySequence:", objc::Value());
  EXPECT_EQ(controller->keySequence(), "");
}

TEST_F(VXKeySequenceViewControllerTests, EnabledAndEditableSwitchTheTextAndTheInsertButton) {
  // One selector call and the state expected right after it: the text's editable and selectable
  // flags, its colour, and whether Insert is enabled.
  struct Step {
    const char* selector;
    bool value;
    bool editable;
    bool selectable;
    const char* colour;
    bool insert;
  };
  // The steps of a sequence build on each other. In the second, enabling and then forbidding edits
  // leaves text that can be selected but not changed, in the normal colour, with Insert off. In
  // the third, allowing edits on a disabled editor turns Insert on but keeps the disabled colour.
  const std::vector<std::vector<Step>> sequences = {
      {{"setIsEnabled:", false, false, false, "disabledControlTextColor", false},
       {"setIsEnabled:", true, true, true, "textColor", true}},
      {{"setIsEnabled:", true, true, true, "textColor", true}, {"setIsEditable:", false, false, true, "textColor", false}},
      // Editable text is selectable too, as on the platform.
      {{"setIsEnabled:", false, false, false, "disabledControlTextColor", false},
       {"setIsEditable:", true, true, true, "disabledControlTextColor", true}},
  };
  for (const auto& sequence : sequences) {
    // A fresh editor for each sequence keeps the flags of one from leaking into the next.
    const auto controller = editor();
    const auto text = controller->textViewKeySequence();
    for (const auto& step : sequence) {
      SCOPED_TRACE(std::string(step.selector) + (step.value ? " YES" : " NO"));
      objc::send(objc::Value(controller), step.selector, step.value);
      EXPECT_EQ(text->isEditable(), step.editable);
      EXPECT_EQ(text->isSelectable(), step.selectable);
      EXPECT_EQ(text->textColor(), ns::Color::system(step.colour));
      EXPECT_EQ(controller->buttonInsert()->isEnabled(), step.insert);
    }
    EXPECT_EQ(objc::send<bool>(objc::Value(controller), "isEnabled"), controller->isEnabled());
  }
  // Set before loading, the flags are only stored.
  const auto early = editor(true, false);
  early->setIsEnabled(false);
  early->setIsEditable(false);
  window_->contentView()->addSubview(early->view());
  EXPECT_FALSE(early->isEnabled());
  EXPECT_TRUE(early->textViewKeySequence()->isEditable());
  EXPECT_TRUE(early->buttonInsert()->isEnabled());
}

TEST_F(VXKeySequenceViewControllerTests, InsertOpensThePopoverBesideTheButtonAndThePickReplacesTheSelection) {
  const auto controller = editor();
  controller->setKeySequence("ab-cd");
  // The range is location and length, so {2, 1} selects the "-" in "ab-cd", and the pick turns it
  // into "ab{TAB}cd".
  controller->textViewKeySequence()->setSelectedRange({2, 1});
  driver_.click(controller->buttonInsert());
  const auto popover = std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(controller->tokenPickerHandler()->picker());
  ASSERT_TRUE(popover);
  EXPECT_TRUE(popover->popover()->isShown());
  EXPECT_EQ(popover->popover()->positioningView(), controller->buttonInsert());
  popover->viewController()->outlineViewDidPressReturn(*popover->viewController()->outlineView());
  // The pick reaches the text with a delay: nothing has changed after 0.1 seconds, and the token
  // is in place after 0.2.
  driver_.advanceClock(0.1);
  EXPECT_EQ(controller->keySequence(), "ab-cd");
  driver_.advanceClock(0.1);
  EXPECT_EQ(controller->keySequence(), "ab{TAB}cd");
  // Loading, opening the popover and picking together ask the delegate once.
  EXPECT_EQ(delegate_.asked, 1);
}

TEST_F(VXKeySequenceViewControllerTests, InsertWithTheMenuKindPopsAMenuAtTheButton) {
  uiManager_->setDefaultTokenPickerKind(0);
  const auto controller = editor();
  controller->setKeySequence("ab");
  // A zero length is a bare caret, here after "ab", so the token is added and nothing is replaced.
  controller->textViewKeySequence()->setSelectedRange({2, 0});
  Ref<ns::View> shownOn;
  // Installed before the click, because the click itself opens the menu. Unlike the popover's
  // pick, the choice is in the text without advancing the clock.
  driver_.whenMenuOpens([&](const Ref<ns::Menu>& open) {
    shownOn = open->trackedView();
    UserDriver::chooseMenuItem(open, "Enter");
  });
  driver_.click(controller->buttonInsert());
  EXPECT_EQ(shownOn, controller->buttonInsert());
  EXPECT_EQ(controller->keySequence(), "ab{ENTER}");
}

TEST_F(VXKeySequenceViewControllerTests, WhatTheDelegateAndTheManagerAnswerDecidesWhetherInsertWorks) {
  // What the delegate and manager answer, whether the editor then gets a token picker handler, and
  // how many tokens it offers. The count is checked only where a handler is expected.
  struct Case {
    const char* name;
    objc::Value tokens;
    bool realUIManager;
    bool handler;
    std::size_t offered;
  };
  objc::Value deep = T::token("Leaf", "{LEAF}");
  // Wraps the leaf in as many groups as the depth limit, which makes limit + 1 levels with the
  // leaf and so a tree that is refused.
  for (std::size_t level = 0; level < vx_replacementTokenTreeDepthLimit; ++level) deep = T::group("Level", {deep});
  // Two outcomes are told apart. Answers that are merely odd still give a handler, with the
  // unusable entries left out, so the array of one token and one string offers 1. A cycle, too
  // deep a tree or a wrong UI manager gives no handler.
  const std::vector<Case> cases = {
      {"an empty list", objc::Array{}, true, true, 0},
      {"not an array", objc::Value("tokens"), true, true, 0},
      {"a string among tokens", objc::Array{T::token("Tab", "{TAB}"), "{ENTER}"}, true, true, 1},
      {"a cycle", objc::Array{T::cycle()}, true, false, 0},
      {"too deep", objc::Array{deep}, true, false, 0},
      {"no UI manager", objc::Array{}, false, false, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Both answers are set before the editor is made, since loading reads them.
    delegate_.tokens = test.tokens;
    manager_.uiManager = test.realUIManager ? objc::Value(uiManager_) : objc::Value("not a manager");
    const auto controller = editor();
    ASSERT_EQ(controller->tokenPickerHandler() != nullptr, test.handler);
    if (test.handler) {
      EXPECT_EQ(controller->tokenPickerHandler()->picker()->tokens().size(), test.offered);
    }
    // The click must be harmless in every case: without a handler nothing opens, and with one
    // nothing has been picked, so the text stays empty.
    driver_.click(controller->buttonInsert());
    EXPECT_EQ(controller->keySequence(), "");
  }
  // A nil manager counts like an object of the wrong type.
  manager_.uiManager = objc::Value();
  EXPECT_FALSE(editor()->tokenPickerHandler());
}

TEST_F(VXKeySequenceViewControllerTests, WithoutADelegateAtLoadOrFromAnotherSenderInsertDoesNothing) {
  const auto controller = editor(false);
  // This delegate arrives after loading, so it is never asked and the editor stays without a
  // handler.
  controller->setDelegate(delegate_.object->adapter<VXKeySequenceViewControllerDelegate>());
  driver_.click(controller->buttonInsert());
  EXPECT_EQ(delegate_.asked, 0);
  EXPECT_FALSE(controller->tokenPickerHandler());
  const auto withDelegate = editor();
  // The action works only for the Insert button itself as sender; a string or nil leaves the
  // popover closed.
  withDelegate->buttonInsertAction(objc::Value("Insert"));
  withDelegate->buttonInsertAction(objc::Value());
  const auto popover = std::dynamic_pointer_cast<VXReplacementTokensPopoverController>(withDelegate->tokenPickerHandler()->picker());
  EXPECT_FALSE(popover->popover()->isShown());
}

TEST_F(VXKeySequenceViewControllerTests, InsertInsideTheOneTimeSheetAddsATokenThatOKReturns) {
  uiManager_->setDefaultTokenPickerKind(0);
  const auto sheet = std::make_shared<VXAdHocKeySequenceWindowController>();
  sheet->initWithResources(VXAdHocKeySequenceWindowControllerResources::make("One-Time Keys", "Send", "Abort"),
                           manager_.object->adapter<VXReplacementTokenManager>(), resources_,
                           delegate_.object->adapter<VXKeySequenceViewControllerDelegate>());
  // Both handlers are registered before the sheet runs, because runAsModalSheet returns only after
  // the session has ended.
  driver_.whenMenuOpens([](const Ref<ns::Menu>& open) { UserDriver::chooseMenuItem(open, "Tab"); });
  int answered = 0;
  driver_.whenModal([&](const Ref<ns::Window>&) {
    // The modal handler can be called more than once; the counter makes sure the typing and
    // clicking happen a single time.
    if (answered++ > 0) return;
    const auto keys = sheet->keySequenceViewController();
    // Typing leaves the caret after "user", so the chosen Tab token follows it and OK returns
    // "user{TAB}".
    driver_.type(keys->textViewKeySequence(), "user");
    driver_.click(keys->buttonInsert());
    driver_.click(sheet->buttonOK());
  });
  EXPECT_TRUE(sheet->runAsModalSheet());
  EXPECT_EQ(sheet->keySequence(), "user{TAB}");
}

TEST(VXKeySequenceViewControllerDeathTests, TheInitializersNotOfferedStopTheProgram) {
  // The threadsafe style runs each death statement in a freshly started copy of the test program,
  // so threads already running here do not disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXKeySequenceViewController"));
  // The expected message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "VXKeySequenceViewController: init\\(\\) has not been implemented");
}

}  // namespace
