/*
 * Checks web locations along their three routes: from a ready dictionary, from files on disk, and
 * through runtime messages. The first test settles which "URL" values are accepted, the second
 * which file contents are, and the last how nil arguments and plain init behave. Refusals are
 * expected as nullptr in C++ and as nil through the runtime.
 */
#include "CorvixNativeUI/Import/Web/VXWebLocationFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/ObjC/Send.h"
#include "testsupport/PropertyListFixtures.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Dictionary;
using objc::Value;

// Only recorded by the calls that use it, which bring their own dictionary or bytes, so no such
// file has to exist.
const objc::Ref<ns::URL> someFile = ns::URL::fileURLWithPath("/Desktop/link.webloc");

TEST(VXWebLocationFileTests, TheURLEntryIsParsedAsItStands) {
  // "Other" plays no part in finding the address but has to stay in the kept dictionary, hence the
  // size of 2 below.
  const auto location = VXWebLocationFile::make(someFile, {{"URL", "https://example.com/a?b=c#d"}, {"Other", 1}});
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->url()->absoluteString(), "https://example.com/a?b=c#d");
  EXPECT_EQ(location->fileURL(), someFile);
  EXPECT_EQ(location->dictionary().size(), 2u);
  EXPECT_EQ(VXWebLocationFile::make(someFile, {{"URL", "example.com"}})->url()->absoluteString(), "example.com");
  // Two texts that make no URL, one empty and one with a space, then two values that are not
  // strings.
  for (const Value& refused : {Value(""), Value("https://exa mple.com"), Value(80), Value(Dictionary{})})
    EXPECT_EQ(VXWebLocationFile::make(someFile, {{"URL", refused}}), nullptr);
  EXPECT_EQ(VXWebLocationFile::make(someFile, {}), nullptr);
}

TEST(VXWebLocationFileTests, FilesAreReadInEitherFormatAndNothingElse) {
  TemporaryFolder folder;
  // Binary mode keeps the bytes as produced. The stream is a temporary, so it is closed at the end
  // of the statement and the content is written before the file is read back.
  std::ofstream(folder / "binary.webloc", std::ios::binary) << binaryPropertyList(Dictionary{{"URL", "https://a.example/"}});
  std::ofstream(folder / "xml.webloc") << xmlPropertyList("<dict><key>URL</key><string>https://a.example/</string></dict>");
  std::ofstream(folder / "page.webloc") << "<!DOCTYPE html><html><body>https://a.example/</body></html>";
  std::ofstream(folder / "text.webloc") << "https://a.example/\n";
  for (const char* name : {"binary.webloc", "xml.webloc"}) {
    const auto location = VXWebLocationFile::withFileURL(ns::URL::fileURLWithPath(folder / name));
    ASSERT_NE(location, nullptr) << name;
    EXPECT_EQ(location->url()->absoluteString(), "https://a.example/");
  }
  // The first two contain the address but no property list around it; the third is never written,
  // so there is nothing to read.
  for (const char* name : {"page.webloc", "text.webloc", "missing.webloc"})
    EXPECT_EQ(VXWebLocationFile::withFileURL(ns::URL::fileURLWithPath(folder / name)), nullptr) << name;
}

TEST(VXWebLocationFileTests, TheRuntimeReachesTheClassAndNilGivesNil) {
  const Value cls(&objc::requireClass("VXWebLocationFile"));
  const auto bytes = ns::Data::fromString(binaryPropertyList(Dictionary{{"URL", "vnc://screen.example"}}));
  const Value location = objc::send(cls, "webLocationWithFileURL:data:", someFile, bytes);
  EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(location, "url")->absoluteString(), "vnc://screen.example");
  EXPECT_EQ(objc::send<objc::Ref<ns::URL>>(location, "fileURL"), someFile);
  EXPECT_TRUE(objc::send(cls, "webLocationWithFileURL:data:", Value(), bytes).isNil());
  EXPECT_TRUE(objc::send(cls, "webLocationWithFileURL:data:", someFile, Value()).isNil());
  EXPECT_TRUE(objc::send(cls, "webLocationWithFileURL:", Value()).isNil());
  // The pattern is a regular expression, which is why the parentheses are escaped.
  EXPECT_DEATH(objc::send(cls, "init"), "VXWebLocationFile: init\\(\\) has not been implemented");
}

}  // namespace
