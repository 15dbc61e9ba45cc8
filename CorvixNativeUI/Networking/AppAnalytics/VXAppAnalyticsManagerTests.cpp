#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingAppAnalytics.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using Event = RecordingAppAnalytics::Event;

class VXAppAnalyticsManagerTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("XDG_CONFIG_HOME", folder().path().c_str(), 1); }
  static TemporaryFolder& folder() {
    static TemporaryFolder instance;
    return instance;
  }
  void SetUp() override { manager_->setAnalyticsService(service_); }

  objc::Ref<RecordingAppAnalytics> service_ = RecordingAppAnalytics::make();
  objc::Ref<VXAppAnalyticsManager> manager_ = VXAppAnalyticsManager::make();
};

TEST_F(VXAppAnalyticsManagerTests, EventsPassOnlyWhileTrackingIsOnAndOnlyWithAName) {
  VXCorvixUserDefaults::shared()->setUsageStatisticsEnabled(true);
  const objc::Value manager(manager_);
  EXPECT_FALSE(objc::send<bool>(manager, "isTrackingEnabled"));
  objc::send(manager, "trackEvent:", "dropped while off");

  objc::send(manager, "setIsTrackingEnabled:", true);
  objc::send(manager, "trackEvent:", "");
  objc::send(manager, "trackEvent:properties:", "", objc::Dictionary{{"a", "b"}});
  objc::send(manager, "trackEvent:", "Opened");
  objc::send(manager, "trackEvent:properties:", "Plain", objc::Value());
  objc::send(manager, "trackEvent:properties:", "With", objc::Dictionary{{"Color Scheme", "Dark"}});
  EXPECT_EQ(service_->events(),
            (std::vector<Event>{{"Opened", std::nullopt},
                                {"Plain", std::nullopt},
                                {"With", std::map<std::string, std::string>{{"Color Scheme", "Dark"}}}}));

  service_->clear();
  objc::send(manager, "setIsTrackingEnabled:", false);
  EXPECT_FALSE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
  manager_->track("Off again", std::nullopt);
  EXPECT_TRUE(service_->events().empty());
}

TEST_F(VXAppAnalyticsManagerTests, WithoutAServiceEventsAreDropped) {
  manager_->setAnalyticsService(nullptr);
  manager_->setIsTrackingEnabled(true);
  EXPECT_TRUE(VXCorvixUserDefaults::shared()->usageStatisticsEnabled());
  manager_->track("Nowhere");
  manager_->track("Nowhere", std::map<std::string, std::string>{});
  EXPECT_TRUE(service_->events().empty());
  EXPECT_EQ(objc::send(objc::getClass("VXAppAnalyticsManager"), "shared").object()->get(),
            VXAppAnalyticsManager::shared().get());
}

}  // namespace
