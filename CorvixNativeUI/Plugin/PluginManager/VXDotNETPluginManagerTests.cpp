/*
 * Checks how the managed plug-in manager's three properties become native maps and lists. A
 * FakeDotNETObject stands for the managed manager and further ones for its plug-in infos; the
 * helpers build the runtime values given to them. The tests cover ordinary values, empty ones, and
 * values of the wrong form, where the read ends the process with a message naming the property.
 */
#include "CorvixNativeUI/Plugin/PluginManager/VXDotNETPluginManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/FakeDotNETObject.h"

namespace {

using objc::Ref;

// Takes over the value handles in entries: they are released here once the dictionary is built, so
// a caller can pass freshly made values inline and must not release them again. Keys are plain C
// strings and must stay valid until the dictionary is made.
vx_value* dictionary(std::initializer_list<std::pair<const char*, vx_value*>> entries) {
  std::vector<const char*> keys;
  std::vector<vx_value*> values;
  for (const auto& [key, value] : entries) {
    keys.push_back(key);
    values.push_back(value);
  }
  vx_value* made = vx_dictionary(keys.data(), values.data(), keys.size());
  for (vx_value* v : values) vx_release(v);
  return made;
}

// A managed plug-in info with the one property these tests read.
std::unique_ptr<FakeDotNETObject> info(const char* name) {
  auto fake = std::make_unique<FakeDotNETObject>("PluginInfo", "Corvane.PluginInfo");
  fake->addProperty("Name", vx_string(name));
  return fake;
}

// The handles are borrowed from the fakes and so are not released here, unlike the values in
// dictionary. The fakes should outlive the reads that go through the list, which is why the test
// keeps them in a vector of its own.
vx_value* listOf(const std::vector<std::unique_ptr<FakeDotNETObject>>& infos) {
  std::vector<vx_value*> handles;
  for (const auto& i : infos) handles.push_back(i->handle());
  return vx_array(handles.data(), handles.size());
}

TEST(VXDotNETPluginManagerTests, ThePropertiesAreTheManagedOnesConverted) {
  std::vector<std::unique_ptr<FakeDotNETObject>> infos;
  for (const char* name : {"Mail", "SSH", "Web"}) infos.push_back(info(name));
  FakeDotNETObject manager("PluginManager", "Corvane.PluginManager");
  manager.addProperty("InstalledPluginsAsIdAndNameDictionary",
                      dictionary({{"com.example.mail", vx_string("Mail")}, {"com.example.ssh", vx_string("SSH")}}));
  // The runtime's dictionaries carry UUID keys as text, in either case.
  manager.addProperty("PluginsSortOrder", dictionary({{"6b29fc40-ca47-1067-b31d-00dd010662da", vx_int(2)},
                                                      {"0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11", vx_double(-1.0)}}));
  manager.addProperty("SortedInstalledPluginInfos", listOf(infos));
  const auto plugins = VXDotNETPluginManager::make(manager.proxy());

  EXPECT_EQ(plugins->installedPluginsAsIdAndNameDictionary(),
            (std::map<std::string, std::string>{{"com.example.mail", "Mail"}, {"com.example.ssh", "SSH"}}));
  // The lower-case key must match the UUID parsed from capitals, and the double -1.0 must arrive
  // as the integer -1, since it has no fraction to lose.
  const std::map<ns::UUID, std::int32_t> order = {
      {*ns::UUID::fromString("6B29FC40-CA47-1067-B31D-00DD010662DA"), 2},
      {*ns::UUID::fromString("0B7C3E52-56C4-4C0B-9E0C-2F1D1D0A6B11"), -1}};
  EXPECT_EQ(plugins->pluginsSortOrder(), order);

  const auto first = plugins->sortedInstalledPluginInfos();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]->name(), "Mail");
  EXPECT_EQ(first[1]->name(), "SSH");
  EXPECT_EQ(first[2]->name(), "Web");
  // A second read of unchanged data gives other objects, so callers must compare infos by their id
  // and not by reference.
  const auto second = plugins->sortedInstalledPluginInfos();
  EXPECT_NE(first[0], second[0]);  // new infos at each call
}

// Empty is a valid form: a dictionary or array of size 0 gives an empty container and does not
// count as a missing value.
TEST(VXDotNETPluginManagerTests, NoPluginsGiveEmptyValues) {
  FakeDotNETObject manager;
  manager.addProperty("InstalledPluginsAsIdAndNameDictionary", vx_dictionary(nullptr, nullptr, 0));
  manager.addProperty("PluginsSortOrder", vx_dictionary(nullptr, nullptr, 0));
  manager.addProperty("SortedInstalledPluginInfos", vx_array(nullptr, 0));
  VXDotNETPluginManager plugins(manager.proxy());
  EXPECT_TRUE(plugins.installedPluginsAsIdAndNameDictionary().empty());
  EXPECT_TRUE(plugins.pluginsSortOrder().empty());
  EXPECT_TRUE(plugins.sortedInstalledPluginInfos().empty());
}

TEST(VXDotNETPluginManagerDeathTests, AManagedValueOfAnotherFormStopsTheProgram) {
  // (property, value): a key that is no UUID, a position that is no exact 32-bit integer, a list
  // holding something other than managed objects, a missing property.
  const std::vector<std::pair<const char*, vx_value*>> cases = {
      {"PluginsSortOrder", dictionary({{"com.example.mail", vx_int(1)}})},
      {"PluginsSortOrder", dictionary({{"6B29FC40-CA47-1067-B31D-00DD010662DA", vx_int(int64_t{1} << 40)}})},
      {"PluginsSortOrder", dictionary({{"6B29FC40-CA47-1067-B31D-00DD010662DA", vx_double(1.5)}})},
      {"InstalledPluginsAsIdAndNameDictionary", dictionary({{"com.example.mail", vx_int(3)}})},
      {"SortedInstalledPluginInfos", vx_string("Mail")},
  };
  // Each case adds just one property and reads only that one, so the others being missing does not
  // matter. The positions fail for different reasons: 2^40 is beyond the 32-bit maximum of
  // 2147483647, and 1.5 has a fraction.
  for (const auto& [property, value] : cases) {
    SCOPED_TRACE(property);
    FakeDotNETObject manager;
    manager.addProperty(property, value);
    // Made outside the death statement, so this also shows that construction succeeds with a
    // malformed property; the failure belongs to the read.
    auto plugins = VXDotNETPluginManager::make(manager.proxy());
    // A value of the wrong form is reported in the same words as a missing one, so the message
    // alone does not tell which it was.
    const std::string expected = std::string("\"") + property + "\" has no value";
    if (std::string(property) == "PluginsSortOrder")
      EXPECT_DEATH((void)plugins->pluginsSortOrder(), expected);
    else if (std::string(property) == "SortedInstalledPluginInfos")
      EXPECT_DEATH((void)plugins->sortedInstalledPluginInfos(), expected);
    else
      EXPECT_DEATH((void)plugins->installedPluginsAsIdAndNameDictionary(), expected);
  }
  FakeDotNETObject empty;
  EXPECT_DEATH((void)VXDotNETPluginManager::make(empty.proxy())->sortedInstalledPluginInfos(),
               "\"SortedInstalledPluginInfos\" has no value");
}

}  // namespace
