/*
 * Tests the placeholder controller from initialisation to a filled view, and the ways it stops the
 * program. Asking for the view loads the named interface file, whose builder connects the outlets,
 * and awakeFromNib then fills them. Two extra interface files, registered before the tests run,
 * let the missing-outlet checks be reached without changing the real one.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXDashboardEmptyViewController;

// Variants of the interface file: the real one with an outlet left unconnected.
const bool variants = [] {
  // Builds the complete interface first and then clears one outlet, so the label is still in the
  // window but the controller can't reach it. The real builder is looked up only when this one is
  // called, so the order in which the two are registered doesn't matter.
  ns::InterfaceBuilders::add("DashboardEmptyWithoutText", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setTextFieldNoDashboardAvailable(nullptr);
    return window;
  });
  ns::InterfaceBuilders::add("DashboardEmptyWithoutImage", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setImageViewInfo(nullptr);
    return window;
  });
  return true;
}();

// Creates the controller by messages, as an Objective-C caller would; C::make would bypass the
// registered initialiser.
objc::Value made(const objc::Ref<VXDashboardEmptyViewControllerResources>& resources) {
  return objc::send(objc::send(objc::Value(objc::getClass("VXDashboardEmptyViewController")), "alloc"),
                    "initWithResources:", resources);
}

TEST(VXDashboardEmptyViewControllerTests, TextAndImageAppearOnTheFirstViewRequest) {
  const auto image = ns::Image::make({64, 64});
  const auto controller = objc::from<objc::Ref<C>>(made(VXDashboardEmptyViewControllerResources::make("No dashboard.", image)));
  EXPECT_FALSE(controller->isViewLoaded());
  EXPECT_EQ(controller->textFieldNoDashboardAvailable(), nullptr) << "nothing loads before the view is asked for";
  const objc::Value view = objc::send(objc::Value(controller), "view");
  ASSERT_FALSE(view.isNil());
  EXPECT_EQ(controller->textFieldNoDashboardAvailable()->stringValue(), "No dashboard.");
  EXPECT_EQ(controller->imageViewInfo()->image(), image);
  // Being connected isn't enough: the label must also sit inside the view the controller hands
  // out.
  EXPECT_TRUE(controller->textFieldNoDashboardAvailable()->isDescendantOf(controller->view()));
}

TEST(VXDashboardEmptyViewControllerTests, AnEmptyTextShowsEmptyAndTheImageStillShows) {
  const auto image = ns::Image::make({64, 64});
  const auto controller = C::make(VXDashboardEmptyViewControllerResources::make("", image));
  // Called for its effect alone: it loads the interface file and so fills the outlets read below.
  controller->view();
  EXPECT_EQ(controller->textFieldNoDashboardAvailable()->stringValue(), "");
  EXPECT_EQ(controller->imageViewInfo()->image(), image);
  // Refused in the initialiser, before any view is loaded.
  EXPECT_THROW(made(nullptr), ns::Exception);
}

TEST(VXDashboardEmptyViewControllerDeathTests, MissingOutletsAndRefusedInitialisersStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A lambda, so every controller gets its own new resources.
  const auto resources = [] { return VXDashboardEmptyViewControllerResources::make("x", ns::Image::make({1, 1})); };
  // Construction succeeds with either variant; the program stops only when view() leads to
  // awakeFromNib.
  EXPECT_DEATH(C::make(resources(), "DashboardEmptyWithoutText")->view(), "textFieldNoDashboardAvailable is not connected");
  EXPECT_DEATH(C::make(resources(), "DashboardEmptyWithoutImage")->view(), "imageViewInfo is not connected");
  const objc::Value cls(objc::getClass("VXDashboardEmptyViewController"));
  // The pattern is a regular expression, hence the escaped parentheses around "coder:".
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "has not been implemented");
  EXPECT_DEATH(objc::send(cls, "init"), "init");
}

}  // namespace
