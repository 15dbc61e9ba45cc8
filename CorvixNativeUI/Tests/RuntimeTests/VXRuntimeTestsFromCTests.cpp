/*
 * Drives one whole run through the C interface, with the logger, the data store and its containers
 * built by C helpers and the managed objects faked. The test gives each object what its part of
 * the run reads, sends the run selector to the shared instance, then compares the logged lines by
 * position. One line more or less anywhere therefore shifts those after it. The managed store
 * fails midway, so the expected log also covers a test that ends with an error.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"
#include "CorvixNativeUI/Tests/RuntimeTests/testdata/c_runtime_tests.h"
#include "testsupport/FakeDotNETObject.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// The class and string handles are needed only for the send and are released here; the new error
// goes to the caller.
vx_value* error(const char* description) {
  vx_value* cls = vx_class("NSError");
  vx_value* text = vx_string(description);
  vx_value* made = vx_send(cls, "vx_errorWithDescription:", &text, 1, nullptr);
  vx_release(text);
  vx_release(cls);
  return made;
}

// A document node in C with what the dump reads; reflection only for the default phrase.
c_data_container* document() {
  c_data_container* c = c_data_container_create();
  c_data_container_put(c, "Name", vx_string("From C"));
  c_data_container_put(c, "Favorite", vx_bool(1));
  // Dates count seconds from the start of 2001 in UTC, so 0 is logged as 2001-01-01 00:00:00 and
  // 60 below as 00:01:00.
  c_data_container_put(c, "Created", vx_date(0));
  c_data_container_put(c, "Modified", vx_date(60));
  c_data_container_put(c, "ListInfoPath", vx_string("C/From C"));
  c_data_container_put(c, "ObjectType", vx_string("Base"));
  c_data_container_put(c, "IsDefaultSetting", vx_bool(0));
  c_data_container_require_authentication(c, VXRuntimeTests::defaultReflectionAuthentication);
  return c;
}

TEST(VXRuntimeTestsFromCTests, AWholeRunWithALoggerAndAStoreWrittenInC) {
  TemporaryFolder config;
  // Points configuration lookups that follow this variable at an empty folder instead of the
  // user's own. It is declared after the folder and so is destroyed before it.
  ScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", config.path().c_str());
  vx_value* cls = vx_class("VXRuntimeTests");
  vx_value* shared = vx_send(cls, "shared", nullptr, 0, nullptr);
  vx_value* again = vx_send(cls, "shared", nullptr, 0, nullptr);
  // Both sends must reach one object, since the logger of a run is kept in it.
  EXPECT_TRUE(vx_identical(shared, again));

  c_data_container* node = document();
  c_store* store = c_store_create();
  c_store_add_root(store, c_data_container_object(node));
  // The deny-everything document: nothing stored, writes refused, no parent or children given.
  c_data_container* denied = c_data_container_create();
  c_data_container_refuse_writes(denied, error("read-only"));
  // A managed store whose "Platform" cannot be read, and a plug-in manager without plug-ins.
  FakeDotNETObject dotNET("CorvaneStore", "Corvane.CorvaneStore");
  const passwd* user = getpwuid(geteuid());
  dotNET.addProperty("CurrentUserName", vx_string(user ? user->pw_name : ""));
  dotNET.makeReadOnly("CurrentUserName");
  dotNET.addProperty("StoreVersion", vx_int(2));
  // The test ends at this property, so the store needs no IsConnected or CorvaneDocuments. The
  // name is still listed, as listing does not read values.
  dotNET.addFailingProperty("Platform", FakeDotNETObject::makeError("Managed", 4, "platform unknown"));
  FakeDotNETObject plugins;
  plugins.addProperty("InstalledPluginsAsIdAndNameDictionary", vx_dictionary(nullptr, nullptr, 0));
  plugins.addProperty("PluginsSortOrder", vx_dictionary(nullptr, nullptr, 0));
  plugins.addProperty("SortedInstalledPluginInfos", vx_array(nullptr, 0));

  c_logger* logger = c_logger_create();
  const char* keys[] = {"dataStore", "documentWithDenyEverythingPermissions", "dotNETStore", "pluginManager"};
  vx_value* values[] = {c_store_object(store), c_data_container_object(denied), dotNET.handle(), plugins.handle()};
  vx_value* parameters = vx_dictionary(keys, values, 4);
  vx_value* args[] = {c_logger_object(logger), parameters};
  vx_value* exception = vx_send(shared, "runTestsAfterLoadingOptionsWithLogger:parameters:", args, 2, nullptr);
  // The method has no result of its own; this checks that the send did not come back with an
  // exception.
  EXPECT_NE(vx_kind_of(exception), VX_EXCEPTION);

  std::vector<std::string> lines;
  for (std::size_t i = 0; i < c_logger_count(logger); ++i) lines.emplace_back(c_logger_message(logger, i));
  const std::string missing = "no such key in the C container";
  const std::string reason = "The data container failed without giving a reason";
  // One opening line, four from the data store, ten denials, six from the managed store and its
  // error make 22. The assertion stops the test here because the indexing below relies on that
  // size.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Running runtime tests");
  EXPECT_EQ(lines[1], "Name: From C; Favorite: true; ID: 0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11; Created: 2001-01-01 "
                      "00:00:00 +0000; Object Type: Base; ListInfoPath: C/From C; IsDefaultSetting: false");
  // The node has no reflection property stored, so the dump logs the missing-key text and still
  // goes on to the Modified line.
  EXPECT_EQ(lines[2], "Access to reflection property was rejected as expected: " + missing);
  EXPECT_EQ(lines[3], "Modified: 2001-01-01 00:01:00 +0000");
  EXPECT_TRUE(lines[4].starts_with("Duration: "));
  EXPECT_EQ(std::string(c_logger_category(logger, 4)), "Application");
  EXPECT_EQ(c_logger_level(logger, 4), 1);
  const std::vector<std::string> denials = {
      "Access to dataStore was rejected as expected", "Access to parent was rejected as expected: " + reason,
      "Access to children was rejected as expected: " + reason, "Read access was rejected as expected: " + missing,
      "Read access was rejected as expected: " + missing,       "Read access was rejected as expected: " + missing,
      "Read access was rejected as expected: " + missing,       "Write access was rejected as expected: read-only",
      "Write access was rejected as expected: read-only",       "Write access was rejected as expected: read-only"};
  // The end of the slice is exclusive, so it covers indices 5 to 14.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 15), denials);
  EXPECT_EQ(lines[15], "Type Name: CorvaneStore; Type Full Name: Corvane.CorvaneStore;");
  EXPECT_EQ(lines[16], "Property Name: CurrentUserName");
  // Indices 17 and 18 hold the names StoreVersion and Platform, which only the total count covers.
  EXPECT_EQ(lines[19], "Failed to set value to \"CurrentUserName\" as expected");
  EXPECT_EQ(lines[20], "Store Version: 2");
  // The managed error reading "Platform" ends that test; the plug-in test then runs and lists nothing.
  EXPECT_TRUE(lines[21].starts_with("Error while running runtime tests (dotNETStore): Error Domain=Managed Code=4 "
                                    "\"platform unknown\""))
      << lines[21];
  EXPECT_EQ(c_logger_level(logger, 21), 3);
  // Levels and categories are read straight from the logger, so it may go only after the last
  // check; the messages were copied into lines.
  c_logger_destroy(logger);

  // shared and again name one object, yet each send returned a handle, so both are released.
  for (vx_value* v : {cls, shared, again, parameters, exception}) vx_release(v);
  c_store_destroy(store);
  c_data_container_release_object(node);
  c_data_container_destroy(node);
  c_data_container_release_object(denied);
  c_data_container_destroy(denied);
}

}  // namespace
