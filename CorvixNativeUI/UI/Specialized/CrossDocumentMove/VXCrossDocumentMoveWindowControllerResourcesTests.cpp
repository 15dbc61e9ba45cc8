/*
 * Drives the resources class by Objective-C messages, as a caller outside C++ would, then hands
 * the result to a real sheet to see that both image views show what it holds. A death test covers
 * plain init.
 */
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowControllerResources.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowController.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

TEST(VXCrossDocumentMoveWindowControllerResourcesTests, OneImageForBothFieldsShowsInBothImageViews) {
  const objc::Value image(ns::Image::make({32, 32}));
  const objc::Value resources =
      objc::send(objc::send(objc::Value(objc::getClass("VXCrossDocumentMoveWindowControllerResources")), "alloc"),
                 "initWithHeaderImage:noteImage:", image, image);
  // Pointers are compared, not pixels: the getters must give back the very object that was passed
  // in.
  EXPECT_EQ(objc::send(resources, "headerImage").object()->get(), image.object()->get());
  EXPECT_EQ(objc::send(resources, "noteImage").object()->get(), image.object()->get());

  // A context the sheet never asks here: only the set-up runs.
  const auto context = objc::ForeignObject::make({"VXCrossDocumentMoveContext"},
                                                 [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  RecordingLocalizer keys;
  const auto parent = ns::Window::make({0, 0, 700, 500});
  const auto sheet = std::make_shared<VXCrossDocumentMoveWindowController>();
  sheet->initWithLocalizer(keys.localizer(), objc::from<objc::Ref<VXCrossDocumentMoveWindowControllerResources>>(resources),
                           parent, context->adapter<VXCrossDocumentMoveContext>());
  // Asking for the window is what loads the interface, as in AppKit. The image views are outlets
  // and would still be null before that.
  ASSERT_TRUE(sheet->window());
  EXPECT_EQ(sheet->imageViewHeader()->image().get(), image.object()->get());
  EXPECT_EQ(sheet->imageViewNote()->image().get(), image.object()->get());
}

TEST(VXCrossDocumentMoveWindowControllerResourcesDeathTests, PlainInitStopsTheProgram) {
  // The threadsafe style starts the test binary afresh for the child instead of only forking,
  // which matters once other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXCrossDocumentMoveWindowControllerResources")), "init"), "init");
}

}  // namespace
