/*
 * Exercises the resources class through Objective-C messages rather than C++ calls, so the
 * registered selectors and the argument conversion are tested along with the stored values. Each
 * case starts from a freshly allocated object.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewControllerResources.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

const char* initializer = "initWithNoDashboardAvailableText:infoImage:";

objc::Value allocated() {
  return objc::send(objc::Value(objc::getClass("VXDashboardEmptyViewControllerResources")), "alloc");
}

TEST(VXDashboardEmptyViewControllerResourcesTests, TextAndImageReadBackAsGiven) {
  const objc::Value image(ns::Image::make({32, 32}));
  const objc::Value made = objc::send(allocated(), initializer, "No dashboard available.", image);
  EXPECT_EQ(*objc::send(made, "noDashboardAvailableText").string(), "No dashboard available.");
  // Compares addresses: the getter must hand back the very image object it was given, not an equal
  // one.
  EXPECT_EQ(objc::send(made, "infoImage").object()->get(), image.object()->get());
  const objc::Value empty = objc::send(allocated(), initializer, "", image);
  EXPECT_EQ(*objc::send(empty, "noDashboardAvailableText").string(), "");
}

TEST(VXDashboardEmptyViewControllerResourcesTests, NilTextOrImageIsRefused) {
  // The first call fails in the registered method's text check, the second in the initialiser's
  // image check.
  EXPECT_THROW(objc::send(allocated(), initializer, objc::Value(), ns::Image::make({1, 1})), ns::Exception);
  EXPECT_THROW(objc::send(allocated(), initializer, "text", objc::Value()), ns::Exception);
}

TEST(VXDashboardEmptyViewControllerResourcesDeathTests, PlainInitStopsTheProgram) {
  // The threadsafe style runs the death test in a fresh run of the test binary instead of
  // continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXDashboardEmptyViewControllerResources")), "init"), "init");
}

}  // namespace
