/*
 * Checks that label text and button title stay in step, both through the C++ binding and through
 * the runtime's vx_bindWithTitle: message.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingButton.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXUIDataBindingButtonTests, TheLabelTextIsTheTitle) {
  const auto button = ns::Button::make();
  button->setTitle("Own");
  const auto binding = vx_bindButton(button);
  EXPECT_EQ(button->title(), "Own");
  binding->setLabelText("Renamed");
  EXPECT_EQ(button->title(), "Renamed");
  EXPECT_EQ(binding->labelText(), "Renamed");
  binding->setLabelText(std::nullopt);
  EXPECT_EQ(button->title(), "");

  const auto titled = objc::send(button, "vx_bindWithTitle:", "Test");
  EXPECT_EQ(objc::classOf(titled)->name(), "VXUIDataBindingButton");
  EXPECT_EQ(button->title(), "Test");
  // A nil title is not the same as binding without a title: it clears "Test", whereas
  // vx_bindButton left "Own" in place.
  objc::send(button, "vx_bindWithTitle:", objc::Value());
  EXPECT_EQ(button->title(), "");
}

}  // namespace
