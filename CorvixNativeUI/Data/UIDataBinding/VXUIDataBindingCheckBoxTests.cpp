/*
 * Runs the check box's load and save blocks against an in-memory container and checks that its
 * title follows the label text. The three control states collapse to two stored values, so a mixed
 * state does not survive a save and a load.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingCheckBox.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

TEST(VXUIDataBindingCheckBoxTests, OnAndMixedSaveTrueAndALoadIsNeverMixed) {
  const auto box = ns::Button::make();
  const auto binding = vx_bindCheckBoxToDataKey(box, "Flag");
  const auto data = InMemoryDataContainer::make();
  const std::pair<VXControlStateValue, bool> saves[] = {
      {VXControlStateValueOn, true}, {VXControlStateValueMixed, true}, {VXControlStateValueOff, false}};
  for (const auto& [state, saved] : saves) {
    box->setState(state);
    // The container is shared by the three saves. Off comes last, so false must really be written
    // over the true left by the mixed state.
    EXPECT_EQ(binding->saveData()(binding, data), nullptr);
    EXPECT_EQ(data->stored("Flag")->boolValue(), saved) << state;
  }
  for (const bool stored : {true, false}) {
    // Starting from mixed makes both loads change the box; neither can pass by leaving the state
    // as it was.
    box->setState(VXControlStateValueMixed);
    data->put("Flag", stored);
    EXPECT_EQ(binding->loadData()(binding, data), nullptr);
    EXPECT_EQ(box->state(), stored ? VXControlStateValueOn : VXControlStateValueOff);
  }
}

TEST(VXUIDataBindingCheckBoxTests, TheLabelTextIsTheTitle) {
  const auto box = ns::Button::make();
  box->setTitle("Own");
  const auto binding = vx_bindCheckBox(box);
  EXPECT_EQ(box->title(), "Own");
  binding->setLabelText("Remember");
  EXPECT_EQ(box->title(), "Remember");
  binding->setLabelText(std::nullopt);
  EXPECT_EQ(box->title(), "");
}

}  // namespace
