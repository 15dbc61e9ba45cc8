/*
 * Exercises browsing, resolving and comparing network services as a delegate sees them. The tests
 * that talk to Avahi hand one recorder to the browser or service and then spin the main run loop
 * until the expected callbacks have been gathered. Published services carry a random type, so that
 * only the test's own announcements are counted. The equality test works on plain objects and
 * needs neither a run loop nor Avahi.
 */
#include "Platform/Network/NetServiceBrowser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "testsupport/AvahiTesting.h"

// Keeps what a browser and its services said.
class NetServiceBrowserTestsRecorder final : public objc::Object,
                                             public ns::NetServiceBrowserDelegate,
                                             public ns::NetServiceDelegate {
 public:
  OBJC_OBJECT
  void netServiceBrowserDidFindService(const objc::Ref<ns::NetServiceBrowser>&, const objc::Ref<ns::NetService>& service,
                                       bool moreComing) override {
    found.push_back({service, moreComing});
  }
  void netServiceBrowserDidRemoveService(const objc::Ref<ns::NetServiceBrowser>&, const objc::Ref<ns::NetService>& service,
                                         bool) override {
    removed.push_back(service->name());
  }
  void netServiceBrowserDidNotSearch(const objc::Ref<ns::NetServiceBrowser>&, const objc::Dictionary& info) override {
    failures.push_back(info);
  }
  // Browser and service stops share this counter, so a test that expects one stop also notices a
  // stray one from the other.
  void netServiceBrowserDidStopSearch(const objc::Ref<ns::NetServiceBrowser>&) override { ++stops; }
  void netServiceDidResolveAddress(const objc::Ref<ns::NetService>& service) override { resolved.push_back(service); }
  void netServiceDidNotResolve(const objc::Ref<ns::NetService>&, const objc::Dictionary& info) override {
    failures.push_back(info);
  }
  void netServiceDidStop(const objc::Ref<ns::NetService>&) override { ++stops; }

  // The second half of each pair is the more-coming flag of that callback.
  std::vector<std::pair<objc::Ref<ns::NetService>, bool>> found;
  std::vector<std::string> removed;
  std::vector<objc::Ref<ns::NetService>> resolved;
  std::vector<objc::Dictionary> failures;
  int stops = 0;
};

// The protocol names match those registered in NetServiceDelegate.cpp.
VX_CLASS(NetServiceBrowserTestsRecorder, .protocols = {"NSNetServiceBrowserDelegate", "NSNetServiceDelegate"});

namespace {

using namespace std::chrono_literals;
using Recorder = NetServiceBrowserTestsRecorder;
// Only an upper bound: a wait ends as soon as its predicate holds. It must stay above the
// seven-second resolve below.
constexpr auto patience = 20s;

// Gives a type such as "_cvx-482913._tcp", without the trailing dot, which callers add where they
// need it. Six digits at most keep the name at ten characters, within the fifteen that DNS-SD
// allows.
std::string uniqueType() {
  static std::mt19937 random(static_cast<unsigned>(::getpid()) * 104729u + static_cast<unsigned>(std::random_device()()));
  return "_cvx-" + std::to_string(random() % 1000000) + "._tcp";
}

// Callbacks arrive on the run loop of the thread that started the work, so a test has to run that
// loop; merely sleeping would deliver nothing.
bool runUntil(const std::function<bool()>& predicate) { return ns::RunLoop::main().runUntil(predicate, patience); }

TEST(NetServiceBrowserTests, TheFirstBatchComesTogetherAndLaterFindsOneByOne) {
  CORVIX_REQUIRE_AVAHI();
  const std::string type = uniqueType();
  AvahiPublication a("cvx a", type, 3001), b("cvx b", type, 3002), c("cvx c", type, 3003);
  const auto recorder = std::make_shared<Recorder>();
  const auto browser = ns::NetServiceBrowser::make();
  browser->setDelegate(recorder);
  browser->searchForServicesOfType(type + ".", "");
  ASSERT_TRUE(runUntil([&] { return recorder->found.size() == 3; }));
  // Three finds in one batch carry true, true, false: only the last says that nothing more is
  // coming.
  EXPECT_TRUE(recorder->found[0].second);
  EXPECT_TRUE(recorder->found[1].second);
  EXPECT_FALSE(recorder->found[2].second);
  EXPECT_EQ(recorder->found[0].first->type(), type + ".");
  EXPECT_EQ(recorder->found[0].first->domain(), "local.");

  AvahiPublication d("cvx d", type, 3004);
  ASSERT_TRUE(runUntil([&] { return recorder->found.size() == 4; }));
  EXPECT_EQ(recorder->found[3].first->name(), "cvx d");
  // A find after the first batch is a batch of its own, so its flag is false.
  EXPECT_FALSE(recorder->found[3].second);

  const auto service = recorder->found[3].first;
  service->setDelegate(recorder);
  service->resolveWithTimeout(10);
  ASSERT_TRUE(runUntil([&] { return !recorder->resolved.empty(); }));
  EXPECT_EQ(*service->hostName(), "corvix-test.local.");
  EXPECT_EQ(service->port(), 3004);

  d.withdraw();
  ASSERT_TRUE(runUntil([&] { return !recorder->removed.empty(); }));
  // The other three publications live until the end of the test, so exactly one removal is
  // expected.
  EXPECT_EQ(recorder->removed, std::vector<std::string>{"cvx d"});
  browser->stop();
  ASSERT_TRUE(runUntil([&] { return recorder->stops == 1; }));
  EXPECT_TRUE(recorder->failures.empty());
}

TEST(NetServiceBrowserTests, AResolveLastsTheCallersTimeOutPastAvahisOwn) {
  CORVIX_REQUIRE_AVAHI();
  const auto recorder = std::make_shared<Recorder>();
  const auto missing = ns::NetService::make("local.", uniqueType() + ".", "nobody");
  missing->setDelegate(recorder);
  const auto start = std::chrono::steady_clock::now();
  // Avahi gives up after about five seconds; the resolve is asked again until seven have passed.
  missing->resolveWithTimeout(7);
  ASSERT_TRUE(runUntil([&] { return !recorder->failures.empty(); }));
  // The 100 ms below seven seconds allow for timer inaccuracy, while a resolve that ended with
  // Avahi's own five seconds would still fail here.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 6900ms);
  EXPECT_EQ(recorder->failures[0].at("NSNetServicesErrorCode").int64Value(), -72007);
  EXPECT_EQ(recorder->failures[0].at("NSNetServicesErrorDomain").int64Value(), 10);
  EXPECT_TRUE(recorder->resolved.empty());
}

TEST(NetServiceBrowserTests, ServicesAreEqualByNameTypeAndDomain) {
  const auto a = ns::NetService::make("local.", "_ssh._tcp.", "a");
  EXPECT_TRUE(a->isEqual(objc::Value(ns::NetService::make("local.", "_ssh._tcp.", "a"))));
  EXPECT_EQ(a->hash(), ns::NetService::make("local.", "_ssh._tcp.", "a")->hash());
  // Each of these differs from the first service in exactly one of name, type and domain.
  for (const auto& other : {ns::NetService::make("local.", "_ssh._tcp.", "b"), ns::NetService::make("local.", "_rfb._tcp.", "a"),
                            ns::NetService::make("example.", "_ssh._tcp.", "a")})
    EXPECT_FALSE(a->isEqual(objc::Value(other)));
  // Without a resolve the port reads -1 and the host name is absent.
  EXPECT_EQ(a->port(), -1);
  EXPECT_FALSE(a->hostName());
}

}  // namespace
