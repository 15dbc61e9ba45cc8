/*
 * Tests the container that drives a page's bindings. The first group uses bindings whose blocks
 * write to a shared log, so the exact order of hooks and steps, and the point where a failure
 * stops them, can be compared as a list. It also covers the flags, bulk-edit mode and a foreign
 * object acting as a binding. The second group puts real kinds of binding, such as check boxes,
 * sliders, buttons and labels, on a page and checks how their controls and labels react to the
 * page's flags.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataBindingsContainer.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ColorWellBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/DatePickerBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ImageViewBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/PopUpButtonBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/SliderBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/TextFieldBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// Bindings whose blocks write "<what><n>" into one log; a step fails with its binding's error when set.
class VXUIDataBindingsContainerTests : public ::testing::Test {
 protected:
  // Makes a binding with its own field and the key "Key<n>". By default each step succeeds; an
  // error given here is returned by the load or the validate step, after the step has been logged.
  Ref<VXUIDataBindingBase> recording(int n, ns::ErrorRef loadError = nullptr, ns::ErrorRef validateError = nullptr) {
    auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {"Key" + std::to_string(n)});
    // The outer block takes the name and returns the block to install. That one copies n and the
    // name, since it runs after this method has returned, and reaches the log through the fixture.
    const auto hook = [this, n](const char* what) {
      return [this, n, what](const Ref<VXUIDataBinding>&, const Ref<VXDataContainer>&) {
        log.push_back(what + std::to_string(n));
      };
    };
    const auto step = [this, n](const char* what, ns::ErrorRef error) {
      return [this, n, what, error](const Ref<VXUIDataBinding>&, const Ref<VXDataContainer>&) {
        log.push_back(what + std::to_string(n));
        return error;
      };
    };
    binding->setWillLoadData(hook("will"));
    binding->setLoadData(step("load", loadError));
    binding->setDidLoadData(hook("did"));
    binding->setValidateDataForSavingToDataContainer(step("validate", validateError));
    binding->setWillSaveData(hook("willSave"));
    binding->setSaveData(step("save", nullptr));
    binding->setDidSaveData(hook("didSave"));
    return binding;
  }

  std::vector<std::string> log;
  const Ref<InMemoryDataContainer> data = InMemoryDataContainer::make();
};

TEST_F(VXUIDataBindingsContainerTests, ALoadStopsAtTheFirstFailureWithItsErrorUnchanged) {
  const auto e = vx_errorWithDescription("E");
  // The second of three bindings fails, so one binding runs fully, one breaks off and one is left
  // out.
  const auto container = VXUIDataBindingsContainer::make({recording(1), recording(2, e), recording(3)});
  const auto loaded = container->loadData(data);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), e);
  // "did2" is missing because the did hook runs only after a successful step, and nothing of the
  // third binding appears.
  EXPECT_EQ(log, (std::vector<std::string>{"will1", "load1", "did1", "will2", "load2"}));
  EXPECT_FALSE(container->dataWasLoaded());

  // The same through the runtime: NO and the identical error object.
  ns::ErrorRef error;
  // This runs the same load again on the same container, now with the error handed back through an
  // argument.
  EXPECT_FALSE(objc::sendWithError<bool>(container->self(), "loadDataFromDataContainer:error:", error, data));
  EXPECT_EQ(error, e);
}

TEST_F(VXUIDataBindingsContainerTests, OnlyAFinishedLoadMarksTheDataLoadedAndAFailedOneNeverClearsIt) {
  // An empty page has no step that could fail, so its load finishes and counts as loaded.
  EXPECT_TRUE(VXUIDataBindingsContainer::make({})->loadData(data));
  const auto empty = VXUIDataBindingsContainer::make({});
  ASSERT_TRUE(empty->loadData(data));
  EXPECT_TRUE(empty->dataWasLoaded());

  auto second = recording(2);
  const auto container = VXUIDataBindingsContainer::make({recording(1), second});
  ASSERT_TRUE(container->loadData(data));
  EXPECT_TRUE(container->dataWasLoaded());
  // The second binding starts to fail only after a first load has succeeded.
  second->setLoadData([](const Ref<VXUIDataBinding>&, const Ref<VXDataContainer>&) { return vx_errorWithDescription("late"); });
  EXPECT_FALSE(container->loadData(data));
  // The mark from the first load survives the failed one, which is why the save below still
  // reaches both bindings.
  EXPECT_TRUE(container->dataWasLoaded());
  log.clear();
  EXPECT_TRUE(container->saveData(data));
  EXPECT_EQ(log, (std::vector<std::string>{"willSave1", "save1", "didSave1", "willSave2", "save2", "didSave2"}));
}

TEST_F(VXUIDataBindingsContainerTests, ValidateAndSaveBeforeAnyLoadAskNoBinding) {
  // The binding would fail validation if it were asked, so a successful result shows that it was
  // skipped.
  const auto container = VXUIDataBindingsContainer::make({recording(1, nullptr, vx_errorWithDescription("invalid"))});
  EXPECT_TRUE(container->validateDataForSaving(data));
  EXPECT_TRUE(container->saveData(data));
  EXPECT_TRUE(log.empty());
}

TEST_F(VXUIDataBindingsContainerTests, ValidationReportsOnlyTheFirstFailureInListOrder) {
  const auto first = vx_errorWithDescription("first");
  // Two bindings would fail. The result must carry the error of the second in the list, and the
  // third must not be asked.
  const auto container = VXUIDataBindingsContainer::make(
      {recording(1), recording(2, nullptr, first), recording(3, nullptr, vx_errorWithDescription("second"))});
  ASSERT_TRUE(container->loadData(data));
  // Drops the entries of the load, so that the comparison below sees validation alone.
  log.clear();
  const auto validated = container->validateDataForSaving(data);
  ASSERT_FALSE(validated);
  EXPECT_EQ(validated.error(), first);
  EXPECT_EQ(log, (std::vector<std::string>{"validate1", "validate2"}));
}

TEST_F(VXUIDataBindingsContainerTests, BulkEditDisablesWhatCarriesDataOrCannotTakePart) {
  const auto withKey = ns::TextField::make();
  const auto unavailable = ns::TextField::make();
  const auto label = ns::TextField::make();
  // One binding for each case: keyed has a data key, excluded has none but is marked as
  // unavailable, and free has neither reason to be disabled.
  const auto keyed = VXUIDataBindingBase::make(withKey, {"Name"});
  const auto excluded = VXUIDataBindingBase::make(unavailable, {});
  excluded->setIsAvailableInBulkEditMode(false);
  const auto free = VXUIDataBindingBase::make(label, {});
  const auto container = VXUIDataBindingsContainer::make({keyed, excluded, free});
  EXPECT_TRUE(container->isEnabled());

  std::vector<bool> freeToggles;
  // Replaces the toggle block, so that each enabled value sent to this binding is recorded, even
  // one that changes nothing.
  free->setToggleEnabled([&](const Ref<VXUIDataBinding>&, bool value) { freeToggles.push_back(value); });
  container->setIsInBulkEditMode(true);
  EXPECT_FALSE(withKey->isEnabled());
  EXPECT_FALSE(unavailable->isEnabled());
  // The free binding is not merely left enabled: it receives no call at all.
  EXPECT_TRUE(freeToggles.empty());

  // Switching the mode off sends nothing, so the keyed field stays disabled.
  container->setIsInBulkEditMode(false);
  EXPECT_FALSE(withKey->isEnabled());
  EXPECT_TRUE(freeToggles.empty());

  // The page's flag was true all along, yet setting it again reaches every binding and so undoes
  // what bulk-edit mode did.
  container->setIsEnabled(true);
  EXPECT_TRUE(withKey->isEnabled());
  EXPECT_TRUE(unavailable->isEnabled());
  EXPECT_EQ(freeToggles, std::vector<bool>{true});
  container->setIsInBulkEditMode(true);
  EXPECT_FALSE(withKey->isEnabled());
}

TEST_F(VXUIDataBindingsContainerTests, FlagsReachEveryBindingOnEverySetButNotAtCreation) {
  std::vector<std::string> toggles;
  std::vector<Ref<VXUIDataBinding>> bindings;
  for (int n = 1; n <= 2; ++n) {
    auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {});
    // Writes "e", the binding's number and the new value, so "e1+" means the first binding was
    // enabled. The number is copied because the loop variable is gone when the block runs.
    binding->setToggleEnabled([&, n](const Ref<VXUIDataBinding>&, bool v) { toggles.push_back("e" + std::to_string(n) + (v ? "+" : "-")); });
    binding->setToggleReadOnly([&, n](const Ref<VXUIDataBinding>&, bool v) { toggles.push_back("r" + std::to_string(n) + (v ? "+" : "-")); });
    bindings.push_back(binding);
  }
  const auto disabled = ns::TextField::make();
  const auto early = VXUIDataBindingBase::make(disabled, {"A"});
  // Disabled before it joins a page. The page must not enable it on creation, although the page's
  // own flag starts as true.
  early->setIsEnabled(false);
  const auto container = VXUIDataBindingsContainer::make({bindings[0], bindings[1]});
  const auto other = VXUIDataBindingsContainer::make({early});
  EXPECT_TRUE(toggles.empty());
  EXPECT_FALSE(disabled->isEnabled());
  EXPECT_TRUE(other->isEnabled());

  // Both values equal the page's starting values and are sent all the same, to the first binding
  // and then the second for each flag.
  container->setIsReadOnly(false);
  container->setIsEnabled(true);
  EXPECT_EQ(toggles, (std::vector<std::string>{"r1-", "r2-", "e1+", "e2+"}));
  EXPECT_FALSE(container->isReadOnly());

  // 7 is not one of the named states, yet it is stored and read back unchanged; only the
  // conversion to the enumeration refuses it.
  container->setDataState(7);
  EXPECT_EQ(container->dataState(), 7);
  EXPECT_EQ(objc::send<std::int64_t>(container->self(), "dataState"), 7);
  EXPECT_FALSE(makeVXUIDataState(7).has_value());
  EXPECT_EQ(makeVXUIDataState(2), VXUIDataState::stateTwo);
}

TEST_F(VXUIDataBindingsContainerTests, AManagedBindingWithoutStepBlocksDoesNothing) {
  // A binding of the managed program that answers nil for every block.
  std::vector<std::string> received;
  const auto managed = objc::ForeignObject::make({"VXUIDataBinding"}, [&](objc::Selector s, std::span<const objc::Value>) {
    received.push_back(s.name());
    // Nil would read as false here and make the binding unavailable in bulk-edit mode; true lets
    // the check go on to the data key.
    if (s.name() == std::string("isAvailableInBulkEditMode")) return objc::Value(true);
    return objc::Value();
  });
  // The list holds a foreign binding, a nil and a recording one, of which two remain.
  const auto container = objc::send(objc::getClass("VXUIDataBindingsContainer"), "initWithUIBindings:",
                                    objc::Array{objc::Value(managed), objc::Value(), objc::Value(recording(1))});
  // A nil in the list is no binding.
  EXPECT_EQ(objc::send<std::vector<Ref<VXUIDataBinding>>>(container, "uiBindings").size(), 2u);
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(container, "loadDataFromDataContainer:error:", error, data));
  EXPECT_TRUE(objc::sendWithError<bool>(container, "saveDataInDataContainer:error:", error, data));
  // The foreign binding answers nil for its hooks and steps, which counts as success, so the
  // recording binding after it runs in full.
  EXPECT_EQ(log, (std::vector<std::string>{"will1", "load1", "did1", "willSave1", "save1", "didSave1"}));
  objc::send(container, "setIsInBulkEditMode:", true);
  // The data key is the last thing asked. It is nil, so no call to disable the binding follows.
  EXPECT_EQ(received.back(), "primaryDataKey");
  EXPECT_DEATH(objc::send(objc::getClass("VXUIDataBindingsContainer"), "init"),
               "VXUIDataBindingsContainer: init\\(\\) has not been implemented");
}

// How the kinds behave on a page.
TEST(VXUIDataBindingsContainerKindsTests, ReadOnlyControlsStayDisabledWhenTheirPageIsEnabled) {
  const auto checkBox = ns::Button::make();
  const auto picker = ns::DatePicker::make();
  const auto slider = ns::Slider::make();
  const auto well = ns::ColorWell::make();
  const auto popup = ns::PopUpButton::make();
  // Each binding is paired with its control, so the checks can compare the control's state with
  // that of the label at the same place in the list.
  const std::vector<std::pair<Ref<VXUIDataBinding>, Ref<ns::Control>>> kinds = {
      {vx_bindCheckBoxToDataKey(checkBox, "A"), checkBox}, {vx_bindToDataKey(picker, "B"), picker},
      {vx_bindDoubleToDataKey(slider, "C"), slider},       {vx_bindToDataKey(well, "D"), well},
      {vx_bindToDataKey(popup, "E"), popup}};
  std::vector<Ref<VXUIDataBinding>> bindings;
  std::vector<Ref<ns::TextField>> labels;
  for (const auto& [binding, control] : kinds) {
    bindings.push_back(binding);
    labels.push_back(ns::TextField::makeLabel("label"));
    binding->setLabelView(labels.back());
  }
  const auto page = VXUIDataBindingsContainer::make(bindings);
  // Read-only comes first and enabling second, the order in which a toggle that looked at its own
  // flag alone would enable the control again.
  page->setIsReadOnly(true);
  page->setIsEnabled(true);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(kinds[i].second->isEnabled());
    // Read-only disables the control but leaves its label as it was.
    EXPECT_TRUE(labels[i]->isEnabled());
  }
  page->setIsReadOnly(false);
  for (const auto& [binding, control] : kinds) EXPECT_TRUE(control->isEnabled());
  // The flags are set the other way round: clearing read-only must not enable a control whose page
  // is disabled. This time the labels are disabled too.
  page->setIsEnabled(false);
  page->setIsReadOnly(false);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_FALSE(kinds[i].second->isEnabled());
    EXPECT_FALSE(labels[i]->isEnabled());
  }
}

TEST(VXUIDataBindingsContainerKindsTests, AButtonStaysUsableOnAReadOnlyPageAndBulkEditLeavesItAlone) {
  const auto button = ns::Button::make();
  const auto label = ns::TextField::makeLabel("Action");
  const auto binding = vx_bindWithTitle(button, "Test");
  binding->setLabelView(label);
  const auto page = VXUIDataBindingsContainer::make({binding});
  // A button holds no data to protect, so read-only does not reach it.
  page->setIsReadOnly(true);
  EXPECT_TRUE(button->isEnabled());
  // The binding has no data key and may take part in bulk editing, so the container passes it
  // over.
  page->setIsInBulkEditMode(true);
  EXPECT_TRUE(button->isEnabled());
  page->setIsEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  // Disabling the page reaches the button but not its label, unlike the controls in the test
  // before.
  EXPECT_TRUE(label->isEnabled());
}

TEST(VXUIDataBindingsContainerKindsTests, ALabelShowsItsTextAtOnceAndNeverChangesWithItsPage) {
  const auto field = ns::TextField::makeLabel("old");
  const auto label = vx_bindLabelWithText(field, "Connection");
  EXPECT_EQ(field->stringValue(), "Connection");
  // The text went straight into the field; the binding's own label text is a separate value and
  // stays unset.
  EXPECT_FALSE(label->labelText().has_value());

  const auto imageView = ns::ImageView::make();
  const auto image = ns::Image::make({4, 4});
  const auto picture = vx_bindWithImage(imageView, image);
  EXPECT_EQ(imageView->image(), image);

  const auto page = VXUIDataBindingsContainer::make({label, picture});
  page->setIsEnabled(false);
  page->setIsReadOnly(true);
  page->setIsInBulkEditMode(true);
  EXPECT_TRUE(field->isEnabled());
  EXPECT_TRUE(imageView->isEnabled());
  // The binding records the page's flag although its field does not follow it.
  EXPECT_FALSE(label->isEnabled());
  EXPECT_EQ(field->stringValue(), "Connection");

  // Nil text is an empty label.
  const auto empty = objc::send(field, "vx_bindLabelWithText:", objc::Value());
  EXPECT_EQ(objc::classOf(empty)->name(), "VXUIDataBindingDummy");
  EXPECT_EQ(field->stringValue(), "");
}

TEST(VXUIDataBindingsContainerKindsTests, APageOfLabelsAndButtonsLoadsAndSavesWithoutTouchingTheContainer) {
  const auto button = ns::Button::make();
  const auto page = VXUIDataBindingsContainer::make(
      {vx_bindLabelWithText(ns::TextField::make(), "Name"), vx_bindWithImage(ns::ImageView::make(), nullptr),
       vx_bindButton(button), vx_bindWithTitle(ns::Button::make(), "Test")});
  const auto data = InMemoryDataContainer::make();
  EXPECT_TRUE(page->loadData(data));
  EXPECT_TRUE(page->validateDataForSaving(data));
  EXPECT_TRUE(page->saveData(data));
  EXPECT_TRUE(data->calls().empty());
}

}  // namespace
