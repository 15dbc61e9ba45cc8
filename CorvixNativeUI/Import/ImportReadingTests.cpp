/*
 * Checks the shared import helpers from the file up to the single entry: which paths give bytes,
 * which bytes give a dictionary, and which values convert. Refusals matter as much as successes
 * here, so most inputs are ones that must end in nothing or in the fallback.
 */
#include "CorvixNativeUI/Import/ImportReading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "testsupport/PropertyListFixtures.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Value;

TEST(ImportReadingTests, OnlyRegularFilesWithinTheLimitAreRead) {
  TemporaryFolder folder;
  // The temporary stream closes at the end of the statement, so the bytes are on disk before they
  // are read.
  std::ofstream(folder / "plain") << "bytes";
  ::mkfifo((folder / "fifo").c_str(), 0600);
  const auto big = folder / "big";
  std::ofstream(big).close();
  // Extends the empty file to 67,108,865 bytes, one more than the limit, without writing any
  // content.
  ASSERT_EQ(::truncate(big.c_str(), importing::maximumFileSize + 1), 0);

  EXPECT_EQ(importing::fileBytes((folder / "plain").string()), "bytes");
  EXPECT_EQ(importing::fileBytes(*ns::URL::fileURLWithPath(folder / "plain")), "bytes");
  // The FIFO has no writer and /dev/zero has no end, so a reader that simply opened and read them
  // would hang instead of failing.
  for (const auto& refused : {folder / "fifo", folder / "missing", big, folder.path(), std::filesystem::path("/dev/zero")})
    EXPECT_EQ(importing::fileBytes(refused.string()), std::nullopt) << refused;
  EXPECT_EQ(importing::fileBytes(*ns::URL::withString("https://example.invalid/plain")), std::nullopt);
  EXPECT_EQ(importing::fileBytes(*ns::URL::withString("file:///no/such/file")), std::nullopt);
}

TEST(ImportReadingTests, OnlyADictionaryAtTheTopIsTaken) {
  EXPECT_TRUE(importing::topLevelDictionary(xmlPropertyList("<dict><key>a</key><integer>1</integer></dict>")));
  EXPECT_TRUE(importing::topLevelDictionary(binaryPropertyList(objc::Dictionary{{"a", 1}})));
  // Used whole, as a valid list of the wrong kind, and cut in half, as damaged data.
  const std::string binaryArray = binaryPropertyList(objc::Array{Value(1)});
  for (const std::string& refused :
       {xmlPropertyList("<array><dict/></array>"), xmlPropertyList("<string>x</string>"), binaryArray,
        binaryArray.substr(0, binaryArray.size() / 2), std::string("<html><body>hello</body></html>"),
        std::string("https://example.com/\n"), std::string()})
    EXPECT_EQ(importing::topLevelDictionary(refused), std::nullopt) << refused;
}

TEST(ImportReadingTests, EntriesConvertOnlyExactlyAndElseKeepTheirDefault) {
  // Each key names a kind or a borderline value: 3.0 is exactly an integer and 3.5 is not, and the
  // text "3" must not count as a number.
  const objc::Dictionary entries{
      {"int", 3},        {"whole", 3.0},         {"half", 3.5},     {"one", 1},
      {"two", 2},        {"yes", true},          {"text", "3"},     {"nan", std::nan("")},
      {"names", objc::Array{Value("a"), Value("b")}},              {"mixed", objc::Array{Value("a"), Value(1)}},
      {"dict", objc::Dictionary{}},
  };
  EXPECT_EQ(importing::integerEntry(entries, "int", -1), 3);
  EXPECT_EQ(importing::integerEntry(entries, "whole", -1), 3);
  EXPECT_EQ(importing::integerEntry(entries, "half", -1), -1);
  EXPECT_EQ(importing::integerEntry(entries, "text", -1), -1);
  EXPECT_EQ(importing::integerEntry(entries, "missing", -1), -1);
  EXPECT_TRUE(importing::booleanEntry(entries, "one", false));
  EXPECT_TRUE(importing::booleanEntry(entries, "yes", false));
  // Only 0 and 1 can stand for a boolean, so 2 leaves the fallback. The next line uses the
  // opposite fallback, true, to show that it is really passed through.
  EXPECT_FALSE(importing::booleanEntry(entries, "two", false));
  EXPECT_TRUE(importing::booleanEntry(entries, "text", true));
  EXPECT_EQ(importing::realEntry(entries, "half", 0), 3.5);
  // NaN is a valid double and must not become the fallback 0. It never equals itself, hence isnan
  // instead of an equality check.
  EXPECT_TRUE(std::isnan(importing::realEntry(entries, "nan", 0)));
  EXPECT_EQ(importing::realEntry(entries, "text", 7), 7);
  EXPECT_EQ(importing::stringEntry(entries, "text"), "3");
  EXPECT_EQ(importing::stringEntry(entries, "int", "default"), "default");
  EXPECT_EQ(importing::stringListEntry(entries, "names"), (std::vector<std::string>{"a", "b"}));
  // The leading "a" is a string, but the 1 after it empties the whole list.
  EXPECT_TRUE(importing::stringListEntry(entries, "mixed").empty());
  EXPECT_TRUE(importing::stringListEntry(entries, "text").empty());
  EXPECT_NE(importing::dictionaryEntry(entries, "dict"), nullptr);
  EXPECT_EQ(importing::dictionaryEntry(entries, "names"), nullptr);
}

}  // namespace
