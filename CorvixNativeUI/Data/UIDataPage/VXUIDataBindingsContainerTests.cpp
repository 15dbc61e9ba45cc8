#include "CorvixNativeUI/Data/UIDataPage/VXUIDataBindingsContainer.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// Bindings whose blocks write "<what><n>" into one log; a step fails with its binding's error when set.
class VXUIDataBindingsContainerTests : public ::testing::Test {
 protected:
  Ref<VXUIDataBindingBase> recording(int n, ns::ErrorRef loadError = nullptr, ns::ErrorRef validateError = nullptr) {
    auto binding = VXUIDataBindingBase::make(ns::TextField::make(), {"Key" + std::to_string(n)});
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
  const auto container = VXUIDataBindingsContainer::make({recording(1), recording(2, e), recording(3)});
  const auto loaded = container->loadData(data);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), e);
  EXPECT_EQ(log, (std::vector<std::string>{"will1", "load1", "did1", "will2", "load2"}));
  EXPECT_FALSE(container->dataWasLoaded());

  // The same through the runtime: NO and the identical error object.
  ns::ErrorRef error;
  EXPECT_FALSE(objc::sendWithError<bool>(container->self(), "loadDataFromDataContainer:error:", error, data));
  EXPECT_EQ(error, e);
}

TEST_F(VXUIDataBindingsContainerTests, OnlyAFinishedLoadMarksTheDataLoadedAndAFailedOneNeverClearsIt) {
  EXPECT_TRUE(VXUIDataBindingsContainer::make({})->loadData(data));
  const auto empty = VXUIDataBindingsContainer::make({});
  ASSERT_TRUE(empty->loadData(data));
  EXPECT_TRUE(empty->dataWasLoaded());

  auto second = recording(2);
  const auto container = VXUIDataBindingsContainer::make({recording(1), second});
  ASSERT_TRUE(container->loadData(data));
  EXPECT_TRUE(container->dataWasLoaded());
  second->setLoadData([](const Ref<VXUIDataBinding>&, const Ref<VXDataContainer>&) { return vx_errorWithDescription("late"); });
  EXPECT_FALSE(container->loadData(data));
  EXPECT_TRUE(container->dataWasLoaded());
  log.clear();
  EXPECT_TRUE(container->saveData(data));
  EXPECT_EQ(log, (std::vector<std::string>{"willSave1", "save1", "didSave1", "willSave2", "save2", "didSave2"}));
}

TEST_F(VXUIDataBindingsContainerTests, ValidateAndSaveBeforeAnyLoadAskNoBinding) {
  const auto container = VXUIDataBindingsContainer::make({recording(1, nullptr, vx_errorWithDescription("invalid"))});
  EXPECT_TRUE(container->validateDataForSaving(data));
  EXPECT_TRUE(container->saveData(data));
  EXPECT_TRUE(log.empty());
}

TEST_F(VXUIDataBindingsContainerTests, ValidationReportsOnlyTheFirstFailureInListOrder) {
  const auto first = vx_errorWithDescription("first");
  const auto container = VXUIDataBindingsContainer::make(
      {recording(1), recording(2, nullptr, first), recording(3, nullptr, vx_errorWithDescription("second"))});
  ASSERT_TRUE(container->loadData(data));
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
  const auto keyed = VXUIDataBindingBase::make(withKey, {"Name"});
  const auto excluded = VXUIDataBindingBase::make(unavailable, {});
  excluded->setIsAvailableInBulkEditMode(false);
  const auto free = VXUIDataBindingBase::make(label, {});
  const auto container = VXUIDataBindingsContainer::make({keyed, excluded, free});
  EXPECT_TRUE(container->isEnabled());

  std::vector<bool> freeToggles;
  free->setToggleEnabled([&](const Ref<VXUIDataBinding>&, bool value) { freeToggles.push_back(value); });
  container->setIsInBulkEditMode(true);
  EXPECT_FALSE(withKey->isEnabled());
  EXPECT_FALSE(unavailable->isEnabled());
  EXPECT_TRUE(freeToggles.empty());

  container->setIsInBulkEditMode(false);
  EXPECT_FALSE(withKey->isEnabled());
  EXPECT_TRUE(freeToggles.empty());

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
    binding->setToggleEnabled([&, n](const Ref<VXUIDataBinding>&, bool v) { toggles.push_back("e" + std::to_string(n) + (v ? "+" : "-")); });
    binding->setToggleReadOnly([&, n](const Ref<VXUIDataBinding>&, bool v) { toggles.push_back("r" + std::to_string(n) + (v ? "+" : "-")); });
    bindings.push_back(binding);
  }
  const auto disabled = ns::TextField::make();
  const auto early = VXUIDataBindingBase::make(disabled, {"A"});
  early->setIsEnabled(false);
  const auto container = VXUIDataBindingsContainer::make({bindings[0], bindings[1]});
  const auto other = VXUIDataBindingsContainer::make({early});
  EXPECT_TRUE(toggles.empty());
  EXPECT_FALSE(disabled->isEnabled());
  EXPECT_TRUE(other->isEnabled());

  container->setIsReadOnly(false);
  container->setIsEnabled(true);
  EXPECT_EQ(toggles, (std::vector<std::string>{"r1-", "r2-", "e1+", "e2+"}));
  EXPECT_FALSE(container->isReadOnly());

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
    if (s.name() == std::string("isAvailableInBulkEditMode")) return objc::Value(true);
    return objc::Value();
  });
  const auto container = objc::send(objc::getClass("VXUIDataBindingsContainer"), "initWithUIBindings:",
                                    objc::Array{objc::Value(managed), objc::Value(recording(1))});
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(container, "loadDataFromDataContainer:error:", error, data));
  EXPECT_TRUE(objc::sendWithError<bool>(container, "saveDataInDataContainer:error:", error, data));
  EXPECT_EQ(log, (std::vector<std::string>{"will1", "load1", "did1", "willSave1", "save1", "didSave1"}));
  objc::send(container, "setIsInBulkEditMode:", true);
  EXPECT_EQ(received.back(), "primaryDataKey");
  EXPECT_DEATH(objc::send(objc::getClass("VXUIDataBindingsContainer"), "init"),
               "VXUIDataBindingsContainer: init\\(\\) has not been implemented");
}

}  // namespace
