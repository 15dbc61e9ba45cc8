/*
 * Checks how plug-in records are built, decoded, written and shown. A fake info with settable
 * fields feeds PluginInfo::make, and the decoding tests pass JSON text through arrayFromJSONData,
 * so the JSON reader and the record decoder are tested together. Expected texts, keys and error
 * codes are spelled out literally, so a change in member order or in an error shows up here.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/PluginInfo.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/JSONSerialization.h"

namespace plugingallery {
namespace {

// A plug-in info whose every property is a field the test sets.
struct FakePluginInfo final : VXPluginInfo {
// The protocol's macro applies this to each property it lists, producing an override that returns
// a field named after it with a trailing underscore. The braces value-initialise the field, so an
// unset optional is absent and an unset flag is false.
#define VX_FAKE_PROPERTY(C, Result, member, selector, cv, ...) \
  Result member() cv override { return member##_; }            \
  Result member##_{};
  VX_PLUGIN_INFO_PROTOCOL(VX_FAKE_PROPERTY, )
#undef VX_FAKE_PROPERTY
};

// Sets all three versions because make throws without them. They have two, four and one
// components, which shows how unset components are written.
FakePluginInfo fakeInfo() {
  FakePluginInfo info;
  // Given in upper case so that the lower-casing of the id can be seen.
  info.id_ = *ns::UUID::fromString("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  info.name_ = "Terminal";
  info.version_ = VXSemanticVersion::make(2, 5);
  info.minAppVersion_ = VXSemanticVersion::make(6, 0, 0, 0);
  info.maxAppVersion_ = VXSemanticVersion::make(7);
  return info;
}

ns::Result<std::vector<PluginInfo>> decoded(std::string_view json) {
  return PluginInfo::arrayFromJSONData(ns::Data::fromString(json));
}

// Fills just the two required fields, so comparing a decoded record with this one also proves that
// nothing else was set.
PluginInfo bare(std::string id, std::string version) {
  PluginInfo record;
  record.id = std::move(id);
  record.pluginVersion = std::move(version);
  return record;
}

// Gives an empty text when the entry is missing or is not a string, so a search in it fails the
// expectation instead of reading through a null pointer.
std::string debugText(const ns::ErrorRef& error) {
  const auto it = error->userInfo().find("NSDebugDescription");
  return it != error->userInfo().end() && it->second.string() ? *it->second.string() : "";
}

TEST(PluginInfoTests, TheDisplayedVersionShortensReleasesOnly) {
  // Only a revision of 1000 shortens the text; the last case shows that a shortened version is
  // rebuilt from its numbers, which drops the leading zero.
  const std::pair<const char*, const char*> cases[] = {
      {"2.1.0.1000", "2.1"}, {"2.1.3.1000", "2.1.3"}, {"2.1.3.4", "2.1.3.4"},
      {"2.1", "2.1"},        {"beta", "beta"},        {"02.1.0.1000", "2.1"},
  };
  for (const auto& [version, shown] : cases) {
    PluginInfo record;
    record.pluginVersion = version;
    EXPECT_EQ(record.humanReadableVersion(), shown) << version;
  }
}

TEST(PluginInfoTests, RecordsBuiltFromAnInfoCarryItsFieldsAsThePageReadsThem) {
  auto info = fakeInfo();
  // An empty list must come out as an empty text; the absent list is tried further down.
  info.supportedProtocols_ = std::vector<std::string>{};
  auto record = PluginInfo::make(info);
  EXPECT_EQ(record.id, "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  EXPECT_EQ(record.pluginVersion, "2.5.-1.-1");
  EXPECT_EQ(record.minAppVersion, "6.0.0.0");
  EXPECT_EQ(record.maxAppVersion, "7.-1.-1.-1");
  EXPECT_EQ(record.state, std::nullopt);
  ASSERT_TRUE(record.extendedPluginInfo);
  EXPECT_EQ(record.extendedPluginInfo->supportedProtocols, "");
  EXPECT_EQ(record.extendedPluginInfo->markedAsIncompatibleInRepository, false);
  // The whole text is compared to fix the member order at both levels and to show that unset
  // fields, such as "State", leave no key behind.
  EXPECT_EQ(*PluginInfo::JSONText({record}),
            R"([{"ID":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","PluginVersion":"2.5.-1.-1","MinAppVersion":"6.0.0.0",)"
            R"("MaxAppVersion":"7.-1.-1.-1","ExtendedPluginInfo":{"ID":"3f2504e0-4f89-11d3-9a0c-0305e82c3301",)"
            R"("Name":"Terminal","SupportedProtocols":"","Version":"2.5.-1.-1","MinAppVersion":"6.0.0.0",)"
            R"("MaxAppVersion":"7.-1.-1.-1","MarkedAsIncompatibleInRepository":false}}])");

  // The separator inside an item is not escaped, so two items give a text that looks like three.
  info.supportedProtocols_ = std::vector<std::string>{"A", "B;C"};
  EXPECT_EQ(PluginInfo::make(info).extendedPluginInfo->supportedProtocols, "A;B;C");
  info.supportedProtocols_ = std::nullopt;
  info.releaseNotesURL_ = std::nullopt;
  // Empty but present, so its key has to appear in the text, unlike the release notes above.
  info.publisherName_ = "";
  record = PluginInfo::make(info);
  EXPECT_EQ(record.extendedPluginInfo->supportedProtocols, std::nullopt);
  const auto text = *PluginInfo::JSONText({record});
  EXPECT_EQ(text.find("SupportedProtocols"), std::string::npos);
  EXPECT_EQ(text.find("ReleaseNotesURL"), std::string::npos);
  EXPECT_EQ(text.find("null"), std::string::npos);
  EXPECT_NE(text.find(R"("PublisherName":"")"), std::string::npos);
  // Writing then reading gives the same records, absent and empty kept apart.
  record.state = PluginInfoState::active;
  record.sortOrder = -5;
  record.isInstalledVersionIncompatible = true;
  record.packageExtension = "pkz";
  // The text was written before the page's own fields were set, so it must equal a newly made
  // record. The comparison after it covers the record with those fields filled, twice in one
  // array.
  const auto back = decoded(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->front(), PluginInfo::make(info));
  EXPECT_EQ(*decoded(*PluginInfo::JSONText({record, record})), (std::vector{record, record}));

  EXPECT_EQ(*PluginInfo::JSONText({bare("x", "1")}), R"([{"ID":"x","PluginVersion":"1"}])");
}

TEST(PluginInfoTests, DecodingTakesEachMemberOnlyInItsOwnType) {
  // The id may be any text, and an unknown key is skipped whatever its value holds.
  const auto minimal = decoded(R"([{"ID": "not a UUID", "PluginVersion": "1", "Other": {"x": [null]}}])");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->front(), bare("not a UUID", "1"));

  // Each case is added to a record that is otherwise valid, so the outcome depends on that member
  // alone. Whole numbers written as 0.0 or 3.0 count as integers, true and "1" do not, and
  // 2147483648 is one more than 32 bits can hold. Null passes for optional members.
  const struct {
    const char* members;
    bool decodes;
  } cases[] = {
      {R"("State": 1)", true},           {R"("State": 0.0)", true},          {R"("State": null)", true},
      {R"("State": 2)", false},          {R"("State": true)", false},        {R"("State": "1")", false},
      {R"("SortOrder": 2147483647)", true}, {R"("SortOrder": -2147483648)", true}, {R"("SortOrder": 3.0)", true},
      {R"("SortOrder": -5)", true},      {R"("SortOrder": 2147483648)", false}, {R"("SortOrder": 3000000000)", false},
      {R"("SortOrder": 2.5)", false},    {R"("SortOrder": "3")", false},     {R"("SortOrder": 1e300)", false},
      {R"("MinAppVersion": 6)", false},  {R"("PackageExtension": null)", true},
      {R"("IsInstalledVersionIncompatible": 1)", false}, {R"("IsInstalledVersionIncompatible": false)", true},
      {R"("ExtendedPluginInfo": null)", true}, {R"("ExtendedPluginInfo": "x")", false},
      {R"("ExtendedPluginInfo": {"ID": "x", "Name": "n", "Version": "1", "Description": null, "VersionForDisplay": 3})", true},
      {R"("ExtendedPluginInfo": {"ID": "x", "Name": "n"})", false},
      {R"("ExtendedPluginInfo": {"ID": "x", "Name": "n", "Version": "1", "MarkedAsIncompatibleInRepository": 1})", false},
      {R"("ExtendedPluginInfo": {"ID": "x", "Name": "n", "Version": "1", "LicenseURL": ["u"]})", false},
  };
  for (const auto& c : cases) {
    const auto result = decoded(std::string(R"([{"ID": "i", "PluginVersion": "1", )") + c.members + "}]");
    EXPECT_EQ(result.has_value(), c.decodes) << c.members;
  }
  EXPECT_EQ(decoded(R"([{"ID": "i", "PluginVersion": "1", "State": 1}])")->front().state, PluginInfoState::active);
  EXPECT_EQ(decoded(R"([{"ID": "i", "PluginVersion": "1", "SortOrder": 3.0}])")->front().sortOrder, 3);
  const auto extended = decoded(R"([{"ID": "i", "PluginVersion": "1",
      "ExtendedPluginInfo": {"ID": "x", "Name": "n", "Version": "1", "Description": null}}])");
  EXPECT_EQ(extended->front().extendedPluginInfo->description, std::nullopt);
}

TEST(PluginInfoTests, OneBadRecordFailsTheArrayNamingItsIndexAndKey) {
  // Records are counted from 0, so the second one is reported as "record 1". A missing key gives
  // 4865, and the valid records around it are not returned.
  const auto missing = decoded(R"([{"ID": "a", "PluginVersion": "1"}, {"ID": "b"}, {"ID": "c", "PluginVersion": "1"}])");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error()->domain(), "NSCocoaErrorDomain");
  EXPECT_EQ(missing.error()->code(), 4865);
  EXPECT_NE(debugText(missing.error()).find("record 1, key \"PluginVersion\""), std::string::npos);

  // A member of the wrong type gives 4864, and the key carries the path through the nested object.
  const auto nested = decoded(R"([{"ID": "a", "PluginVersion": "1"}, {"ID": "b", "PluginVersion": "1"},
      {"ID": "c", "PluginVersion": "1", "ExtendedPluginInfo": {"ID": 5, "Name": "n", "Version": "1"}}])");
  ASSERT_FALSE(nested);
  EXPECT_EQ(nested.error()->code(), 4864);
  EXPECT_NE(debugText(nested.error()).find("record 2, key \"ExtendedPluginInfo.ID\""), std::string::npos);

  // A single object outside an array, an item that is no object, a number as id and a null id.
  // Either code is accepted, since the point is that each of them fails.
  for (const char* bad : {R"({"ID": "a", "PluginVersion": "1"})", R"([{"ID": "a", "PluginVersion": "1"}, 7])",
                          R"([{"ID": 5, "PluginVersion": "1"}])", R"([{"ID": null, "PluginVersion": "1"}])"}) {
    const auto result = decoded(bad);
    ASSERT_FALSE(result) << bad;
    EXPECT_TRUE(result.error()->code() == 4864 || result.error()->code() == 4865) << bad;
  }
}

TEST(PluginInfoTests, HostileJSONGivesAnErrorAndNoPartialArray) {
  // Used twice: in a string that never ends, which must fail, and in a complete record, which must
  // decode. Size alone is therefore no reason to refuse.
  const std::string name(10'000'000, 'n');
  // In turn: a record cut off midway, a byte pair that is not UTF-8, a lone surrogate, 100,000
  // open brackets, an unterminated string and a number too large for a double. All of them fail in
  // the JSON reader with 3840, before any record is decoded.
  const std::string cases[] = {
      R"([{"ID": "a", "PluginVersion": "1"}, {"ID": "b", "Plugin)",
      "[{\"ID\": \"\xC3\x28\", \"PluginVersion\": \"1\"}]",
      R"([{"ID": "\ud800", "PluginVersion": "1"}])",
      R"([{"ID": "a", "PluginVersion": "1", "Unknown": )" + std::string(100'000, '[') + "}]",
      R"([{"ID": ")" + name,
      R"([{"ID": "a", "PluginVersion": "1", "SortOrder": 1e999}])",
  };
  for (const auto& json : cases) {
    const auto result = decoded(json);
    // The message shows only the first 60 characters, because one of the cases is ten million
    // long.
    ASSERT_FALSE(result) << json.substr(0, 60);
    EXPECT_EQ(result.error()->code(), 3840) << json.substr(0, 60);
  }
  const auto large = decoded(R"([{"ID": ")" + name + R"(", "PluginVersion": "1"}])");
  ASSERT_TRUE(large);
  EXPECT_EQ(large->front().id.size(), name.size());
}

TEST(PluginInfoTests, TextThatIsNotUTF8CannotBeWritten) {
  // Built in code because the JSON reader would refuse these bytes: 0xC3 opens a two-byte sequence
  // that 0x28 cannot continue. The failure therefore comes from writing.
  const PluginInfo record = bare("\xC3\x28", "1");
  const auto text = PluginInfo::JSONText({record});
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error()->domain(), "NSCocoaErrorDomain");
  EXPECT_EQ(text.error()->code(), 4866);
}

}  // namespace
}  // namespace plugingallery
