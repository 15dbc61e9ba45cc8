#include "CorvixNativeUI/ReplacementTokens/Implementations/VXReplacementTokenUIManagerImplementation.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerKind.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// A picker of the managed program: it records where it was shown and who its delegate is (held
// weakly, as a picker holds it).
struct Picker {
  std::vector<const objc::Object*> delegates;
  int shown = 0;
  Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXReplacementTokenPicker"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        if (selector == objc::Selector("setDelegate:")) delegates.push_back(args[0].isNil() ? nullptr : args[0].object()->get());
        if (selector == objc::Selector("showRelativeToView:")) ++shown;
        if (selector == objc::Selector("tokens")) return objc::Value(objc::Array{});
        return objc::Value();
      });
  Ref<VXReplacementTokenPicker> picker() { return object->adapter<VXReplacementTokenPicker>(); }
};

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
  void choose(const std::optional<std::string>& text) {
    handler_->replacementTokenPickerDidSelectToken(picker_.picker(), token(text));
  }

  UserDriver driver_;
  Ref<ns::Window> window_ = ns::Window::make({0, 0, 400, 300});
  Ref<ns::TextField> field_ = ns::TextField::makeWithString("abcdef");
  Ref<ns::Button> anchor_ = ns::Button::make({10, 10, 40, 20});
  Picker picker_;
  Ref<VXReplacementTokenPickerHandler> handler_ =
      VXReplacementTokenUIManagerImplementation::shared()->createTokenPickerHandlerWithPicker(picker_.picker());
};

TEST_F(VXReplacementTokenPickerHandlerTests, TheTokenReplacesTheSelectionRememberedBeforeThePickerTookTheFocus) {
  window_->makeFirstResponder(field_);
  field_->currentEditor()->setSelectedRange({2, 2});
  handler_->showForTargetTextField(field_, anchor_);
  EXPECT_EQ(picker_.shown, 1);
  window_->makeFirstResponder(window_);
  choose("X");
  EXPECT_EQ(field_->currentEditor()->string(), "abXef");
  EXPECT_EQ(handler_->targetView(), field_);
}

TEST_F(VXReplacementTokenPickerHandlerTests, AFieldNotBeingEditedGetsTheTokenAtTheEnd) {
  for (const std::string text : {"abcdef", "ab\U0001F600"}) {
    SCOPED_TRACE(text);
    field_->setStringValue(text);
    window_->makeFirstResponder(window_);
    handler_->showForTargetTextField(field_, anchor_);
    choose("X");
    const auto editor = field_->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->string(), text + "X");
  }
}

TEST_F(VXReplacementTokenPickerHandlerTests, AWindowTargetsTheFieldItsFieldEditorEditsOrItsTextView) {
  window_->makeFirstResponder(field_);
  handler_->showForTargetWindow(window_, anchor_);
  EXPECT_EQ(handler_->targetView(), field_);

  const auto textView = ns::TextView::make({0, 100, 200, 100});
  window_->contentView()->addSubview(textView);
  textView->setString("hello world");
  window_->makeFirstResponder(textView);
  textView->setSelectedRange({6, 5});
  handler_->showForTargetWindow(window_, anchor_);
  EXPECT_EQ(handler_->targetView(), textView);
  choose("X");
  EXPECT_EQ(textView->string(), "hello X");
  EXPECT_EQ(handler_->targetView(), textView);
}

TEST_F(VXReplacementTokenPickerHandlerTests, NoTextTargetBeepsOnceAndInsertsNothing) {
  const auto beeps = ns::beepCount();
  window_->makeFirstResponder(window_);
  handler_->showForTargetWindow(window_, anchor_);
  EXPECT_EQ(picker_.shown, 1);
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 1);

  auto gone = ns::TextView::make();
  handler_->showForTargetTextView(gone, anchor_);
  gone.reset();
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 2);

  handler_->setTargetView(anchor_);
  choose("X");
  EXPECT_EQ(ns::beepCount(), beeps + 3);
  // A token without text inserts nothing and does not beep.
  handler_->showForTargetTextField(field_, anchor_);
  choose(std::nullopt);
  EXPECT_EQ(field_->stringValue(), "abcdef");
  EXPECT_EQ(ns::beepCount(), beeps + 3);
}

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
  EXPECT_EQ(picker_.shown, 0);
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXReplacementTokenPickerHandler")), "new"),
               "init\\(\\) has not been implemented");
}

TEST(VXReplacementTokenPickerKindTests, OnlyMenuAndPopoverConvert) {
  EXPECT_EQ(vx_replacementTokenPickerKind(0), VXReplacementTokenPickerKind::menu);
  EXPECT_EQ(vx_replacementTokenPickerKind(1), VXReplacementTokenPickerKind::popover);
  EXPECT_EQ(vx_replacementTokenPickerKind(2), std::nullopt);
  EXPECT_EQ(vx_replacementTokenPickerKind(-1), std::nullopt);
  const auto manager = VXReplacementTokenUIManagerImplementation::make();
  EXPECT_EQ(manager->defaultTokenPickerKind(), 1);
  manager->setDefaultTokenPickerKind(0);
  EXPECT_THROW(manager->setDefaultTokenPickerKind(2), ns::Exception);
  EXPECT_EQ(manager->defaultTokenPickerKind(), 0);
}

}  // namespace
