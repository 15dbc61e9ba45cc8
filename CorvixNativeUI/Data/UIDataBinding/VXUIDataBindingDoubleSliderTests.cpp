/*
 * Saves a slider's value, loads another one back, and checks that the Objective-C selector makes
 * the double kind of binding.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDoubleSlider.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/SliderBindingAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

TEST(VXUIDataBindingDoubleSliderTests, TheValueIsSavedExactlyAsTheSliderReportsIt) {
  const auto slider = ns::Slider::make();
  const auto binding = vx_bindDoubleToDataKey(slider, "Zoom");
  const auto data = InMemoryDataContainer::make();
  slider->setDoubleValue(0.3);
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  // Compared with what the slider reports rather than with 0.3, so the check concerns the binding
  // alone and not how the slider keeps the number.
  EXPECT_EQ(data->stored("Zoom")->doubleValue(), slider->doubleValue());
  // 0.75 has an exact binary form, so comparing for equality is sound.
  data->put("Zoom", 0.75);
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(slider->doubleValue(), 0.75);
  EXPECT_EQ(objc::classOf(objc::send(slider, "vx_bindDouble"))->name(), "VXUIDataBindingDoubleSlider");
}

}  // namespace
