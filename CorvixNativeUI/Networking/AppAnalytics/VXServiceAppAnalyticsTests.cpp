/*
 * Tests the adaptor over a real local client with a recording logger, then the client and the
 * shared objects on their own. Most calls go through the runtime by selector, which covers the
 * value conversions as well as the forwarding. Results are read from the client's kept events and
 * from the log, and the concurrent tests join their threads before checking the totals.
 */
#include "CorvixNativeUI/Networking/AppAnalytics/VXServiceAppAnalytics.h"

#include <gtest/gtest.h>

#include <thread>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXLocalAnalyticsClient.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"

namespace {

using Event = VXLocalAnalyticsClient::Event;
using Properties = std::map<std::string, std::string>;

// Gives each test its own client, so neither the start nor the switch carries over. service_ is
// the same adaptor as adaptor_, wrapped for sending messages.
class VXServiceAppAnalyticsTests : public ::testing::Test {
 protected:
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  std::shared_ptr<VXLocalAnalyticsClient> client_ = VXLocalAnalyticsClient::make(logger_);
  objc::Ref<VXServiceAppAnalytics> adaptor_ = VXServiceAppAnalytics::make(client_);
  objc::Value service_{adaptor_};
};

TEST_F(VXServiceAppAnalyticsTests, EventsBeforeTheStartAreLostAndASecondStartKeepsTheFirst) {
  // Sent before the start; the full list compared further down would show it if it had been
  // queued.
  objc::send(service_, "trackEvent:", "Too early");
  EXPECT_FALSE(objc::send<bool>(service_, "isStarted"));

  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(service_, "startWithAppSecret:error:", error, "first-secret"));
  EXPECT_FALSE(error);
  EXPECT_TRUE(objc::send<bool>(service_, "isStarted"));
  EXPECT_EQ(client_->services(), std::vector{VXAnalyticsClientService::analytics});

  // The refused start must change nothing: the events below still carry "first-secret".
  EXPECT_FALSE(objc::sendWithError<bool>(service_, "startWithAppSecret:error:", error, "second-secret"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "App Analytics have already been started");
  EXPECT_EQ(error->code(), 0);
  EXPECT_EQ(error->domain(), vx_frameworkErrorDomain());
  // Checks for the shared error itself, beyond the matching text, code and domain.
  EXPECT_EQ(error, VXServiceAppAnalytics::alreadyStartedError());

  objc::send(service_, "trackEvent:", "Opened");
  objc::send(service_, "trackEvent:properties:", "Themed", objc::Dictionary{{"Color Scheme", "Dark"}});
  objc::send(service_, "trackEvent:properties:", "Plain", objc::Value());
  EXPECT_EQ(client_->events(), (std::vector<Event>{{"first-secret", "Opened", std::nullopt},
                                                   {"first-secret", "Themed", Properties{{"Color Scheme", "Dark"}}},
                                                   {"first-secret", "Plain", std::nullopt}}));

  // The client says once that nothing is sent, and never what the secret is.
  ASSERT_EQ(logger_->entries().size(), 1u);
  // A single entry after two starts shows that the refused one never led to a second message.
  EXPECT_EQ(logger_->entries()[0].level, VXLogLevel::verbose);
  EXPECT_EQ(logger_->entries()[0].message, VXLocalAnalyticsClient::notConfiguredMessage);
  // Both secrets contain the word "secret", so one search covers them in the message and in the
  // details.
  for (const auto& entry : logger_->entries()) {
    EXPECT_EQ(entry.message.find("secret"), std::string::npos);
    EXPECT_EQ(entry.details.find("secret"), std::string::npos);
  }
}

TEST_F(VXServiceAppAnalyticsTests, TheSwitchIsTheClientsAndADisabledClientKeepsNothing) {
  // Started first, so that the event dropped below can be lost only to the switch.
  ASSERT_TRUE(adaptor_->start("s"));
  EXPECT_TRUE(objc::send<bool>(service_, "isEnabled"));
  objc::send(service_, "setIsEnabled:", false);
  EXPECT_FALSE(client_->isEnabled());
  objc::send(service_, "trackEvent:", "Dropped by the client");
  EXPECT_TRUE(client_->events().empty());

  // Another adaptor over the same client shares its switch, but not the start flag.
  const auto other = VXServiceAppAnalytics::make(client_);
  EXPECT_FALSE(other->isEnabled());
  EXPECT_FALSE(other->isStarted());
  // Turns the shared client back on, which also matters below: with the client enabled, "Not
  // started" can be dropped only by the cleared start flag.
  other->setIsEnabled(true);
  EXPECT_TRUE(adaptor_->isEnabled());

  // The flag is only this object's: clearing it stops forwarding.
  objc::send(service_, "setIsStarted:", false);
  adaptor_->track("Not started");
  EXPECT_TRUE(client_->events().empty());
}

TEST_F(VXServiceAppAnalyticsTests, TheBridgesNilsAreEmptyAndOnlyStringPropertiesPass) {
  ns::ErrorRef error;
  // A nil secret still counts as a start, since the client stores it as a present, empty string.
  EXPECT_TRUE(objc::sendWithError<bool>(service_, "startWithAppSecret:error:", error, objc::Value()));
  objc::send(service_, "trackEvent:", objc::Value());
  // Only "text" holds a string; the number, the nil and the array are left out without failing the
  // event.
  objc::send(service_, "trackEvent:properties:", "Mixed",
             objc::Dictionary{{"text", "yes"}, {"number", 3}, {"nothing", objc::Value()}, {"list", objc::Array{"a"}}});
  // Unlike the manager, the adaptor passes on an event with an empty name.
  EXPECT_EQ(client_->events(),
            (std::vector<Event>{{"", "", std::nullopt}, {"", "Mixed", Properties{{"text", "yes"}}}}));
  // A value of the wrong type raises an exception, where nil is accepted as absent.
  EXPECT_THROW(objc::send(service_, "trackEvent:properties:", "Odd", "not a dictionary"), ns::Exception);
  EXPECT_THROW(objc::send(service_, "trackEvent:", 5), ns::Exception);
}

// Eight threads race to start one adaptor. The atomic exchange lets exactly one of them see the
// flag down; the other seven get the error.
TEST_F(VXServiceAppAnalyticsTests, ConcurrentStartsStartTheClientOnce) {
  std::atomic<int> succeeded = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      // The counter is atomic because several threads could reach the increment together.
      if (adaptor_->start("secret-" + std::to_string(i))) ++succeeded;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(logger_->entries().size(), 1u);
}

TEST(VXLocalAnalyticsClientTests, KeepsTheNewestEventsUpToItsCapacity) {
  const auto client = VXLocalAnalyticsClient::make(RecordingLogger::make());
  client->start("s", {VXAnalyticsClientService::analytics});
  // Ignored because the client has already started; the last check finds "s" on the newest event,
  // not "later".
  client->start("later", {});
  // The bound is inclusive, so 1001 events named "0" to "1000" are sent. The last one pushes out
  // "0", leaving "1" at the front and "1000" at the back.
  for (std::size_t i = 0; i <= VXLocalAnalyticsClient::capacity; ++i) client->trackEvent(std::to_string(i));
  const auto events = client->events();
  ASSERT_EQ(events.size(), VXLocalAnalyticsClient::capacity);
  EXPECT_EQ(events.front().name, "1");
  EXPECT_EQ(events.back().name, std::to_string(VXLocalAnalyticsClient::capacity));
  EXPECT_EQ(events.back().appSecret, "s");
}

TEST(VXServiceAppAnalyticsSharedTests, SharedObjectsAreMadeOnceEvenUnderConcurrentFirstUse) {
  // Sized up front so each thread writes only its own slot; the vector never grows, and no lock is
  // needed.
  std::vector<const void*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      seen[i] = objc::send(objc::getClass("VXServiceAppAnalytics"), "shared").object()->get();
      // Two calls in one thread must give the same object while other threads are asking for it
      // too.
      EXPECT_EQ(objc::send(objc::getClass("VXServiceAppAnalytics"), "alreadyStartedError").object()->get(),
                objc::send(objc::getClass("VXServiceAppAnalytics"), "alreadyStartedError").object()->get());
    });
  for (auto& thread : threads) thread.join();
  for (const auto* object : seen) EXPECT_EQ(object, VXServiceAppAnalytics::shared().get());
}

}  // namespace
