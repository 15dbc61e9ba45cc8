/*
 * Checks the resources from C++ and through Objective-C messages. The defaults must be the very
 * objects the system and the strength meter hand out, a missing value must raise, and a field
 * given new resources must pass the labels to its meter but leave its existing buttons alone. The
 * cases that end the process run as death tests.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldResources.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "Platform/AppKit/StatusImages.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Value;

TEST(VXFancyPasswordFieldResourcesTests, TheDefaultsAreTheSystemImagesAndTheDefaultMeter) {
  const auto& resources = VXFancyPasswordFieldResources::defaultResources();
  // References compare by identity, so this shows that the Objective-C class method returns the
  // same shared instance.
  EXPECT_EQ(objc::send<objc::Ref<VXFancyPasswordFieldResources>>(objc::getClass("VXFancyPasswordFieldResources"), "default"),
            resources);
  EXPECT_EQ(resources->toggleButtonImage(), ns::Image::imageNamed(ns::ImageNameStatusNone));
  EXPECT_TRUE(resources->toggleButtonImage()->isTemplate());
  EXPECT_EQ(resources->generatorButtonImage(), ns::Image::imageNamed(ns::ImageNameShareTemplate));
  EXPECT_EQ(resources->strengthColors(), VXPasswordFieldStrengthColors::defaultColors());
  EXPECT_EQ(resources->strengthLabels(), VXPasswordFieldStrengthLabels::defaultLabels());
}

TEST(VXFancyPasswordFieldResourcesTests, AllFourAreRequiredAndAFieldGivenThemKeepsItsButtonImages) {
  const auto image = ns::Image::make({16, 16});
  const auto colors = VXPasswordFieldStrengthColors::defaultColors();
  const auto labels = VXPasswordFieldStrengthLabels::make("a", "b", "c", "d", "e");
  // Leaves out one image here and one of the meter's values below; the same condition covers the
  // other two arguments.
  EXPECT_THROW(VXFancyPasswordFieldResources::make(image, nullptr, colors, labels), ns::Exception);
  EXPECT_THROW(VXFancyPasswordFieldResources::make(image, image, colors, nullptr), ns::Exception);

  // The field rates its text, so the word list is loaded before one is made.
  VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
  const auto field = VXFancyPasswordField::make({0, 0, 200, 22});
  field->setHasToggleButton(true);
  // Taken before the resources change, so the last check shows that the button kept its old image
  // and did not take the new 16 by 16 one.
  const auto before = field->toggleButton()->image();
  const auto mine = VXFancyPasswordFieldResources::make(image, image, colors, labels);
  objc::send(Value(field), "setResources:", Value(mine));
  EXPECT_EQ(field->resources(), mine);
  EXPECT_EQ(field->strengthLabels(), labels);
  EXPECT_EQ(field->toggleButton()->image(), before);
}

TEST(VXFancyPasswordFieldResourcesDeathTests, AMissingSystemImageOrAPlainInitStopsTheProgram) {
  // This style runs the test binary afresh for the death statement, which suits a process that may
  // have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VXFancyPasswordFieldResources::fromSystemImages(ns::ImageNameStatusNone, "NSNoSuchImage"),
               "Failed to create image named NSNoSuchImage");
  EXPECT_DEATH(objc::send(objc::getClass("VXFancyPasswordFieldResources"), "init"), "init");
}

}  // namespace
