/*
 * Exercises the analytics manager through runtime messages and direct calls. One fixture puts a
 * recording service behind the manager, so its own filtering shows alone; the derived one stacks
 * manager, adaptor and local client, so a switch or event can be followed down to what the client
 * keeps. Both suites share the process-wide user defaults, so a test that depends on the stored
 * setting writes it first.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/UserDefaults.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXLocalAnalyticsClient.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingAppAnalytics.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using Event = RecordingAppAnalytics::Event;

// Puts a recorder behind a manager made anew for each test; the expectations read what reached the
// recorder.
class VXAppAnalyticsManagerTests : public ::testing::Test {
 protected:
  // Points the configuration directory at a temporary folder, so stored settings stay out of the
  // user's own. The derived fixture inherits this, and the function-local static gives both suites
  // the same folder.
  static void SetUpTestSuite() { setenv("XDG_CONFIG_HOME", folder().path().c_str(), 1); }
  static TemporaryFolder& folder() {
    static TemporaryFolder instance;
    return instance;
  }
  void SetUp() override { manager_->setAnalyticsService(service_); }

  objc::Ref<RecordingAppAnalytics> service_ = RecordingAppAnalytics::make();
  objc::Ref<VXAppAnalyticsManager> manager_ = VXAppAnalyticsManager::make();
};

// The stored setting is turned on first, so the false that follows shows that a new manager does
// not take its state from it.
TEST_F(VXAppAnalyticsManagerTests, EventsPassOnlyWhileTrackingIsOnAndOnlyWithAName) {
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(true);
  const objc::Value manager(manager_);
  EXPECT_FALSE(objc::send<bool>(manager, "isTrackingEnabled"));
  objc::send(manager, "trackEvent:", "dropped while off");

  objc::send(manager, "setIsTrackingEnabled:", true);
  // Both calls carry an empty name while tracking is on; neither appears in the expected list,
  // which holds just the three named events.
  objc::send(manager, "trackEvent:", "");
  objc::send(manager, "trackEvent:properties:", "", objc::Dictionary{{"a", "b"}});
  objc::send(manager, "trackEvent:", "Opened");
  // A nil properties value must arrive as no properties at all, not as an empty map.
  objc::send(manager, "trackEvent:properties:", "Plain", objc::Value());
  objc::send(manager, "trackEvent:properties:", "With", objc::Dictionary{{"Color Scheme", "Dark"}});
  EXPECT_EQ(service_->events(),
            (std::vector<Event>{{"Opened", std::nullopt},
                                {"Plain", std::nullopt},
                                {"With", std::map<std::string, std::string>{{"Color Scheme", "Dark"}}}}));

  // Emptied here so that the last check can fail only on an event tracked after the switch went
  // off.
  service_->clear();
  objc::send(manager, "setIsTrackingEnabled:", false);
  EXPECT_FALSE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
  manager_->track("Off again", std::nullopt);
  EXPECT_TRUE(service_->events().empty());
}

// Compares addresses, so a class method that made a second manager would fail even if the two
// behaved alike.
TEST_F(VXAppAnalyticsManagerTests, TheSharedManagerIsReachableByName) {
  EXPECT_EQ(objc::send(objc::getClass("VXAppAnalyticsManager"), "shared").object()->get(),
            VXAppAnalyticsManager::shared().get());
}

// Over the shipped client: the adaptor, the client's switch and the stored setting together.
class VXAppAnalyticsManagerOverTheClientTests : public VXAppAnalyticsManagerTests {
 protected:
  // Skips the base fixture's wiring of the recorder; these tests use overClient_, not manager_.
  void SetUp() override {}

  // Members are built in declaration order, and each one here is passed to the next, so the order
  // must stay.
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  std::shared_ptr<VXLocalAnalyticsClient> client_ = VXLocalAnalyticsClient::make(logger_);
  objc::Ref<VXServiceAppAnalytics> adaptor_ = VXServiceAppAnalytics::make(client_);
  objc::Ref<VXAppAnalyticsManager> overClient_ = VXAppAnalyticsManager::make(adaptor_);
  objc::Value bridged_{overClient_};
};

TEST_F(VXAppAnalyticsManagerOverTheClientTests, AFreshManagerIsOffWhateverIsStoredAndDropsEverything) {
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(true);
  // With the adaptor started and the client enabled by default, only the fresh manager's own
  // switch is left to drop the events.
  ASSERT_TRUE(adaptor_->start("secret"));
  const auto fresh = VXAppAnalyticsManager::make(adaptor_);
  EXPECT_FALSE(fresh->isTrackingEnabled());
  fresh->track("Opened");
  fresh->track("Themed", std::map<std::string, std::string>{{"a", "b"}});
  EXPECT_TRUE(client_->events().empty());
  EXPECT_TRUE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
}

TEST_F(VXAppAnalyticsManagerOverTheClientTests, EventsBeforeTheStartAreLostEvenWithTrackingOn) {
  objc::send(bridged_, "setIsTrackingEnabled:", true);
  objc::send(bridged_, "trackEvent:", "Lost");
  ASSERT_TRUE(adaptor_->start("secret"));
  // The start does not replay what was tracked earlier: "Lost" was dropped, not queued.
  EXPECT_TRUE(client_->events().empty());

  objc::send(bridged_, "trackEvent:", "Opened");
  objc::send(bridged_, "trackEvent:properties:", "Plain", objc::Value());
  // The numeric "n" is filtered out and the string entry stays, so the event is kept with one
  // property.
  objc::send(bridged_, "trackEvent:properties:", "Themed", objc::Dictionary{{"Color Scheme", "Light"}, {"n", 1}});
  // A nil name counts as empty, so the manager drops it and the expected list ends at "Themed".
  objc::send(bridged_, "trackEvent:", objc::Value());
  EXPECT_EQ(client_->events(),
            (std::vector<VXLocalAnalyticsClient::Event>{
                {"secret", "Opened", std::nullopt},
                {"secret", "Plain", std::nullopt},
                {"secret", "Themed", std::map<std::string, std::string>{{"Color Scheme", "Light"}}}}));

  // The adaptor's switch is the client's: nothing new is kept while it is off.
  objc::send(objc::Value(adaptor_), "setIsEnabled:", false);
  objc::send(bridged_, "trackEvent:", "While the client is off");
  EXPECT_EQ(client_->events().size(), 3u);
  for (const auto& entry : logger_->entries()) EXPECT_EQ(entry.message.find("secret"), std::string::npos);
}

TEST_F(VXAppAnalyticsManagerOverTheClientTests, SwitchingOffReachesTheClientAndTheSettingWithoutAStart) {
  client_->setEnabled(true);
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(true);
  objc::send(bridged_, "setIsTrackingEnabled:", false);
  EXPECT_FALSE(client_->isEnabled());
  EXPECT_FALSE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
  EXPECT_FALSE(adaptor_->isStarted());
  // The same value again repeats every step.
  client_->setEnabled(true);
  // The manager is already off while the client was switched on behind it. A setter that returned
  // early on an unchanged value would leave the client enabled and fail the next check.
  objc::send(bridged_, "setIsTrackingEnabled:", false);
  EXPECT_FALSE(client_->isEnabled());
  objc::send(bridged_, "setIsTrackingEnabled:", true);
  EXPECT_TRUE(client_->isEnabled());
  EXPECT_TRUE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
  EXPECT_TRUE(objc::send<bool>(bridged_, "isTrackingEnabled"));
}

}  // namespace
