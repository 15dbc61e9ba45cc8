/*
 * Exercises the notification model and the centre, largely through selectors as a runtime client
 * would. The centres that are asked or posted to are built on a bus address that leads nowhere, so
 * the tests need no desktop session; the shared default centre is only compared for identity.
 */
#include "CorvixNativeApi/UserNotifications/HVUserNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(HVUserNotificationTests, TheModelKeepsWhatItIsGiven) {
  const objc::Value cls(&objc::requireClass("HVUserNotification"));
  const objc::Value notification = objc::send(cls, "new");
  objc::send(notification, "setTitle:", "Title");
  objc::send(notification, "setIdentifier:", "n-1");
  objc::send(notification, "setRemoveWhenActivated:", true);
  objc::send(notification, "setUserInfo:", objc::Dictionary{{"k", objc::Value(1)}});
  EXPECT_EQ(objc::send<std::string>(notification, "title"), "Title");
  EXPECT_EQ(objc::send<std::string>(notification, "identifier"), "n-1");
  EXPECT_TRUE(objc::send<bool>(notification, "removeWhenActivated"));
  // Not set above, so this reads the default.
  EXPECT_FALSE(objc::send<bool>(notification, "presented"));
  EXPECT_EQ(objc::send(notification, "userInfo").dictionary()->size(), 1u);
  // An unset text reaches a message sender as nil, not as an empty string.
  EXPECT_TRUE(objc::send(notification, "subtitle").isNil());
}

TEST(HVUserNotificationCenterTests, ThePresentationQuestionIsAnsweredByTheFlag) {
  const auto center = HVUserNotificationCenter::make(ns::UserNotificationCenter::make("unix:path=/nonexistent/bus"));
  const objc::Value platform(center->platformCenter());
  const objc::Value notification(ns::UserNotification::make());
  EXPECT_FALSE(objc::send<bool>(center, "userNotificationCenter:shouldPresentNotification:", platform, notification));
  objc::send(center, "setAlwaysPresentNotifications:", true);
  // The same platform centre and notification now get the other answer, which shows that the flag
  // alone decides.
  EXPECT_TRUE(objc::send<bool>(center, "userNotificationCenter:shouldPresentNotification:", platform, notification));
  // Both ways to the default centre must lead to the same object, not merely to an equal one.
  EXPECT_TRUE(objc::identical(objc::send(&objc::requireClass("HVUserNotificationCenter"), "defaultCenter"),
                              objc::Value(HVUserNotificationCenter::defaultCenter())));
}

TEST(HVUserNotificationCenterTests, WithoutABusThePostIsLoggedAndReturns) {
  std::vector<std::string> logged;
  ns::setSystemLogSink([&](std::string_view line) { logged.emplace_back(line); });
  const auto center = HVUserNotificationCenter::make(ns::UserNotificationCenter::make("unix:path=/nonexistent/bus"));
  auto notification = HVUserNotification::make();
  notification->setTitle("Nobody hears this");
  center->postNotification(notification);
  // The sink refers to the local vector, so it is removed before the assertions: a failing ASSERT
  // leaves the test at once and would skip a later reset.
  ns::setSystemLogSink(nullptr);
  // An ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("\"Nobody hears this\" was not delivered"), std::string::npos) << logged[0];
  EXPECT_TRUE(center->platformCenter()->deliveredNotifications().empty());
}

}  // namespace
