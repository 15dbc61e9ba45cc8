/*
 * Checks how gallery records and Objective-C arguments become install infos. Small builders make a
 * record with a fixed valid id, and address() reduces a whole conversion to the resulting update
 * address or the word none, so the address tests are tables of base, text and result. One group
 * fixes how texts are joined, another which joined results are dropped, and the last drives the
 * initializer through message sends, as Objective-C callers do, and reads the raised reasons.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/VXPluginInstallInfo.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using plugingallery::ExtendedPluginInfo;
using plugingallery::PluginInfo;

// Shared by the tests so that the same image object can be compared by reference after conversion.
const auto fallback = ns::Image::make({16, 16});

// Encodes a real PNG of the given side length, so the decoded image's size proves which icon field
// it came from.
std::string iconBase64(std::int64_t side) { return ns::base64Encode(*ns::BitmapImageRep::make(side, side)->pngData()); }

// Leaves extendedPluginInfo unset, which is the branch that yields empty texts and no addresses.
PluginInfo bare(std::string id, std::string version) {
  PluginInfo record;
  record.id = std::move(id);
  record.pluginVersion = std::move(version);
  return record;
}

// The id is valid here, so a conversion of this record cannot fail as a whole; only its addresses
// vary from test to test.
PluginInfo record(std::optional<std::string> updateURL, std::optional<std::string> releaseNotesURL = std::nullopt) {
  ExtendedPluginInfo extended;
  extended.id = "x";
  extended.name = "Terminal";
  extended.version = "1";
  extended.updateURL = std::move(updateURL);
  extended.releaseNotesURL = std::move(releaseNotesURL);
  auto made = bare("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "2.1.0.1000");
  made.extendedPluginInfo = extended;
  return made;
}

// An empty base text stands for no base at all, not for an empty address. The result none covers
// both a missing info and a missing update address.
std::string address(const std::string& base, const std::string& text) {
  const auto info = VXPluginInstallInfo::make(record(text), base.empty() ? nullptr : ns::URL::withString(base), fallback);
  return info && info->updateURL() ? info->updateURL()->absoluteString() : "none";
}

TEST(VXPluginInstallInfoTests, ARecordGivesItsNamePublisherIconsAndVersion) {
  // An id that does not parse gives no object at all, rather than one with an empty id.
  EXPECT_EQ(VXPluginInstallInfo::make(bare("not a UUID", "1"), nullptr, fallback), nullptr);
  const auto plain = VXPluginInstallInfo::make(bare("3f2504e0-4f89-11d3-9a0c-0305e82c3301", "2.1.3.1000"),
                                              ns::URL::withString("https://repo.example/"), fallback);
  ASSERT_NE(plain, nullptr);
  // The record held the id in lower case, so this also shows that letter case does not matter in
  // parsing.
  EXPECT_EQ(plain->id(), *ns::UUID::fromString("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
  EXPECT_EQ(plain->name(), "");
  EXPECT_EQ(plain->publisherName(), "");
  EXPECT_EQ(plain->smallIcon(), nullptr);
  EXPECT_EQ(plain->updateURL(), nullptr);
  // The fourth version part is not shown: 2.1.3.1000 reads 2.1.3. Further down 2.1.0.1000 reads
  // 2.1, so a zero third part goes too.
  EXPECT_EQ(plain->humanReadableVersion(), "2.1.3");
  EXPECT_EQ(plain->fallbackIcon(), fallback);

  auto full = record(std::nullopt);
  // Text that gives no image must leave only this icon null; the large icon beside it still
  // decodes.
  full.extendedPluginInfo->icon48Data = "not an image";
  full.extendedPluginInfo->icon256Data = iconBase64(4);
  const auto info = VXPluginInstallInfo::make(full, nullptr, fallback);
  EXPECT_EQ(info->name(), "Terminal");
  EXPECT_EQ(info->publisherName(), "");
  EXPECT_EQ(info->smallIcon(), nullptr);
  ASSERT_NE(info->largeIcon(), nullptr);
  EXPECT_EQ(info->largeIcon()->size(), (ns::Size{4, 4}));
  EXPECT_EQ(info->humanReadableVersion(), "2.1");
}

TEST(VXPluginInstallInfoTests, AddressesJoinTheBaseAsThePageExpects) {
  // Covers one slash from either side, none from either side, a base prefix in other letter case,
  // a foreign address glued behind the base, no base at all, and a text with a space, which gives
  // no address.
  const struct {
    std::string base, text, expected;
  } cases[] = {
      {"https://repo.example/", "/x.pkz", "https://repo.example/x.pkz"},
      {"https://repo.example/", "x.pkz", "https://repo.example/x.pkz"},
      {"https://repo.example/", "/", "https://repo.example/"},
      {"https://repo.example/p", "x.pkz", "https://repo.example/px.pkz"},
      {"https://repo.example/", "HTTPS://REPO.example/y.pkz", "HTTPS://REPO.example/y.pkz"},
      {"https://repo.example/", "https://other.test/z.pkz", "https://repo.example/https://other.test/z.pkz"},
      {"", "relative/x.pkz", "relative/x.pkz"},
      {"", "https://anywhere.test/x.pkz", "https://anywhere.test/x.pkz"},
      {"https://repo.example/", "with space", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(address(c.base, c.text), c.expected) << c.base << " + " << c.text;
}

// The page's texts may name another host in three ways; none of them may leave the repository.
TEST(VXPluginInstallInfoTests, AddressesThatLeaveTheRepositoryGiveNoAddress) {
  // The base has no closing slash, so a text can extend its host. The first text starts with the
  // base but has a longer host, the second and third change the host by joining, and the one with
  // 8443 differs from the implied 443.
  for (const char* text : {"https://repo.example.evil.test/x.pkz", "evil.test/x.pkz", "@evil.test/x.pkz",
                           "http://repo.example/x.pkz", "https://repo.example:8443/x.pkz",
                           "https://user@repo.example/x.pkz", "https://anywhere.test/x.pkz"})
    EXPECT_EQ(address("https://repo.example", text), "none") << text;
  // The counterpart: a leading slash, another letter case of the host, the base's own port and a
  // spelt-out default port all stay on the base and are kept.
  EXPECT_EQ(address("https://repo.example", "/x.pkz"), "https://repo.example/x.pkz");
  EXPECT_EQ(address("https://repo.example", "https://Repo.Example/x.pkz"), "https://Repo.Example/x.pkz");
  EXPECT_EQ(address("https://repo.example:8443/", "/x"), "https://repo.example:8443/x");
  EXPECT_EQ(address("https://repo.example", "https://repo.example:443/x"), "https://repo.example:443/x");
  // Both addresses are judged separately: the notes address is dropped while the update address of
  // the same record survives.
  const auto notes = VXPluginInstallInfo::make(record("/x.pkz", "@evil.test/notes"), ns::URL::withString("https://repo.example"),
                                               fallback);
  EXPECT_EQ(notes->releaseNotesURL(), nullptr);
  EXPECT_EQ(notes->updateURL()->absoluteString(), "https://repo.example/x.pkz");
}

TEST(VXPluginInstallInfoTests, TheInitializerTakesItsArgumentsOrRaisesNamingTheMissingOne) {
  // The class is looked up by name and messaged, so this exercises the registered method table and
  // not just the C++ functions.
  const objc::Value cls(&objc::requireClass("VXPluginInstallInfo"));
  const char* selector =
      "initWithID:Name:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableVersion:releaseNotesURL:updateURL:";
  const auto id = ns::UUID::random();
  const objc::Value info = objc::send(objc::send(cls, "alloc"), selector, id, "Name", "Publisher", objc::Value(),
                                      objc::Value(), objc::Value(fallback), "1.0", objc::Value(),
                                      objc::Value(ns::URL::withString("https://repo.example/x.pkz")));
  EXPECT_EQ(*objc::send(info, "id").uuid(), id);
  EXPECT_EQ(objc::send<std::string>(info, "name"), "Name");
  EXPECT_TRUE(objc::send(info, "smallIcon").isNil());
  EXPECT_TRUE(objc::send(info, "releaseNotesURL").isNil());
  EXPECT_EQ(objc::send<std::string>(objc::send(info, "updateURL"), "absoluteString"), "https://repo.example/x.pkz");
  // Shares the id, texts and fallback icon with the first object, yet must not equal it, since
  // equality goes by object and not by id.
  const objc::Value other = objc::send(objc::send(cls, "alloc"), selector, id, "Name", "Publisher", objc::Value(),
                                       objc::Value(), objc::Value(fallback), "1.0", objc::Value(), objc::Value());
  EXPECT_FALSE(objc::send<bool>(info, "isEqual:", other));

  // Gives the reason of an invalid-argument exception, or a fixed word when another exception or
  // none was raised. Neither word contains an argument label, so the searches below fail in both
  // cases.
  const auto raisedFor = [&](objc::Value identifier, objc::Value name, objc::Value fallbackIcon, objc::Value small) {
    try {
      objc::send(objc::send(cls, "alloc"), selector, identifier, name, "P", small, objc::Value(), fallbackIcon, "1", objc::Value(),
                 objc::Value());
    } catch (const ns::Exception& e) {
      return e.name() == "NSInvalidArgumentException" ? e.reason() : std::string("other");
    }
    return std::string("nothing");
  };
  EXPECT_NE(raisedFor(objc::Value(), "N", objc::Value(fallback), objc::Value()).find("identifier"), std::string::npos);
  // The text form of a valid UUID must be refused just like nil.
  EXPECT_NE(raisedFor("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "N", objc::Value(fallback), objc::Value()).find("identifier"),
            std::string::npos);
  EXPECT_NE(raisedFor(id, objc::Value(), objc::Value(fallback), objc::Value()).find("name"), std::string::npos);
  EXPECT_NE(raisedFor(id, "N", objc::Value(), objc::Value()).find("fallback icon"), std::string::npos);
  // An optional argument may be nil, but a string where an image belongs still raises.
  EXPECT_NE(raisedFor(id, "N", objc::Value(fallback), "icon").find("small icon"), std::string::npos);
  // The statement runs in a child process because it ends the program; the parentheses are escaped
  // since the expected message is a regular expression.
  EXPECT_DEATH(objc::send(cls, "new"), "VXPluginInstallInfo: init\\(\\) has not been implemented");
}

}  // namespace
