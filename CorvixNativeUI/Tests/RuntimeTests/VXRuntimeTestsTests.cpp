/*
 * Checks the runtime self-tests from outside: the lines they log, the errors they return and the
 * broken contracts on which they end the process. The fixture hands in-memory containers and a
 * recording logger to the one shared runner, through a parameter dictionary or a direct call, and
 * compares the recorded entries in order. A missing parameter ends a run, while a failed test is
 * logged and the next key is looked up. The logger keeps its entries between runs, so indexes
 * count from the fixture's first run, not the latest.
 */
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXNilLogger.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/FakeDotNETObject.h"
#include "testsupport/InMemoryDataStore.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Ref;
using Entry = RecordingLogger::Entry;
using Types = VXCorvaneDocumentDataType;
constexpr const char* debug = "##### DEBUG #####";
constexpr VXLogLevel verbose = VXLogLevel::verbose;

// Each test has its own configuration folder, so the reflection setting starts absent.
class VXRuntimeTestsTests : public ::testing::Test {
 protected:
  TemporaryFolder config_;
  // Must stay below config_: members are initialised in declaration order, and this one takes the
  // folder's path.
  ScopedEnvironmentVariable xdg_{"XDG_CONFIG_HOME", config_.path().c_str()};
  Ref<RecordingLogger> logger_ = RecordingLogger::make();
  std::vector<objc::Value> reflectionData_;  // the data of every unsafe-reflection context asked for

  // Answers everything logged since the fixture was built, not just this run's lines: a second
  // call without a data store returns four entries, two from each run.
  std::vector<Entry> run(const objc::Dictionary& parameters) {
    VXRuntimeTests::shared()->runTestsAfterLoadingOptions(logger_, parameters);
    return logger_->entries();
  }
  // Installs the logger for tests called directly; answers how many lines it holds so far.
  std::size_t install() { return run({}).size(); }
  // Pairs with install(): the count taken before a direct call is the index of the first line that
  // call writes.
  std::vector<Entry> since(std::size_t first) const {
    const auto all = logger_->entries();
    return {all.begin() + static_cast<long>(first), all.end()};
  }

  // A document node holding what the dump reads, granting reflection only to the phrase.
  Ref<InMemoryDataContainer> node(const Ref<VXDataType>& type, const std::string& name,
                                  const std::string& phrase = VXRuntimeTests::defaultReflectionAuthentication) {
    auto container = InMemoryDataContainer::make();
    container->setDataType(type);
    container->put("Name", name);
    // Names of odd length give false, even ones true, so "Notes" (5) is dumped with Favorite:
    // false.
    container->put("Favorite", name.size() % 2 == 0);
    // ns::Date counts seconds from 2001-01-01 UTC. 2001 has 365 days, so this is 2002-01-01
    // 00:00:00; Modified adds another day and 3661 s, which is 1 h 1 min 1 s.
    container->put("Created", ns::Date(86400.0 * 365));
    container->put("Modified", ns::Date(86400.0 * 366 + 3661));
    container->put("ListInfoPath", "Documents/" + name);
    container->put("ObjectType", type->rawValue());
    container->put("IsDefaultSetting", false);
    // Contexts of other types are granted outright. An unsafe-reflection request is recorded
    // first, then granted only for text equal to the phrase; string() is null for nil data, so the
    // dump's deliberate request without a phrase is refused.
    container->grantContextsWhen(
        [this, phrase](VXDataContext& context) {
          if (context.type() != VXCorvaneDocumentDataContextType::unsafeReflection()) return true;
          const objc::Value data = context.data();
          reflectionData_.push_back(data);
          const std::string* text = data.string();
          return text && *text == phrase;
        },
        vx_errorWithDescription("Reflection is not authorised"));
    return container;
  }

  static Entry line(std::string message, VXLogLevel level = verbose, std::string category = debug) {
    return {std::move(message), level, std::move(category), ""};
  }
  // Entries are compared whole, so field order and separators must match the dump exactly. The
  // favorite text isn't derived from the name and must agree with what node() stored.
  static std::string summary(const Ref<InMemoryDataContainer>& c, const std::string& name, const char* favorite) {
    return "Name: " + name + "; Favorite: " + favorite + "; ID: " + c->id().uuidString() +
           "; Created: 2002-01-01 00:00:00 +0000; Object Type: " + c->dataType()->rawValue() + "; ListInfoPath: Documents/" +
           name + "; IsDefaultSetting: false";
  }
  // A type's own line, if it has one, follows these three and is added by the test.
  static std::vector<Entry> nodeLines(const Ref<InMemoryDataContainer>& c, const std::string& name, const char* favorite) {
    return {line(summary(c, name, favorite)),
            line("Access to reflection property was rejected as expected: Reflection is not authorised"),
            line("Modified: 2002-01-02 01:01:01 +0000")};
  }
};

std::vector<Entry> withoutDuration(std::vector<Entry> entries) {
  std::erase_if(entries, [](const Entry& e) { return e.message.starts_with("Duration: "); });
  return entries;
}

const Entry start{"Running runtime tests", VXLogLevel::verbose, debug, ""};

// ---- The driver

TEST_F(VXRuntimeTestsTests, WithoutADataStoreTheRunEndsAfterItsMessage) {
  // A missing parameter and one of the wrong type give this same message.
  const Entry noStore{"Error while running runtime tests (dataStore): No 'dataStore' parameter", VXLogLevel::error, debug, ""};
  EXPECT_EQ(run({}), (std::vector<Entry>{start, noStore}));
  // Entries pile up: two from the first run and two from this one. The bad pluginManager value
  // adds no line, since the run has already ended at dataStore.
  EXPECT_EQ(run({{"dataStore", "not a store"}, {"pluginManager", "x"}}),
            (std::vector<Entry>{start, noStore, start, noStore}));
  VXRuntimeTests::shared()->runTestsAfterLoadingOptions(logger_, std::nullopt);
  EXPECT_EQ(logger_->entries().size(), 6u);
  EXPECT_EQ(VXRuntimeTests::shared()->logger(), logger_);  // still installed after the run

  // A null logger is replaced by a VXNilLogger instead of leaving the previous one installed, so
  // the count stays at 6.
  VXRuntimeTests::shared()->runTestsAfterLoadingOptions(nullptr, {});
  EXPECT_NE(std::dynamic_pointer_cast<VXNilLogger>(VXRuntimeTests::shared()->logger()), nullptr);
  EXPECT_EQ(logger_->entries().size(), 6u);
}

TEST_F(VXRuntimeTestsTests, ADataStoreAloneIsDumpedAndTimedAndTheLaterKeysAreNotLookedAt) {
  const auto store = InMemoryDataStore::make();
  const auto root = node(Types::information(), "Notes");
  store->addRoot(root);
  FakeDotNETObject dotNET;
  FakeDotNETObject plugins;
  const auto entries = run({{"dataStore", objc::Value(store)},
                            {"dotNETStore", FakeDotNETObject::received(dotNET.handle())},
                            {"pluginManager", FakeDotNETObject::received(plugins.handle())}});
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0], start);
  EXPECT_EQ(std::vector<Entry>(entries.begin() + 1, entries.begin() + 4), nodeLines(root, "Notes", "false"));
  EXPECT_TRUE(entries[4].message.starts_with("Duration: "));
  EXPECT_EQ(entries[4].level, VXLogLevel::information);
  EXPECT_EQ(entries[4].category, "Application");
  // "Duration: " is 10 characters; stod reads the number behind it and ignores any text after the
  // number.
  EXPECT_GE(std::stod(entries[4].message.substr(10)), 0.0);
  EXPECT_EQ(entries[5], line("Error while running runtime tests (documentWithDenyEverythingPermissions): No "
                             "'documentWithDenyEverythingPermissions' parameter",
                             VXLogLevel::error));
  EXPECT_TRUE(dotNET.calls().empty());
  EXPECT_TRUE(plugins.calls().empty());
}

TEST_F(VXRuntimeTestsTests, AFailingRootListingIsLoggedWithTheWholeErrorAndTheRunGoesOn) {
  const auto store = InMemoryDataStore::make();
  store->failRootDataContainers(ns::Error::make("Store", 7, {{ns::LocalizedDescriptionKey, "locked"}, {"Reason", "busy"}}));
  const auto deny = node(Types::folder(), "Denied");
  const auto entries = run({{"dataStore", objc::Value(store)}});
  // There is no Duration line: a dump that fails isn't timed in the log, though the run moves on
  // to the next parameter.
  EXPECT_EQ(entries, (std::vector<Entry>{
                         start,
                         line("Error while running runtime tests (dataStore): Error Domain=Store Code=7 \"locked\" "
                              "UserInfo={NSLocalizedDescription=locked, Reason=busy}",
                              VXLogLevel::error),
                         line("Error while running runtime tests (documentWithDenyEverythingPermissions): No "
                              "'documentWithDenyEverythingPermissions' parameter",
                              VXLogLevel::error)}));
  // An empty store is dumped in no time at all but still timed.
  const auto empty = InMemoryDataStore::make();
  const auto again = run({{"dataStore", objc::Value(empty)}});
  // Index 4 counts from the first run: its three entries are 0 to 2 and the second start line is
  // 3.
  EXPECT_TRUE(again[4].message.starts_with("Duration: "));
}

TEST_F(VXRuntimeTestsTests, RunsOnTwoThreadsEachLogWholeLines) {
  const auto other = RecordingLogger::make();
  const auto runs = [](const Ref<RecordingLogger>& logger) {
    for (int i = 0; i < 50; ++i) VXRuntimeTests::shared()->runTestsAfterLoadingOptions(logger, objc::Dictionary{});
  };
  std::thread first(runs, logger_);
  std::thread second(runs, other);
  first.join();
  second.join();
  // 2 threads x 50 runs x 2 lines, the start and the missing-parameter error. Only the total is
  // checked, not the split between the loggers, as both threads install theirs on the same runner.
  EXPECT_EQ(logger_->entries().size() + other->entries().size(), 200u);
}

TEST_F(VXRuntimeTestsTests, AStoreListingANilRootFailsItsTest) {
  // Answers any selector with an array of one nil. The listing call itself succeeds; what must
  // fail the test is the nil element in it.
  const auto store = objc::ForeignObject::make({"VXDataStore"}, [](objc::Selector, std::span<const objc::Value>) {
    return objc::Value(objc::Array{objc::Value()});
  });
  const auto entries = run({{"dataStore", objc::Value(store)}});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[1].message.starts_with("Error while running runtime tests (dataStore): Error Domain="));
  EXPECT_EQ(entries[1].level, VXLogLevel::error);
}

// ---- The data-container dump

TEST_F(VXRuntimeTestsTests, ATreeIsDumpedInPreOrderWithEachTypesLine) {
  const auto store = InMemoryDataStore::make();
  const auto root = node(Types::folder(), "Servers");
  root->setCanHaveChildren(true);
  const auto credential = node(Types::credential(), "Admin");
  credential->put("UserName", "root");
  credential->put("AutoFillMapping", objc::Array{"user", "say \"hi\""});
  credential->put("PrivateKeyContent", ns::Data::fromString("-----BEGIN KEY-----"));
  credential->put("Password", "hunter2");
  const auto terminal = node(Types::terminalConnection(), "Build");
  terminal->put("URI", "ssh://build");
  terminal->put("Port", 2222);
  root->addChild(credential);
  root->addChild(terminal);
  store->addRoot(root);

  run({{"dataStore", objc::Value(store)}});
  // Pre-order: a node's own lines, its type line included, come before those of its children, and
  // children keep the order in which they were added.
  std::vector<Entry> expected = {start};
  for (const auto& e : nodeLines(root, "Servers", "false")) expected.push_back(e);
  for (const auto& e : nodeLines(credential, "Admin", "false")) expected.push_back(e);
  expected.push_back(line("Credential UserName: root; AutoFillMappings: [\"user\", \"say \\\"hi\\\"\"]; PrivateKeyContent: 19 bytes"));
  for (const auto& e : nodeLines(terminal, "Build", "false")) expected.push_back(e);
  expected.push_back(line("Connection URI: ssh://build; Port: 2222"));
  const auto entries = withoutDuration(logger_->entries());
  // Checked first, because the range below would run past the end of a shorter list. Entries after
  // the dump are left out of the comparison.
  ASSERT_GE(entries.size(), expected.size());
  EXPECT_EQ(std::vector<Entry>(entries.begin(), entries.begin() + static_cast<long>(expected.size())), expected);

  // The key material and the reflection phrase never reach the log.
  for (const auto& e : logger_->entries()) {
    EXPECT_EQ(e.message.find("BEGIN KEY"), std::string::npos);
    EXPECT_EQ(e.message.find("hunter2"), std::string::npos);
    EXPECT_EQ(e.message.find(VXRuntimeTests::defaultReflectionAuthentication), std::string::npos);
  }
  for (const auto& c : {root, credential, terminal}) {
    const auto calls = c->calls();
    // Absence from the log isn't enough: the password must not even be read as a string.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stringForKey:error: Password"), 0);
  }
}

TEST_F(VXRuntimeTestsTests, EachKindOfNodeWritesItsOwnLine) {
  const auto todo = node(Types::todo(), "Renew");
  todo->put("Description", "certificates");
  todo->put("Status", 3);
  const auto task = node(Types::commandTask(), "ping");  // not "Ping": no look-up
  task->put("CommandLineOSX", "/sbin/ping");
  task->put("ArgumentsOSX", "-c 1 host");
  const auto app = node(Types::appConnection(), "Mail");
  app->put("URI", "mail://");
  const auto rdp = node(Types::remoteDesktopConnection(), "Desk");
  rdp->put("URI", "rdp://desk");
  // The port of this type is read from RDPPort, not from Port as for the terminal connection
  // above.
  rdp->put("RDPPort", 3390);
  const auto store = InMemoryDataStore::make();
  for (const auto& c : {todo, task, app, rdp}) store->addRoot(c);
  run({{"dataStore", objc::Value(store)}});
  std::vector<Entry> typeLines;
  for (const auto& e : logger_->entries())
    if (e.message.starts_with("To-Do") || e.message.starts_with("Task") || e.message.starts_with("Connection"))
      typeLines.push_back(e);
  EXPECT_EQ(typeLines, (std::vector<Entry>{
                           line("To-Do Title: Renew; Description: certificates; Status: 3"),
                           line("Task Command Line: /sbin/ping; Arguments: -c 1 host", VXLogLevel::information,
                                "Application"),
                           line("Connection URI: mail://; Port: 0"),
                           line("Connection URI: rdp://desk; Port: 3390"),
                       }));
  // A command task named "Ping", with the capital, is looked up again by its identifier; the
  // lower-case name here must not start that.
  for (const auto& call : store->calls()) EXPECT_FALSE(call.starts_with("dataContainerWithID:error:"));
}

TEST_F(VXRuntimeTestsTests, TheReflectionPhraseComesFromTheSettingAtEachDump) {
  const auto store = InMemoryDataStore::make();
  store->addRoot(node(Types::information(), "A", "a phrase from the settings"));
  const auto defaults = ns::UserDefaults::standardUserDefaults();
  ASSERT_TRUE(defaults->setObject("a phrase from the settings", VXRuntimeTests::reflectionAuthenticationKey));
  run({{"dataStore", objc::Value(store)}});
  ASSERT_GE(reflectionData_.size(), 4u);
  // Three authorised reads, then the unauthorised one, which carries nothing.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(identical(reflectionData_[i], "a phrase from the settings"));
  EXPECT_TRUE(reflectionData_[3].isNil());
  for (const auto& e : logger_->entries()) EXPECT_EQ(e.message.find("a phrase from the settings"), std::string::npos);

  // A setting that is not text is ignored.
  ASSERT_TRUE(defaults->setObject(42, VXRuntimeTests::reflectionAuthenticationKey));
  // Drops the first run's requests, so that index 0 below is the first request of the second run.
  reflectionData_.clear();
  const auto other = InMemoryDataStore::make();
  other->addRoot(node(Types::information(), "B"));
  run({{"dataStore", objc::Value(other)}});
  ASSERT_FALSE(reflectionData_.empty());
  EXPECT_TRUE(identical(reflectionData_[0], VXRuntimeTests::defaultReflectionAuthentication));
}

TEST_F(VXRuntimeTestsTests, TheFirstFailingChildEndsTheDump) {
  const auto root = node(Types::folder(), "Root");
  root->setCanHaveChildren(true);
  const auto broken = node(Types::folder(), "Broken");
  const auto gone = vx_errorWithDescription("Name unreadable");
  broken->failKey("Name", gone);
  const auto later = node(Types::folder(), "Later");
  root->addChild(broken);
  root->addChild(later);
  install();
  EXPECT_EQ(VXRuntimeTests::shared()->recursivelyPrintDataContainerInfo(root).error(), gone);
  // Siblings are visited in order, so the failure in Broken must leave Later without a single
  // call.
  EXPECT_TRUE(later->calls().empty());

  // An action whose read fails writes its line at level Error; the typed read then fails the dump.
  const auto lonely = node(Types::folder(), "Lonely");
  const auto elsewhere = node(Types::folder(), "Elsewhere");
  const auto noDate = vx_errorWithDescription("no date");
  elsewhere->failKey("Modified", noDate);
  // The action handed to lonely is run with elsewhere as its container, so the read inside the
  // action fails while lonely's own data stays readable.
  lonely->runActionWith({elsewhere});
  const auto first = install();
  EXPECT_EQ(VXRuntimeTests::shared()->recursivelyPrintDataContainerInfo(lonely).error(), noDate);
  const auto entries = since(first);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back(), line("Error while running runtime tests (withinContext): " + noDate->description(),
                                 VXLogLevel::error));
}

// A container that forwards everything to another but keeps the first action it is given for a
// temporary context, reporting success without running it.
Ref<VXDataContainer> forgettingFirstAction(const Ref<InMemoryDataContainer>& inner) {
  // Held by pointer because the lambda isn't mutable: its captured copies are const, but the flag
  // they point to can still change.
  auto forgot = std::make_shared<bool>(false);
  const auto object = objc::ForeignObject::make(
      {"VXDataContainer"}, [inner, forgot](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        // Only the first action for a temporary context is dropped. Other context types and later
        // temporary ones go through, so the dump gets far enough to compare its two Modified
        // values.
        if (selector.name() == "withinContext:action:error:" && !*forgot) {
          const auto context = objc::from<Ref<VXDataContext>>(args[0]);
          if (context->type() == VXCorvaneDocumentDataContextType::temporary()) {
            *forgot = true;
            // Answers success, so the caller has no error to notice; only the value the action
            // should have set gives it away.
            return true;
          }
        }
        ns::ErrorRef error;
        objc::Value answer = objc::sendv(objc::Value(inner), selector, args, &error);
        return error ? objc::Value(error) : answer;
      });
  // The adapter shares the object's count, so the container lives as long as the caller holds it.
  return objc::from<Ref<VXDataContainer>>(objc::Value(object));
}

TEST_F(VXRuntimeTestsTests, ABrokenContractStopsTheProgram) {
  // EXPECT_DEATH runs its statement in a child process and matches the text on stderr, so a dump
  // that ends the program leaves this test running and its containers unchanged for the next case.
  const auto dump = [](const Ref<VXDataContainer>& c) { (void)VXRuntimeTests::shared()->recursivelyPrintDataContainerInfo(c); };

  const auto leaky = node(Types::folder(), "Leaky");
  // Grants even the reflection request that carries no phrase, which the dump makes in order to be
  // refused.
  leaky->grantContextsWhen([](VXDataContext&) { return true; }, nullptr);
  EXPECT_DEATH(dump(leaky), "Should not get access to reflection property!");

  // The skipped action never records its Modified value, so it differs from the one read directly
  // in the temporary context.
  EXPECT_DEATH(dump(forgettingFirstAction(node(Types::folder(), "Late"))),
               "modifiedFromWithinContextClosure != modifiedFromTemporaryContext");

  // The name "Ping" triggers the look-up by identifier. No store holds this task, so that look-up
  // is the first check to fail.
  const auto ping = node(Types::commandTask(), "Ping");
  ping->put("CommandLineOSX", "ping");
  ping->put("ArgumentsOSX", "");
  EXPECT_DEATH(dump(ping), "Error: Couldn't find the same ping object again by looking it up by its ID");

  // The store finds another container under the ping's identifier: first not a command task, then
  // a command task of another name.
  for (const auto& [type, message] : {std::pair{Types::folder(), "Error: Couldn't get a property accessor for the ping object"},
                                      std::pair{Types::commandTask(), "Error: Ping object resolved via ID doesn't have the same name"}}) {
    // Same identifier as ping, so the look-up succeeds and the dump gets to the next check. The
    // folder fails at the accessor; the command task passes that and fails on "Pong" against
    // "Ping".
    const auto twin = InMemoryDataContainer::make(ping->id());
    twin->setDataType(type);
    twin->put("Name", "Pong");
    const auto store = InMemoryDataStore::make();
    store->addRoot(twin);
    ping->setDataStore(store);
    EXPECT_DEATH(dump(ping), message);
  }
}

// ---- Deny-everything permissions

TEST_F(VXRuntimeTestsTests, ADocumentThatRefusesEverythingGivesTenLines) {
  const auto denied = InMemoryDataContainer::make();
  const auto e = vx_errorWithDescription("E");
  // Makes the parent and children queries fail. The keys below need their own failures, as
  // failTree doesn't cover reads and writes by key.
  denied->failTree(e);
  for (const char* key : {"Name", "Created", "Favorite", "PositionNr"}) denied->failKey(key, e);
  const auto before = install();
  ASSERT_TRUE(VXRuntimeTests::shared()->testDenyEverything(denied));
  // Ten lines: store, parent and children one each, then four reads and three writes. The store
  // line carries no error text.
  EXPECT_EQ(since(before), (std::vector<Entry>{line("Access to dataStore was rejected as expected"),
                                       line("Access to parent was rejected as expected: E"),
                                       line("Access to children was rejected as expected: E"),
                                       line("Read access was rejected as expected: E"),
                                       line("Read access was rejected as expected: E"),
                                       line("Read access was rejected as expected: E"),
                                       line("Read access was rejected as expected: E"),
                                       line("Write access was rejected as expected: E"),
                                       line("Write access was rejected as expected: E"),
                                       line("Write access was rejected as expected: E")}));

  // An empty description keeps the label's trailing blank.
  const auto quiet = InMemoryDataContainer::make();
  quiet->failTree(ns::Error::make("Quiet", 1, {{ns::LocalizedDescriptionKey, ""}}));
  for (const char* key : {"Name", "Created", "Favorite", "PositionNr"}) quiet->failKey(key, e);
  ASSERT_TRUE(VXRuntimeTests::shared()->testDenyEverything(quiet));
  EXPECT_EQ(logger_->entries()[before + 10 + 1].message, "Access to parent was rejected as expected: ");
}

TEST_F(VXRuntimeTestsTests, AGrantedAccessStopsTheProgram) {
  const auto e = vx_errorWithDescription("E");
  const auto writable = InMemoryDataContainer::make();
  writable->failTree(e);
  // Nothing stored: every read fails, but the name can be written.
  EXPECT_DEATH((void)VXRuntimeTests::shared()->testDenyEverything(writable), "Should not have write access!");
  const auto open = InMemoryDataContainer::make();
  EXPECT_DEATH((void)VXRuntimeTests::shared()->testDenyEverything(open), "Should not get access to children!");
  // The store is the first thing checked, so this document never gets as far as its failing tree.
  const auto stored = InMemoryDataContainer::make();
  stored->failTree(e);
  const auto store = InMemoryDataStore::make();
  store->addRoot(stored);
  EXPECT_DEATH((void)VXRuntimeTests::shared()->testDenyEverything(stored), "Should not get access to dataStore!");
}

TEST_F(VXRuntimeTestsTests, AVanishedDocumentIsATestErrorNotARefusal) {
  // Nothing owns this container, so its accessor finds it gone.
  InMemoryDataContainer unowned;
  unowned.failTree(vx_errorWithDescription("E"));
  // Pairs an empty handle with the raw pointer, so it refers to the container without owning it.
  // The container is a local that outlasts the run.
  const objc::Id handle(objc::Id(), &unowned);
  const auto entries = run({{"dataStore", objc::Value(InMemoryDataStore::make())},
                            {"documentWithDenyEverythingPermissions", objc::Value(handle)}});
  ASSERT_GE(entries.size(), 6u);
  // Entries 0 to 4 are the start, the duration of the empty store's dump and the refusals of
  // store, parent and children. The first read then fails with the accessor's own error, which
  // doesn't count as a refusal.
  EXPECT_EQ(entries[5], line("Error while running runtime tests (documentWithDenyEverythingPermissions): " +
                                 VXDataPropertyAccessorErrors::dataContainerNilError()->description(),
                             VXLogLevel::error));
  // The failed test didn't end the run: the next key is looked up, and its absence is what ends
  // it.
  EXPECT_EQ(entries[6], line("Error while running runtime tests (dotNETStore): No 'dotNETStore' parameter",
                             VXLogLevel::error));
}

}  // namespace
