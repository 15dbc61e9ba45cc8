/*
 * Checks how a configuration stores its values and how they arrive in the platform alerts built
 * from it. Many calls go through objc::send, so the selector table and its argument conversions
 * are exercised together with the C++ methods. The fixture makes a new configuration for each test
 * and puts the system version back afterwards. The last test covers classes whose plain init must
 * stop the program.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlertConfiguration.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

objc::Value cls(const char* name) { return objc::Value(&objc::requireClass(name)); }

// Made through the Objective-C initialiser, so the destructive flag takes the same path as for a
// caller that sends messages.
objc::Ref<VXAlertButton> button(const char* title, bool destructive = false) {
  return objc::from<objc::Ref<VXAlertButton>>(
      objc::send(cls("VXAlertButton"), "initWithTitle:hasDestructiveAction:", title, destructive));
}

class VXAlertConfigurationTests : public testing::Test {
 protected:
  // The process info is shared by the whole process, so a version set in one test would otherwise
  // carry over to the next.
  void TearDown() override {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  }
  UserDriver driver;
  const objc::Ref<VXAlertConfiguration> configuration =
      objc::from<objc::Ref<VXAlertConfiguration>>(objc::send(cls("VXAlertConfiguration"), "new"));
};

TEST_F(VXAlertConfigurationTests, ANewConfigurationHasThePlatformsDefaultsAndOneOKButton) {
  EXPECT_EQ(configuration->style(), VXAlertStyle::warning);
  EXPECT_EQ(configuration->title(), "Alert");
  EXPECT_EQ(configuration->message(), "");
  EXPECT_EQ(configuration->firstButton()->title(), "OK");
  EXPECT_EQ(configuration->firstButton()->index(), VXAlertButtonIndex::first);
  EXPECT_FALSE(configuration->secondButton());
  const auto alert = configuration->createNSAlert();
  // An untouched configuration still gives one button, as the constructor fills the first slot and
  // leaves the other two empty.
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(alert->buttons()[0]->title(), "OK");
  EXPECT_EQ(configuration->firstButton()->nsButton(), alert->buttons()[0]);
}

// Follows one button through the slots. It becomes second, then third while still stored as
// second, because each setter overwrites the index. Replacing it in the third slot and emptying
// the second leave its index alone, since a setter writes to the incoming button and not to the
// outgoing one.
TEST_F(VXAlertConfigurationTests, StoringAButtonGivesItItsPositionsIndex) {
  const auto reused = button("Retry");
  objc::send(objc::Value(configuration), "setSecondButton:", reused);
  EXPECT_EQ(reused->index(), VXAlertButtonIndex::second);
  objc::send(objc::Value(configuration), "setThirdButton:", reused);
  EXPECT_EQ(reused->index(), VXAlertButtonIndex::third) << "one stored twice carries the later";
  const auto replacement = button("Other");
  configuration->setThirdButton(replacement);
  EXPECT_EQ(reused->index(), VXAlertButtonIndex::third) << "a replaced button keeps its index";
  configuration->setSecondButton(nullptr);
  EXPECT_EQ(reused->index(), VXAlertButtonIndex::third) << "storing nothing changes no button";

  const auto first = configuration->firstButton();
  const objc::Value refused = objc::Value(configuration);
  EXPECT_THROW(objc::send(refused, "setFirstButton:", objc::Value()), ns::Exception);
  // The exception comes before the assignment, so the same first button is still stored.
  EXPECT_EQ(configuration->firstButton(), first);
  // 4 and -1 are refused and the index stays third, whereas 0 is accepted and read back.
  EXPECT_THROW(objc::send(objc::Value(reused), "setIndex:", std::int64_t{4}), ns::Exception);
  EXPECT_THROW(objc::send(objc::Value(reused), "setIndex:", std::int64_t{-1}), ns::Exception);
  EXPECT_EQ(reused->index(), VXAlertButtonIndex::third);
  objc::send(objc::Value(reused), "setIndex:", std::int64_t{0});
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(reused), "index"), 0);
}

TEST_F(VXAlertConfigurationTests, StylesAbove2AreInformational) {
  struct Case {
    std::uint64_t in;
    std::uint64_t out;
  };
  // Each number is checked on three paths: stored and read back, converted by VXAlert's class
  // method, and set on the alert that is built. 2 is the last number kept as it is; 3 and 1000
  // both come out as 1.
  for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 1}, Case{1000, 1}}) {
    objc::send(objc::Value(configuration), "setStyle:", c.in);
    EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(configuration), "style"), c.out) << c.in;
    EXPECT_EQ(objc::send<std::uint64_t>(cls("VXAlert"), "nsAlertStyleForAlertStyle:", c.in), c.out) << c.in;
    EXPECT_EQ(configuration->createNSAlert()->alertStyle(), c.out) << c.in;
  }
}

TEST_F(VXAlertConfigurationTests, TheDestructiveFlagIsSetFromMacOS11Only) {
  configuration->setFirstButton(button("Delete", true));
  struct Case {
    ns::OperatingSystemVersion system;
    bool destructive;
  };
  // One configuration serves all three systems, because createNSAlert asks for the version on
  // every call. 10.15.7 lies just below the 11.0.0 limit, so the flag stored as true does not
  // reach the platform button.
  for (const auto& c : {Case{{11, 0, 0}, true}, Case{{14, 0, 0}, true}, Case{{10, 15, 7}, false}}) {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(c.system);
    EXPECT_EQ(configuration->createNSAlert()->buttons()[0]->hasDestructiveAction(), c.destructive) << c.system.majorVersion;
  }
}

TEST_F(VXAlertConfigurationTests, TheAlertShowsEverythingTheConfigurationHolds) {
  // The setter takes an optional string, so nil arrives as an empty optional and is stored as "".
  objc::send(objc::Value(configuration), "setTitle:", objc::Value());
  EXPECT_EQ(configuration->title(), "") << "nil reads as empty";
  configuration->setTitle("Quit Corvix?");
  configuration->setMessage("Two sessions are open.");
  configuration->setSecondButton(button("Cancel"));
  configuration->setShowSuppressionButton(true);
  const auto accessory = ns::View::make({0, 0, 200, 40});
  const auto responder = ns::View::make();
  configuration->setAccessoryView(accessory);
  configuration->setInitialFirstResponder(responder);
  const auto icon = ns::Image::make({32, 32});
  configuration->setCustomIcon(icon);

  const auto alert = configuration->createNSAlert();
  EXPECT_EQ(alert->messageText(), "Quit Corvix?");
  EXPECT_EQ(alert->informativeText(), "Two sessions are open.");
  // The third slot is empty, so two platform buttons are made: the constructor's OK and then
  // Cancel.
  ASSERT_EQ(alert->buttons().size(), 2u);
  EXPECT_EQ(alert->buttons()[0]->title(), "OK") << "the default first";
  EXPECT_EQ(alert->buttons()[1]->title(), "Cancel");
  EXPECT_TRUE(alert->showsSuppressionButton());
  EXPECT_EQ(alert->suppressionButton()->title(), "") << "no caption when none is set";
  EXPECT_EQ(alert->accessoryView(), accessory);
  EXPECT_EQ(alert->icon(), icon);
  EXPECT_EQ(alert->window()->initialFirstResponder(), responder);

  // The title is changed after the first alert was built, so it shows in the second alert.
  // Building that one also moves the button's link from the first alert to the second.
  configuration->setSuppressionButtonTitle("Do not ask again");
  const auto again = configuration->createNSAlert();
  EXPECT_EQ(again->suppressionButton()->title(), "Do not ask again");
  EXPECT_EQ(configuration->secondButton()->nsButton(), again->buttons()[1]) << "the most recent alert's button";
}

using VXAlertModelDeathTest = VXAlertConfigurationTests;

// EXPECT_DEATH runs the statement in a child process, so the stop does not end the test run. The
// message is matched as a regular expression, hence the escaped parentheses. The fixture's alias
// ends in DeathTest, which makes GoogleTest run it ahead of the other suites.
TEST_F(VXAlertModelDeathTest, APlainInitOfAClassThatNeedsArgumentsStopsTheProgram) {
  for (const char* name : {"VXAlert", "VXAlertButton", "VXAlertResult"})
    EXPECT_DEATH(objc::send(cls(name), "init"), std::string(name) + ": init\\(\\) has not been implemented");
}

}  // namespace
