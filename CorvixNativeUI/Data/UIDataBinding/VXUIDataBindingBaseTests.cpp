/*
 * Exercises the base binding through text fields, text views and, in two tests, the runtime's
 * message sends. The cases follow one idea: the binding stores its own state (keys, label texts,
 * flags, blocks) and pushes parts of it into the bound view or its label when a setter runs, so
 * many expectations compare what is stored with what the view shows. The last two tests cover the
 * initializers that stop the program, using the concrete kinds from the additions headers.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ColorWellBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/DatePickerBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/PopUpButtonBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/SliderBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/TextFieldBindingAdditions.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

TEST(VXUIDataBindingBaseTests, CreationWritesNothingIntoTheView) {
  const auto field = ns::TextField::makeWithString("kept");
  // Creation must leave the title, tool tip and both switches alone, because a view may arrive
  // already configured.
  const auto binding = VXUIDataBindingBase::make(field, {"A", "B"});
  EXPECT_EQ(field->stringValue(), "kept");
  EXPECT_FALSE(field->toolTip().has_value());
  EXPECT_TRUE(field->isEnabled());
  EXPECT_TRUE(field->isEditable());

  // The first of the two keys is the primary one, while bulk editing covers both.
  EXPECT_EQ(binding->primaryDataKey(), "A");
  // The container passed here is null, so the default block has to answer from the binding's keys
  // alone.
  EXPECT_EQ(binding->bulkEditDataKeys()(binding, nullptr), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(binding->isEnabled());
  EXPECT_FALSE(binding->isReadOnly());
  EXPECT_TRUE(binding->isAvailableInBulkEditMode());
  // With an empty key list the primary key is absent, not an empty text.
  EXPECT_FALSE(VXUIDataBindingBase::make(field, {})->primaryDataKey().has_value());
}

TEST(VXUIDataBindingBaseTests, TheToolTipGoesToTheControlAndNilShowsNothing) {
  const auto field = ns::TextField::make();
  const auto label = ns::TextField::makeLabel("Name");
  const auto binding = VXUIDataBindingBase::make(field, {"A"});
  // The label is attached only so that a tool tip landing on it would be noticed at the end.
  binding->setLabelView(label);
  binding->setTooltipText("Help");
  EXPECT_EQ(field->toolTip(), "Help");
  binding->setTooltipText(std::nullopt);
  // After nil the two sides differ: the control holds an empty text, while the binding still
  // reports no value.
  EXPECT_EQ(field->toolTip(), "");
  EXPECT_FALSE(binding->tooltipText().has_value());
  EXPECT_FALSE(label->toolTip().has_value());
}

TEST(VXUIDataBindingBaseTests, ALabelShowsTheLabelTextWhenAndOnceItIsATextField) {
  const auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {"A"});
  binding->setLabelText("Host");
  const auto label = ns::TextField::makeLabel("placeholder");
  // The text "Host" was set before there was a label, so attaching the label has to write the
  // stored text over "placeholder".
  binding->setLabelView(label);
  EXPECT_EQ(label->stringValue(), "Host");
  binding->setLabelText(std::nullopt);
  EXPECT_EQ(label->stringValue(), "");

  label->setStringValue("changed elsewhere");
  binding->setLabelText("Port");
  label->setStringValue("changed again");
  // Nothing has changed in the binding since "Port" was set; configureLabel writes the stored text
  // again over the outside change.
  binding->configureLabel();
  EXPECT_EQ(label->stringValue(), "Port");

  const auto textView = ns::TextView::make();
  textView->setString("untouched");
  // "Port" is still stored at this point, but a text view is not a text field, so attaching it
  // must not overwrite its content.
  binding->setLabelView(textView);
  EXPECT_EQ(textView->string(), "untouched");
}

TEST(VXUIDataBindingBaseTests, TheBulkEditLabelFollowsTheLabelUntilSetAndAgainAfterNil) {
  const auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {});
  EXPECT_FALSE(binding->bulkEditLabelText().has_value());
  binding->setLabelText("One");
  EXPECT_EQ(binding->bulkEditLabelText(), "One");
  binding->setBulkEditLabelText("Many");
  // "Two" is stored even though the bulk edit label keeps showing "Many"; clearing the override
  // below brings it out.
  binding->setLabelText("Two");
  EXPECT_EQ(binding->bulkEditLabelText(), "Many");
  binding->setBulkEditLabelText(std::nullopt);
  EXPECT_EQ(binding->bulkEditLabelText(), "Two");
}

TEST(VXUIDataBindingBaseTests, TogglesRunOnEverySetAndTheDefaultSwitchesControlsOnly) {
  const auto field = ns::TextField::make();
  const auto binding = VXUIDataBindingBase::make(field, {"A"});
  const auto label = ns::TextField::makeLabel("Name");
  binding->setLabelView(label);
  // The default block reaches the label as well as the bound view.
  binding->setIsEnabled(false);
  EXPECT_FALSE(field->isEnabled());
  EXPECT_FALSE(label->isEnabled());
  binding->setIsReadOnly(true);
  EXPECT_TRUE(binding->isReadOnly());
  // The base's default read-only block records the flag on the binding but does not touch the
  // field; making a field uneditable is left to the concrete kinds.
  EXPECT_TRUE(field->isEditable());

  const auto textLabel = ns::TextView::make();
  // A text view has no enabled switch as a control has, so the default block must cope with such a
  // label and still switch the field back on.
  binding->setLabelView(textLabel);
  binding->setIsEnabled(true);
  EXPECT_TRUE(field->isEnabled());
  EXPECT_TRUE(textLabel->isEditable());
  EXPECT_TRUE(textLabel->isSelectable());

  std::vector<std::pair<std::string, bool>> calls;
  binding->setToggleEnabled([&](const Ref<VXUIDataBinding>& b, bool value) {
    // The block receives the binding as the interface type, so the pointer is cast to that type
    // before the two are compared.
    EXPECT_EQ(b.get(), static_cast<VXUIDataBinding*>(binding.get()));
    calls.emplace_back("enabled", value);
  });
  binding->setToggleReadOnly([&](const Ref<VXUIDataBinding>&, bool value) { calls.emplace_back("readOnly", value); });
  // Both flags already have these values from the steps above. Three calls are still recorded,
  // which shows that a setter runs its block without first checking for a change.
  binding->setIsEnabled(true);
  binding->setIsEnabled(true);
  binding->setIsReadOnly(true);
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"enabled", true}, {"enabled", true}, {"readOnly", true}}));
}

TEST(VXUIDataBindingBaseTests, ANilCoreBlockPutsBackTheBlockOfCreation) {
  const auto container = InMemoryDataContainer::make();
  container->put("Name", std::string("Server"));
  const auto field = ns::TextField::make();
  // A text field kind is used instead of the plain base because its blocks differ visibly from the
  // base's, so a reset to the wrong defaults would show.
  const auto binding = vx_bindToDataKey(field, "Name");
  binding->setLoadData(nullptr);
  binding->setSaveData(nullptr);
  binding->setToggleReadOnly(nullptr);
  binding->setToggleEnabled(nullptr);
  binding->setBulkEditDataKeys(nullptr);
  ASSERT_TRUE(binding->loadData());
  // A null result means the step succeeded. The field showing "Server" proves that the restored
  // block really loads.
  EXPECT_EQ(binding->loadData()(binding, container), nullptr);
  EXPECT_EQ(field->stringValue(), "Server");
  binding->setIsReadOnly(true);
  // The base's own default would leave the field editable, so this shows that nil restores the
  // kind's block.
  EXPECT_FALSE(field->isEditable());
  binding->setIsEnabled(false);
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(binding->bulkEditDataKeys()(binding, container), std::vector<std::string>{"Name"});

  // The optional blocks clear.
  binding->setWillLoadData([](const Ref<VXUIDataBinding>&, const Ref<VXDataContainer>&) {});
  // No default stands behind an optional block, so nil leaves it empty, unlike the core blocks
  // above.
  binding->setWillLoadData(nullptr);
  EXPECT_FALSE(binding->willLoadData());
}

TEST(VXUIDataBindingBaseTests, BlocksCrossTheRuntimeBothWays) {
  const auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {"A"});
  int calls = 0;
  const VXUIDataBindingToggleBlock toggle = [&](const Ref<VXUIDataBinding>&, bool) { ++calls; };
  // A C++ callable goes in as a runtime block, and the next message must reach it; the counter is
  // captured by reference and so outlives both sends.
  objc::send(binding->self(), "setToggleEnabled:", objc::to(toggle));
  objc::send(binding->self(), "setIsEnabled:", false);
  EXPECT_EQ(calls, 1);

  // The opposite direction: a default block written in C++ is fetched by message and called as a
  // C++ function again.
  const auto handedOut = objc::send<VXUIDataBindingStepBlock>(binding->self(), "loadData");
  ASSERT_TRUE(handedOut);
  EXPECT_EQ(handedOut(binding, InMemoryDataContainer::make()), nullptr);
  // An optional block that was never set crosses as nil, not as a block that does nothing.
  EXPECT_TRUE(objc::send(binding->self(), "didLoadData").isNil());
  EXPECT_TRUE(objc::send(binding->self(), "primaryDataKey").string() != nullptr);
}

TEST(VXUIDataBindingBaseTests, PlainInitializersStopTheProgram) {
  const auto base = objc::getClass("VXUIDataBindingBase");
  ASSERT_NE(base, nullptr);
  // EXPECT_DEATH runs the statement in a child process and matches its error output against a
  // regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(base, "init"), "VXUIDataBindingBase: init\\(\\) has not been implemented");
  const objc::Value view(ns::TextField::make());
  const objc::Value keys(objc::Array{objc::Value("A")});
  EXPECT_DEATH(objc::send(objc::getClass("VXUIDataBindingStringTextField"), "initWithView:dataKeys:", view, keys),
               "VXUIDataBindingStringTextField: init\\(view:dataKeys:\\) has not been implemented");
  // The same message succeeds on the base, so the refusal above belongs to the concrete kind and
  // not to the selector.
  const auto made = objc::send(base, "initWithView:dataKeys:", view, keys);
  EXPECT_EQ(objc::send<std::vector<std::string>>(made, "dataKeys"), std::vector<std::string>{"A"});
}

TEST(VXUIDataBindingBaseTests, AKindMadeWithoutItsControlStopsNamingTheClassItRequires) {
  EXPECT_DEATH(VXUIDataBindingStringTextField::make(nullptr, {}),
               "VXUIDataBindingStringTextField requires view to be a NSTextField");
  EXPECT_DEATH(vx_bindCheckBox(nullptr), "VXUIDataBindingCheckBox requires view to be a NSButton");
  EXPECT_DEATH(vx_bindButton(nullptr), "VXUIDataBindingButton requires view to be a NSButton");
  // The empty reference is typed because vx_bind is overloaded by control type, and a bare nullptr
  // could not choose an overload.
  EXPECT_DEATH(vx_bind(Ref<ns::DatePicker>()), "VXUIDataBindingDatePicker requires view to be a NSDatePicker");
  EXPECT_DEATH(vx_bindDouble(nullptr), "VXUIDataBindingDoubleSlider requires view to be a NSSlider");
  EXPECT_DEATH(vx_bind(Ref<ns::ColorWell>()), "VXUIDataBindingColorWell requires view to be a NSColorWell");
  EXPECT_DEATH(vx_bind(Ref<ns::PopUpButton>()), "VXUIDataBindingPopupButton requires view to be a NSPopUpButton");
  const objc::Value keys(objc::Array{});
  // The control has the right class here, so it is the initializer itself that is refused, not the
  // view.
  EXPECT_DEATH(objc::send(objc::getClass("VXUIDataBindingPopupButton"), "initWithView:dataKeys:", objc::Value(ns::PopUpButton::make()), keys),
               "VXUIDataBindingPopupButton: init\\(view:dataKeys:\\) has not been implemented");
}

}  // namespace
