/*
 * Checks location files at each level: the scheme helper on plain text, the attributes and the
 * address from dictionaries made in memory, whole files in both property list formats, and finally
 * the same functions called through the runtime. The early tests use paths that need not exist,
 * because building from a dictionary or from bytes only stores the path. Files are written only
 * where reading itself is tested.
 */
#include "CorvixNativeUI/Import/ScreenSharing/VXScreenSharingLocationFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/PropertyListFixtures.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Dictionary;
using objc::Value;

TEST(VXScreenSharingLocationFileTests, TheVNCSchemeIsDroppedIgnoringASCIICase) {
  // The scheme must lead the text and be complete: "vnc:/" is one slash short, and other bytes in
  // front of it leave the text unchanged. In the last case the literal ends at its zero byte when
  // it becomes a string, so the z is never part of the input.
  const struct {
    std::string url;
    std::string expected;
  } cases[] = {
      {"VNC://Host.Example:5901", "Host.Example:5901"},
      {"vNc://mac", "mac"},
      {"vnc://", ""},
      {"vnc:/", "vnc:/"},
      {"host.local", "host.local"},
      {"ssh://host", "ssh://host"},
      {"\xC5\xBFvnc://x", "\xC5\xBFvnc://x"},
      {"vnc://\xFF\x00z", "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(VXScreenSharingLocationFile::urlWithoutVNCScheme(c.url), c.expected) << c.url;
  // The explicit length of 9 keeps the zero byte in the text: 6 characters of scheme are removed
  // and the 3 of "a\0b" remain.
  EXPECT_EQ(VXScreenSharingLocationFile::urlWithoutVNCScheme(std::string("vnc://a\0b", 9)), std::string("a\0b", 3));
}

TEST(VXScreenSharingLocationFileTests, AttributesHaveDefaultsForMissingOrMistypedEntries) {
  // The lambda returns by value, so the attributes reference is copied before the temporary
  // location that holds it is destroyed.
  const auto read = [](Dictionary attributes) {
    return VXScreenSharingLocationFile::withFilePath("/x.vncloc", Dictionary{{"URL", "vnc://h"}, {"restorationAttributes", attributes}})
        ->restorationAttributes();
  };
  // The entries mix kinds that convert exactly: 1 counts as true and 3.0 as 3.
  const auto full = read({{"autoClipboard", true}, {"controlMode", 2}, {"isFullScreen", 1}, {"quality", 3.0},
                          {"scalingMode", true}, {"targetAddress", "10.0.0.2"}, {"windowFrame", "{{0, 0}, {800, 600}}"}});
  EXPECT_TRUE(full->autoClipboard());
  EXPECT_EQ(full->controlMode(), 2);
  EXPECT_TRUE(full->isFullScreen());
  EXPECT_EQ(full->quality(), 3);
  EXPECT_TRUE(full->scalingMode());
  EXPECT_EQ(full->targetAddress(), "10.0.0.2");
  EXPECT_EQ(full->windowFrame(), "{{0, 0}, {800, 600}}");
  EXPECT_EQ(full->dictionary().size(), 7u);

  // No entry here converts: 2 is no boolean, 1.5 no whole number, and 5 no text. windowFrame is
  // missing altogether, which must look the same as a mistyped entry.
  const auto wrong = read({{"quality", "high"}, {"isFullScreen", 2}, {"controlMode", 1.5}, {"targetAddress", 5}});
  EXPECT_EQ(wrong->quality(), 0);
  EXPECT_FALSE(wrong->isFullScreen());
  EXPECT_EQ(wrong->controlMode(), 0);
  EXPECT_EQ(wrong->targetAddress(), "");
  EXPECT_EQ(wrong->windowFrame(), "");
}

TEST(VXScreenSharingLocationFileTests, FilesNeedAStringURL) {
  const auto location = [](Dictionary entries) { return VXScreenSharingLocationFile::withFilePath("/a", entries); };
  const auto plain = location({{"URL", "VNC://Mac.local:5900"}});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->url(), "VNC://Mac.local:5900");
  EXPECT_EQ(plain->filePath(), "/a");
  EXPECT_EQ(plain->restorationAttributes(), nullptr);
  // Attributes of the wrong kind give the same null as missing ones, and the location itself is
  // still made.
  EXPECT_EQ(location({{"URL", "vnc://h"}, {"restorationAttributes", "fast"}})->restorationAttributes(), nullptr);
  EXPECT_EQ(location({{"URL", 5900}}), nullptr);
  EXPECT_EQ(location({}), nullptr);
}

TEST(VXScreenSharingLocationFileTests, FilesAreReadInEitherFormatAndNothingElse) {
  TemporaryFolder folder;
  // Both files hold these same entries, so one set of checks serves the binary and the XML format.
  const Dictionary entries{{"URL", "vnc://h:5900"}, {"restorationAttributes", Dictionary{{"quality", 2}}}};
  std::ofstream(folder / "binary.vncloc", std::ios::binary) << binaryPropertyList(entries);
  std::ofstream(folder / "xml.vncloc") << xmlPropertyList(
      "<dict><key>URL</key><string>vnc://h:5900</string>"
      "<key>restorationAttributes</key><dict><key>quality</key><integer>2</integer></dict></dict>");
  // Holds a proper address but as bare text, which is no property list and must be refused.
  std::ofstream(folder / "text.vncloc") << "vnc://h:5900\n";
  for (const char* name : {"binary.vncloc", "xml.vncloc"}) {
    const auto location = VXScreenSharingLocationFile::withFilePath((folder / name).string());
    // Ends the test here on a null location, which the next lines would otherwise dereference.
    ASSERT_NE(location, nullptr) << name;
    EXPECT_EQ(location->url(), "vnc://h:5900");
    EXPECT_EQ(location->restorationAttributes()->quality(), 2);
  }
  for (const auto& path : {folder / "text.vncloc", folder / "missing", folder.path()})
    EXPECT_EQ(VXScreenSharingLocationFile::withFilePath(path.string()), nullptr) << path;
  // A well-formed property list is not enough: with an array at the top there is no place for a
  // "URL".
  EXPECT_EQ(VXScreenSharingLocationFile::withFilePath("/a", xmlPropertyList("<array/>")), nullptr);
}

TEST(VXScreenSharingLocationFileTests, TheRuntimeReachesTheClassesAndNilGivesNil) {
  // Wraps the class itself as a value, so the sends below reach its class methods.
  const Value cls(&objc::requireClass("VXScreenSharingLocationFile"));
  const auto bytes = ns::Data::fromString(binaryPropertyList(
      Dictionary{{"URL", "vnc://h"}, {"restorationAttributes", Dictionary{{"autoClipboard", true}}}}));
  // Runs the whole chain behind the selector, from data through parsing to the nested attributes.
  const Value location = objc::send(cls, "locationFileWithFilePath:data:", "/f", bytes);
  EXPECT_EQ(objc::send<std::string>(location, "url"), "vnc://h");
  EXPECT_TRUE(objc::send<bool>(objc::send(location, "restorationAttributes"), "autoClipboard"));
  EXPECT_EQ(objc::send<std::string>(cls, "urlWithoutVNCScheme:", "vnc://h"), "h");
  // A nil for any required argument must give nil back, including the nil path beside a usable
  // dictionary.
  EXPECT_TRUE(objc::send(cls, "urlWithoutVNCScheme:", Value()).isNil());
  EXPECT_TRUE(objc::send(cls, "locationFileWithFilePath:", Value()).isNil());
  EXPECT_TRUE(objc::send(cls, "locationFileWithFilePath:data:", "/f", Value()).isNil());
  EXPECT_TRUE(objc::send(cls, "locationFileWithFilePath:dictionary:", Value(), Dictionary{{"URL", "x"}}).isNil());
  // Passes nil attributes, which the initializer accepts, unlike a nil path or url.
  const Value made = objc::send(objc::send(cls, "alloc"), "initWithFilePath:url:restorationAttributes:", "/p", "vnc://x", Value());
  EXPECT_EQ(objc::send<std::string>(made, "filePath"), "/p");
  // The expected message starts with the class name, so each class must report its own unavailable
  // init.
  for (const char* name : {"VXScreenSharingLocationFile", "VXScreenSharingLocationRestorationAttributes"})
    EXPECT_DEATH(objc::send(Value(&objc::requireClass(name)), "init"), std::string(name) + ": init\\(\\) has not been implemented");
}

}  // namespace
