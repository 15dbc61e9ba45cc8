/*
 * Tests the managed store checks and the plug-in listing against fake managed objects built
 * property by property. The fixture runs the shared instance once with an empty dictionary, which
 * leaves a recording logger installed; tests then call single checks directly and compare the
 * lines logged after that point. Values that break the contract end the program, so they are tried
 * in death tests, while managed errors are checked as returned failures. The shared instance
 * outlives each test, so a test that reads lines must install its own logger first.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Plugin/PluginManager/VXDotNETPluginManager.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"
#include "testsupport/FakeDotNETObject.h"
#include "testsupport/RecordingLogger.h"

namespace {

using Entry = RecordingLogger::Entry;

// Looks up the effective user, as the code under test does, so both sides agree on the name,
// including an empty one when there is no entry. The result of getpwuid lies in static storage and
// is copied at once.
std::string login() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? entry->pw_name : "";
}

// A managed store as the managed program hands it over: every check of the test passes.
struct Store {
  FakeDotNETObject object{"CorvaneStore", "Corvane.CorvaneStore"};
  // Held by pointer so that a document keeps its address when the vector grows, and kept here so
  // that the documents live as long as the store.
  std::vector<std::unique_ptr<FakeDotNETObject>> documents;

  // The properties are listed in the order they are added here, and the expected log lines follow
  // that order.
  explicit Store(std::vector<const char*> names = {"Work", "Home"}) {
    object.addProperty("CurrentUserName", vx_string(login().c_str()));
    object.makeReadOnly("CurrentUserName");
    object.addProperty("StoreVersion", vx_int(2));
    object.addProperty("Platform", vx_int(2));
    // False is enough, since the check asks only for a boolean and not for a connection.
    object.addProperty("IsConnected", vx_bool(0));
    std::vector<vx_value*> handles;
    for (const char* name : names) {
      documents.push_back(std::make_unique<FakeDotNETObject>("CorvaneDocument", "Corvane.CorvaneDocument"));
      documents.back()->addProperty("Name", vx_string(name));
      handles.push_back(documents.back()->handle());
    }
    object.addProperty("CorvaneDocuments", vx_array(handles.data(), handles.size()));
  }
};

// Takes the texts from index from onwards, which cuts off the lines of the install run; it gives
// an empty list when nothing was logged since.
std::vector<std::string> messages(const std::vector<Entry>& entries, std::size_t from = 0) {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < entries.size(); ++i) texts.push_back(entries[i].message);
  return texts;
}

struct VXRuntimeTestsManagedTests : ::testing::Test {
  objc::Ref<RecordingLogger> logger = RecordingLogger::make();
  // With no parameters the run logs its opening line and the missing dataStore parameter, then
  // stops. The returned count is therefore the index of the first line that the test itself
  // causes.
  std::size_t install() {
    VXRuntimeTests::shared()->runTestsAfterLoadingOptions(logger, objc::Dictionary{});
    return logger->entries().size();
  }
};

TEST_F(VXRuntimeTestsManagedTests, AStoreThatKeepsTheContractIsListed) {
  Store store;
  const auto first = install();
  ASSERT_TRUE(VXRuntimeTests::shared()->testDotNETTypes(store.object.proxy()));
  const auto entries = logger->entries();
  EXPECT_EQ(messages(entries, first),
            (std::vector<std::string>{"Type Name: CorvaneStore; Type Full Name: Corvane.CorvaneStore;",
                                      "Property Name: CurrentUserName", "Property Name: StoreVersion",
                                      "Property Name: Platform", "Property Name: IsConnected",
                                      "Property Name: CorvaneDocuments",
                                      "Failed to set value to \"CurrentUserName\" as expected", "Store Version: 2",
                                      "Platform: 2", "Document Name: \"Work\"", "Document Name: \"Home\""}));
  // No line of this test sets its own level or category, so each must carry the defaults.
  for (std::size_t i = first; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].level, VXLogLevel::verbose);
    EXPECT_EQ(entries[i].category, "##### DEBUG #####");
  }

  Store empty(std::vector<const char*>{});
  const auto again = logger->entries().size();
  ASSERT_TRUE(VXRuntimeTests::shared()->testDotNETTypes(empty.object.proxy()));
  EXPECT_EQ(messages(logger->entries()).back(), "Platform: 2");
  // Without documents nine lines remain: one for the type, five property names, the refused write,
  // the store version and the platform. The two documents of the first store brought that to
  // eleven.
  EXPECT_EQ(logger->entries().size(), again + 9);
}

TEST_F(VXRuntimeTestsManagedTests, AManagedErrorEndsTheTestAndTheRunGoesOn) {
  Store store;
  FakeDotNETObject broken("CorvaneStore", "Corvane.CorvaneStore");
  broken.addProperty("CurrentUserName", vx_string(login().c_str()));
  broken.makeReadOnly("CurrentUserName");
  broken.addProperty("StoreVersion", vx_int(2));
  // The store is sound up to here, so the failure can come only from this read; its text must
  // arrive unchanged at the caller.
  broken.addFailingProperty("Platform", FakeDotNETObject::makeError("Managed", 9, "Platform unavailable"));
  install();
  const auto failed = VXRuntimeTests::shared()->testDotNETTypes(broken.proxy());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error()->localizedDescription(), "Platform unavailable");

  FakeDotNETObject typeless;
  // An object without a type is reported as a failure before any property is looked up, and does
  // not stop the program.
  typeless.removeType();
  EXPECT_FALSE(VXRuntimeTests::shared()->testDotNETTypes(typeless.proxy()));
}

TEST(VXRuntimeTestsManagedDeathTests, AStoreBreakingTheContractStopsTheProgram) {
  // The result is dropped because a death test looks only at how the process ends and what it
  // prints.
  const auto test = [](FakeDotNETObject& store) { (void)VXRuntimeTests::shared()->testDotNETTypes(store.proxy()); };
  {
    FakeDotNETObject writable("CorvaneStore", "Corvane.CorvaneStore");
    writable.addProperty("CurrentUserName", vx_string(login().c_str()));
    // The statement runs in a child process, so the program's end there leaves this test running.
    // The store needs no further properties, as the writable name stops it first.
    EXPECT_DEATH(test(writable), "Shouldn't be able to write \"CurrentUserName\"");
  }
  // (property, value, message)
  const struct {
    const char* property;
    // A function and not a ready value, so each case makes its value only when its store is built.
    vx_value* (*value)();
    // Matched as a regular expression against part of the output, which is why the brackets in the
    // messages are escaped.
    const char* message;
  } cases[] = {
      {"StoreVersion", [] { return vx_string("2"); }, "Failed to get StoreVersion"},
      {"StoreVersion", [] { return vx_int(3); }, "Unexpected StoreVersion: 3 \\(Expected: 2\\)"},
      {"Platform", [] { return vx_int(-1); }, "Unexpected Platform: -1 \\(Expected: 2\\)"},
      {"IsConnected", [] { return vx_int(1); }, "Failed to get IsConnected"},
      {"CorvaneDocuments", [] { return vx_string("none"); }, "Failed to get CorvaneDocuments"},
      {"CurrentUserName", [] { return vx_string("somebody-else"); },
       "currentUserName \\(\"somebody-else\"\\) doesn't match expectedUserName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    FakeDotNETObject store("CorvaneStore", "Corvane.CorvaneStore");
    const std::string property = c.property;
    // Each store differs from a valid one in a single property, so the message can come only from
    // that one. For the case StoreVersion with 3, the user name passes and the number check then
    // stops the program.
    store.addProperty("CurrentUserName", property == "CurrentUserName" ? c.value() : vx_string(login().c_str()));
    store.makeReadOnly("CurrentUserName");
    for (const char* name : {"StoreVersion", "Platform"})
      store.addProperty(name, property == name ? c.value() : vx_int(2));
    store.addProperty("IsConnected", property == "IsConnected" ? c.value() : vx_bool(1));
    store.addProperty("CorvaneDocuments", property == "CorvaneDocuments" ? c.value() : vx_array(nullptr, 0));
    EXPECT_DEATH(test(store), c.message);
  }
  // This store has a type but no properties, so the first lookup already ends in notFound.
  FakeDotNETObject missing("CorvaneStore", "Corvane.CorvaneStore");
  EXPECT_DEATH(test(missing), "Failed to find property on CorvaneStore named \"CurrentUserName\"");
}

// ---- The plug-in manager listing

vx_value* strings(std::initializer_list<const char*> items) {
  std::vector<vx_value*> values;
  for (const char* item : items) values.push_back(vx_string(item));
  vx_value* array = vx_array(values.data(), values.size());
  // The array must hold its own references, because the ones made here are given up before it is
  // returned.
  for (vx_value* v : values) vx_release(v);
  return array;
}

// The major part is passed as an unsigned value and the minor part as a signed one; version(2, 1)
// is listed as 2.1.
vx_value* version(uint64_t major, int64_t minor) {
  vx_value* cls = vx_class("VXSemanticVersion");
  vx_value* args[] = {vx_uint(major), vx_int(minor)};
  vx_value* made = vx_send(cls, "initWithMajor:minor:", args, 2, nullptr);
  for (vx_value* v : args) vx_release(v);
  vx_release(cls);
  return made;
}

TEST_F(VXRuntimeTestsManagedTests, ThePluginManagerIsListedInThreePasses) {
  FakeDotNETObject info("PluginInfo", "Corvane.PluginInfo");
  // Given in lower case on purpose of the comparison below, where the listing shows the same ID in
  // upper case.
  info.addProperty("ID", vx_uuid("6b29fc40-ca47-1067-b31d-00dd010662da"));
  info.addProperty("Name", vx_string("SSH Tools"));
  info.addProperty("Version", version(2, 1));
  info.addProperty("VersionForDisplay", vx_string("2.1"));
  info.addProperty("SupportedProtocols", strings({"SSH", "Telnet"}));
  // A managed null must come out as an empty value behind its label, not as a missing row.
  info.addNullProperty("ShortDescription");
  FakeDotNETObject manager("PluginManager", "Corvane.PluginManager");
  const char* keys[] = {"com.example.ssh"};
  vx_value* names[] = {vx_string("SSH Tools")};
  manager.addProperty("InstalledPluginsAsIdAndNameDictionary", vx_dictionary(keys, names, 1));
  const char* ids[] = {"6B29FC40-CA47-1067-B31D-00DD010662DA"};
  vx_value* positions[] = {vx_int(4)};
  manager.addProperty("PluginsSortOrder", vx_dictionary(ids, positions, 1));
  vx_value* list[] = {info.handle()};
  manager.addProperty("SortedInstalledPluginInfos", vx_array(list, 1));
  // The dictionaries were built from these handles, which are no longer needed once they have been
  // made.
  vx_release(names[0]);
  vx_release(positions[0]);

  const auto before = install();
  VXDotNETPluginManager plugins(manager.proxy());
  ASSERT_TRUE(VXRuntimeTests::shared()->testPluginManager(plugins));
  const auto lines = messages(logger->entries(), before);
  // One plug-in gives one line in each pass: names first, then sort order, then the details. The
  // details form a single message with several rows.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Installed Plugin \"SSH Tools\" (ID: \"com.example.ssh\")");
  EXPECT_EQ(lines[1], "Plugin Sort Order \"4\" (ID: \"6B29FC40-CA47-1067-B31D-00DD010662DA\")");
  const std::string block =
      "[Plugin]\n"
      "    Name:                   SSH Tools\n"
      "    ID:                     6B29FC40-CA47-1067-B31D-00DD010662DA\n"
      "    Short Description:      \n"
      "    Supported Protocols:    SSH, Telnet\n"
      "    Version:                2.1\n"
      "    Version for Display:    2.1\n"
      "    Plugin Frameworks:      ";
  EXPECT_EQ(lines[2], block);
  // Every value starts in column 29, and the block ends without a line break.
  std::size_t at = lines[2].find('\n');
  // The walk starts at the first line break, so the heading row is skipped. "[Plugin]" has eight
  // characters, which puts the break at index 8 and the first row at 9.
  while (at != std::string::npos) {
    const std::size_t next = lines[2].find('\n', at + 1);
    // The row runs from just behind one break up to the next, or to the end of the text for the
    // last row.
    const std::string row = lines[2].substr(at + 1, (next == std::string::npos ? lines[2].size() : next) - at - 1);
    // Label and padding fill indices 0 to 27. A row with an empty value, such as Short
    // Description, is exactly 28 long, so index 28 is checked only in longer rows.
    ASSERT_GE(row.size(), 28u) << row;
    EXPECT_EQ(row[27], ' ') << row;
    if (row.size() > 28) {
      EXPECT_NE(row[28], ' ') << row;
    }
    at = next;
  }
  EXPECT_NE(lines[2].back(), '\n');
}

TEST_F(VXRuntimeTestsManagedTests, NoPluginsGiveNoLines) {
  FakeDotNETObject manager;
  manager.addProperty("InstalledPluginsAsIdAndNameDictionary", vx_dictionary(nullptr, nullptr, 0));
  manager.addProperty("PluginsSortOrder", vx_dictionary(nullptr, nullptr, 0));
  manager.addProperty("SortedInstalledPluginInfos", vx_array(nullptr, 0));
  const auto before = install();
  VXDotNETPluginManager plugins(manager.proxy());
  ASSERT_TRUE(VXRuntimeTests::shared()->testPluginManager(plugins));
  // Empty collections must succeed without a heading or a placeholder line, so the count stays
  // where the install run left it.
  EXPECT_EQ(logger->entries().size(), before);
}

}  // namespace
