/*
 * Creates a tab item purely through runtime messages, changes it the same way, then reads it back
 * as a native object to show that both sides see one state. The identifier starts as a string and
 * becomes a number, as it may hold any object value.
 */
#include "Platform/AppKit/TabViewItem.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(TabViewItemTests, KeepsItsIdentifierAndLabelThroughTheRuntime) {
  const objc::Value item = objc::send(objc::getClass("NSTabViewItem"), "initWithIdentifier:", "session-1");
  EXPECT_EQ(objc::classOf(item)->name(), "NSTabViewItem");
  EXPECT_EQ(objc::send<std::string>(item, "identifier"), "session-1");
  EXPECT_EQ(objc::send<std::string>(item, "label"), "");
  objc::send(item, "setLabel:", "Server");
  objc::send(item, "setIdentifier:", 7);
  const auto native = objc::from<objc::Ref<ns::TabViewItem>>(item);
  EXPECT_EQ(native->label(), "Server");
  EXPECT_EQ(native->identifier().int64Value(), 7);
}

}  // namespace
