/*
 * Tests the text view binding: copying text in both directions, the joint effect of the enabled
 * and read-only flags, and the validator that takes only a binding. The flag test sets the two
 * flags in a changing order, since the state of the view must depend on their values and not on
 * which was set last.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingTextView.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/TextViewBindingAdditions.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// The text stored under the key, "(none)" when there is no text.
std::string storedText(const InMemoryDataContainer& data, const std::string& key) {
  // Answers "(none)" for a missing key as well as for a value that is not text, which keeps both
  // apart from a stored "".
  const auto value = data.stored(key);
  return value && value->string() ? *value->string() : "(none)";
}

TEST(VXUIDataBindingTextViewTests, LoadsAndSavesTheWholeText) {
  const auto textView = ns::TextView::make();
  textView->setString("old");
  const auto binding = vx_bindToDataKey(textView, "Notes");
  const auto data = InMemoryDataContainer::make();
  // The line break shows that the text is carried over whole, not cut to its first line.
  data->put("Notes", std::string("line one\nline two"));
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(textView->string(), "line one\nline two");
  textView->setString("");
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  EXPECT_EQ(storedText(*data, "Notes"), "");
  EXPECT_EQ(binding->textView(), textView);
}

TEST(VXUIDataBindingTextViewTests, ItIsEditableOnlyWhileEnabledAndNotReadOnly) {
  const auto textView = ns::TextView::make();
  const auto label = ns::TextField::makeLabel("Notes");
  const auto binding = vx_bindToDataKey(textView, "Notes");
  binding->setLabelView(label);

  binding->setIsEnabled(false);
  EXPECT_FALSE(textView->isEditable());
  EXPECT_FALSE(textView->isSelectable());
  EXPECT_EQ(textView->textColor(), ns::Color::system("disabledControlTextColor"));
  // The toggle of this kind handles the text view alone, so its label stays enabled.
  EXPECT_TRUE(label->isEnabled());

  // Read-only is set while the view is disabled. Enabling it afterwards brings back selection and
  // colour but must not bring back editing.
  binding->setIsReadOnly(true);
  binding->setIsEnabled(true);
  EXPECT_FALSE(textView->isEditable());
  EXPECT_TRUE(textView->isSelectable());
  EXPECT_EQ(textView->textColor(), ns::Color::system("controlTextColor"));

  binding->setIsReadOnly(false);
  EXPECT_TRUE(textView->isEditable());
}

TEST(VXUIDataBindingTextViewTests, TheValidatorTakesTheBindingAlone) {
  const auto textView = ns::TextView::make();
  const auto binding = vx_bind(textView);
  // No localizer is given, and the message below still comes out with the name filled in.
  const auto validator = VXUIDataBindingTextView::emptyStringNotAllowedValidator("Notes", nullptr);
  textView->setString(" ");
  EXPECT_EQ(validator(binding), nullptr);
  textView->setString("");
  ASSERT_NE(validator(binding), nullptr);
  EXPECT_EQ(validator(binding)->localizedDescription(), "\"Notes\" must not be empty.");
  // A plain base binding on a text field has the right interface but the wrong view, which ends
  // the program.
  const Ref<VXUIDataBinding> other = VXUIDataBindingBase::make(ns::TextField::make(), {});
  EXPECT_DEATH(validator(other), "VXUIDataBindingTextView requires view to be a NSTextView");
  EXPECT_TRUE(objc::send(objc::send(textView, "vx_bindToDataKeys:", objc::Array{objc::Value("A")}), "isKindOfClass:",
                         objc::getClass("VXUIDataBindingTextView")).boolValue());
}

}  // namespace
