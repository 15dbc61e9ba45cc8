/*
 * Tests the Bonjour manager, its inventory and its service record. Some tests publish real
 * services through Avahi and wait on the main run loop for the reports; others make services by
 * hand and call the manager's callbacks directly, which needs no network. Both kinds attach a
 * recorder as the delegate and then check the order, kind and names of what it kept. A recorder
 * must be set before the search begins, or early reports would be missed.
 */
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>

#include "CorvixNativeUI/Networking/Bonjour/VXBonjourInventoryManager.h"
#include "CorvixNativeUI/Networking/Bonjour/VXBonjourServiceTypes.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "testsupport/AvahiTesting.h"

// Keeps every report of a manager, as the names of the services listed.
class VXBonjourManagerTestsRecorder final : public objc::Object,
                                            public VXBonjourManagerDelegate,
                                            public VXBonjourInventoryManagerDelegate {
 public:
  OBJC_OBJECT
  struct Report {
    // One of "incremental", "final", "cancelled", "failed", "unknown error" or "inventory";
    // count() compares the whole text, so a misspelt kind simply counts as zero.
    std::string kind;
    std::vector<std::string> names;
    // Filled only by a "failed" report; both stay zero for the other kinds.
    std::int64_t code = 0, domain = 0;
  };
  // Copies the names out when the report arrives, so later changes to the services cannot alter a
  // report already kept.
  static std::vector<std::string> names(const VXBonjourServices& services) {
    std::vector<std::string> all;
    for (const auto& service : services) all.push_back(service->name());
    return all;
  }
  void bonjourManagerDidFinishIncrementalSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices& s) override {
    reports.push_back({"incremental", names(s)});
  }
  void bonjourManagerDidFinishSearch(const objc::Ref<VXBonjourManager>&, const VXBonjourServices& s) override {
    reports.push_back({"final", names(s)});
  }
  void bonjourManagerDidCancelSearch(const objc::Ref<VXBonjourManager>&) override { reports.push_back({"cancelled", {}}); }
  void bonjourManagerDidFail(const objc::Ref<VXBonjourManager>&, std::int64_t code, std::int64_t domain) override {
    reports.push_back({"failed", {}, code, domain});
  }
  void bonjourManagerDidFailWithUnknownError(const objc::Ref<VXBonjourManager>&) override {
    reports.push_back({"unknown error", {}});
  }
  void bonjourInventoryManagerDidUpdateInventory(const objc::Ref<VXBonjourInventoryManager>&,
                                                 const VXBonjourServices& s) override {
    reports.push_back({"inventory", names(s)});
  }
  std::size_t count(const std::string& kind) const {
    return static_cast<std::size_t>(std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.kind == kind; }));
  }
  std::vector<Report> reports;
};

// The recorder answers two protocols, so the method tables of both are joined into one list by a
// lambda that is called on the spot.
VX_CLASS(VXBonjourManagerTestsRecorder, .protocols = {"VXBonjourManagerDelegate", "VXBonjourInventoryManagerDelegate"},
         .instanceMethods = [] {
           auto methods = OBJC_PROTOCOL_METHODS(VXBonjourManagerDelegate, VX_BONJOUR_MANAGER_DELEGATE_PROTOCOL);
           for (auto& m : OBJC_PROTOCOL_METHODS(VXBonjourInventoryManagerDelegate, VX_BONJOUR_INVENTORY_MANAGER_DELEGATE_PROTOCOL))
             methods.push_back(std::move(m));
           return methods;
         }());

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Recorder = VXBonjourManagerTestsRecorder;
// The longest a test waits for a report unless it gives its own limit. The test that expects
// silence passes a shorter one, since it has to use up the whole wait.
constexpr auto patience = 20s;

// A service type no other test or run uses.
std::string uniqueType() {
  // The generator is static, so a second call in one run continues the sequence instead of
  // starting anew, and the seed differs between processes. The remainder has at most six digits:
  // "cvx-999999" is ten characters, within the fifteen that a service name may have.
  static std::mt19937 random(static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(std::random_device()()));
  return "_cvx-" + std::to_string(random() % 1000000) + "._tcp";
}

// Reports are delivered on the run loop of the thread that began the search, so a test has to run
// that loop while it waits; sleeping would deliver nothing.
bool runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = patience) {
  return ns::RunLoop::main().runUntil(predicate, timeout);
}

// Follows three published services through the whole life of a search: found, resolved, one
// withdrawn, search ended.
TEST(VXBonjourManagerTests, ServicesOfOneTypeAreFoundResolvedAndRemoved) {
  CORVIX_REQUIRE_AVAHI();
  const std::string type = uniqueType();
  auto a = std::make_unique<AvahiPublication>("cvx a", type, 1001);
  AvahiPublication b("cvx b", type, 1002), c("cvx c", type, 1003);
  ASSERT_TRUE(a->established() && b.established() && c.established());

  const auto recorder = std::make_shared<Recorder>();
  // The manager takes the type with its closing dot, the publications above take it without.
  const auto manager = VXBonjourManager::make(type + ".", "");
  manager->setDelegate(recorder);
  manager->beginSearching();
  // Waiting for the final report makes the count exact: one incremental report for each service,
  // listing one, two and then three names, and the final list as the fourth.
  ASSERT_TRUE(runUntil([&] { return recorder->count("final") > 0; }));
  ASSERT_EQ(recorder->reports.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(recorder->reports[i].kind, "incremental");
    EXPECT_EQ(recorder->reports[i].names.size(), i + 1);
  }
  EXPECT_EQ(recorder->reports[3].names.size(), 3u);
  EXPECT_TRUE(manager->allServicesResolved());
  for (const auto& service : manager->resolvedServices()) {
    EXPECT_EQ(service->serviceType(), type + ".");
    EXPECT_EQ(service->domain(), "local.");
    EXPECT_EQ(service->hostname(), "corvix-test.local.");
    // The port follows from the last letter of the name: for "cvx c", 'c' - 'a' + 1 is 3, so 1003
    // is expected. A record that mixed up two services would fail here.
    EXPECT_EQ(service->port(), 1000 + (service->name().back() - 'a' + 1));
  }

  a->withdraw();
  // The withdrawal has to raise a report by itself. It is the fifth, at index 4.
  ASSERT_TRUE(runUntil([&] { return recorder->reports.size() > 4; }));
  EXPECT_EQ(recorder->reports[4].kind, "incremental");
  std::vector<std::string> left = recorder->reports[4].names;
  // Services are listed in the order they resolved, which differs from run to run, so the names
  // are sorted before comparing.
  std::sort(left.begin(), left.end());
  EXPECT_THAT(left, ElementsAre("cvx b", "cvx c"));

  manager->endSearching();
  ASSERT_TRUE(runUntil([&] { return recorder->count("cancelled") == 1; }));
}

// A search that finds no service sends no final report either, so silence is the expected result;
// a malformed type or domain has to be reported instead of staying silent.
TEST(VXBonjourManagerTests, ABrowseThatFindsNothingReportsNothingAndABadTypeFails) {
  CORVIX_REQUIRE_AVAHI();
  const auto quiet = std::make_shared<Recorder>();
  const auto manager = VXBonjourManager::make(uniqueType() + ".", "");
  manager->setDelegate(quiet);
  manager->beginSearching();
  // Avahi has told all it knows within about a second.
  EXPECT_FALSE(runUntil([&] { return !quiet->reports.empty(); }, 2500ms));

  // The first type lacks the closing dot, the second the underscored labels, and the third has an
  // empty label between "a" and "b", with the same text passed as its domain.
  for (const std::string& bad : {std::string("_no-dot._tcp"), std::string("not a type."), std::string("_x._tcp.a..b.")}) {
    const auto recorder = std::make_shared<Recorder>();
    const auto failing = VXBonjourManager::make(bad, bad.ends_with("a..b.") ? "a..b." : "");
    failing->setDelegate(recorder);
    failing->beginSearching();
    ASSERT_TRUE(runUntil([&] { return !recorder->reports.empty(); })) << bad;
    EXPECT_EQ(recorder->reports[0].kind, "failed") << bad;
    EXPECT_EQ(recorder->reports[0].code, -72004) << bad;
    EXPECT_EQ(recorder->reports[0].domain, 10) << bad;
  }
}

// Needs all the types at once, and checks that the inventory groups them by its own type order.
TEST(VXBonjourManagerTests, ThePlainInventoryListsEveryTypeInItsOrder) {
  CORVIX_REQUIRE_AVAHI();
  // The types are common ones that other machines on the network may announce too, so the process
  // id in the name picks out this run's services.
  const std::string tag = "cvx-" + std::to_string(::getpid());
  auto types = VXBonjourServiceTypes::all();
  std::vector<std::unique_ptr<AvahiPublication>> published;
  // Announced in the reverse order: the list follows the types, not the announcements.
  for (auto type = types.rbegin(); type != types.rend(); ++type)
    published.push_back(std::make_unique<AvahiPublication>(tag + " " + *type, type->substr(0, type->size() - 1), 2000));

  const auto recorder = std::make_shared<Recorder>();
  // Created through the runtime's "new" to cover the initializer that is given no types; the check
  // below shows that it then holds the full list.
  const auto inventory = std::static_pointer_cast<VXBonjourInventoryManager>(
      objc::send<objc::Id>(objc::Value(&VXBonjourInventoryManager::runtimeClass()), "new"));
  EXPECT_EQ(inventory->serviceTypes(), types);
  inventory->setDelegate(recorder);
  inventory->beginSearching();
  std::vector<std::string> ours;
  ASSERT_TRUE(runUntil([&] {
    // The predicate runs again and again, so the list is rebuilt each time; without clearing,
    // earlier finds would be counted twice. It waits for the number only, and the order is checked
    // afterwards.
    ours.clear();
    for (const auto& service : inventory->resolvedServices())
      if (service->name().starts_with(tag)) ours.push_back(service->serviceType());
    return ours.size() == types.size();
  }));
  EXPECT_EQ(ours, types);
  EXPECT_EQ(recorder->reports.back().kind, "inventory");
  inventory->endSearching();
}

TEST(VXBonjourManagerTests, SearchFailuresAreReportedWithTheirCodeOrAsUnknown) {
  // The numbers are passed on only when both entries are present and the code is an integer. The
  // other three cases must still produce a report, without numbers.
  const struct {
    const char* what;
    objc::Dictionary info;
    const char* kind;
  } cases[] = {
      {"code and domain", {{"NSNetServicesErrorCode", std::int64_t{-72004}}, {"NSNetServicesErrorDomain", std::int64_t{10}}}, "failed"},
      {"no code", {{"NSNetServicesErrorDomain", std::int64_t{10}}}, "unknown error"},
      {"no domain", {{"NSNetServicesErrorCode", std::int64_t{-72000}}}, "unknown error"},
      {"a code that is no number", {{"NSNetServicesErrorCode", "x"}, {"NSNetServicesErrorDomain", std::int64_t{10}}}, "unknown error"},
  };
  for (const auto& c : cases) {
    const auto recorder = std::make_shared<Recorder>();
    const auto manager = VXBonjourManager::make("_ssh._tcp.", "");
    manager->setDelegate(recorder);
    // No search is running: the callback is sent by its selector, which also covers the conversion
    // of the arguments. The report is there when the call returns, so no run loop is needed.
    objc::send(objc::Value(manager), "netServiceBrowser:didNotSearch:", objc::Value(ns::NetServiceBrowser::make()), c.info);
    ASSERT_EQ(recorder->reports.size(), 1u) << c.what;
    EXPECT_EQ(recorder->reports[0].kind, c.kind) << c.what;
  }
}

// Drives the callbacks by hand, so the order of finding, failing and resolving is fixed.
TEST(VXBonjourManagerTests, AServiceThatDoesNotResolveIsDropped) {
  const auto recorder = std::make_shared<Recorder>();
  const auto manager = VXBonjourManager::make("_ssh._tcp.", "");
  manager->setDelegate(recorder);
  const auto browser = ns::NetServiceBrowser::make();
  const auto first = ns::NetService::make("local.", "_ssh._tcp.", "first");
  const auto second = ns::NetService::make("local.", "_ssh._tcp.", "second");
  manager->netServiceBrowserDidFindService(browser, first, true);
  manager->netServiceBrowserDidFindService(browser, second, false);
  // The same service found again is resolved once more but listed once.
  manager->netServiceBrowserDidFindService(browser, ns::NetService::make("local.", "_ssh._tcp.", "first"), false);
  EXPECT_FALSE(manager->allServicesResolved());
  // Failing "first" settles both finds of it and reports an empty list, but "second" is still
  // pending, so there is no final report yet.
  manager->netServiceDidNotResolve(first, {});
  EXPECT_THAT(recorder->reports.back().names, IsEmpty());
  EXPECT_EQ(recorder->count("final"), 0u);
  // Resolving "second" leaves nothing pending: this gives the second incremental report and
  // directly after it the only final one.
  manager->netServiceDidResolveAddress(second);
  EXPECT_THAT(manager->resolvedServices().size(), 1u);
  EXPECT_EQ(recorder->count("incremental"), 2u);
  ASSERT_EQ(recorder->count("final"), 1u);
  EXPECT_THAT(recorder->reports.back().names, ElementsAre("second"));
  EXPECT_TRUE(manager->allServicesResolved());
  // A dropped service has lost its delegate, so a late callback from it cannot reach the manager.
  EXPECT_EQ(first->delegate(), nullptr);
}

// The bare domain "members.mac.com." is expected to be false, since only a host below it counts.
TEST(VXBonjourManagerTests, BackToMyMacIsTheDomainInAnyCaseAndItsSetterSticks) {
  const struct {
    const char* host;
    bool backToMyMac;
  } cases[] = {{"imac.Members.MAC.com.", true}, {"imac.members.mac.com.", true}, {"imac.local.", false},
               {"members.mac.com.", false}, {"", false}};
  for (const auto& c : cases) {
    VXBonjourService service("_ssh._tcp.", "local.", c.host, "n", 22);
    EXPECT_EQ(service.isBackToMyMac(), c.backToMyMac) << c.host;
    // The read above has already stored an answer, so this shows that the setter replaces a stored
    // one.
    service.setIsBackToMyMac(!c.backToMyMac);
    EXPECT_EQ(service.isBackToMyMac(), !c.backToMyMac) << c.host;
  }
}

// With no types, beginning and ending must not report anything, not even an empty inventory or a
// cancelled search.
TEST(VXBonjourManagerTests, AnInventoryWithoutTypesHasNothingToDo) {
  const auto recorder = std::make_shared<Recorder>();
  const auto inventory = VXBonjourInventoryManager::make({});
  inventory->setDelegate(recorder);
  inventory->beginSearching();
  inventory->endSearching();
  EXPECT_THAT(inventory->resolvedServices(), IsEmpty());
  EXPECT_THAT(recorder->reports, IsEmpty());
}

}  // namespace
