/*
 * Checks the text helpers on the cases where bytes, code units and visible characters disagree.
 * Two spellings of "café" are shared by the tests: equality and hashing must not tell them apart,
 * while length must.
 */
#include "Platform/Foundation/UnicodeText.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

namespace ns::text {
namespace {

// é as one code point: five bytes in UTF-8, four UTF-16 units.
const std::string precomposed = "caf\u00e9";
// A plain e followed by a combining acute accent: six bytes, five UTF-16 units.
const std::string decomposed = "cafe\u0301";

TEST(UnicodeTextTests, CanonicallyEquivalentTextsAreEqualAndHashEqually) {
  EXPECT_TRUE(canonicallyEqual(precomposed, decomposed));
  // Hashes must agree wherever equality holds.
  EXPECT_EQ(canonicalHash(precomposed), canonicalHash(decomposed));
  EXPECT_EQ(nfc(decomposed), precomposed);
  EXPECT_FALSE(canonicallyEqual("Cafe", "cafe"));  // no case folding
  EXPECT_FALSE(canonicallyEqual("cafe ", "cafe"));  // no trimming
}

TEST(UnicodeTextTests, LengthCountsUTF16CodeUnits) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("abc"), 3u);
  EXPECT_EQ(utf16Length(precomposed), 4u);
  EXPECT_EQ(utf16Length(decomposed), 5u);
  EXPECT_EQ(utf16Length("\U0001F600"), 2u);  // outside the basic plane: a surrogate pair
}

TEST(UnicodeTextTests, LengthsOfTextsPastTwoGigabytesAreExact) {
  // Untouched anonymous pages read as zeros without taking memory.
  const std::size_t size = (std::size_t{1} << 31) + 16;
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  auto* bytes = static_cast<char*>(pages);
  bytes[size - 2] = '\xc3';
  bytes[size - 1] = '\xa9';
  // Each zero byte is one unit, and the two bytes written at the end form a single é, hence one
  // less than the size.
  EXPECT_EQ(utf16Length(std::string_view(bytes, size)), size - 1);
  munmap(pages, size);
}

TEST(UnicodeTextTests, GraphemeClustersKeepCombiningMarksAndEmojiTogether) {
  EXPECT_TRUE(graphemeClusters("").empty());
  EXPECT_EQ(graphemeClusters(decomposed), (std::vector<std::string_view>{"c", "a", "f", "e\u0301"}));
  // The accent joins even a brace, so the closing brace is a cluster of its own.
  EXPECT_EQ(graphemeClusters("{\u0301}"), (std::vector<std::string_view>{"{\u0301", "}"}));
  // A zero-width joiner binds the two emoji into one cluster; "!" is the second.
  EXPECT_EQ(graphemeClusters("\U0001F469\u200D\U0001F4BB!").size(), 2u);
}

// ß folds to "ss", so "STRASSE" is found. The decomposed text matches "CAFÉ" because both are
// composed first. The full-width A folds to its own small form, not to "a". No row depends on the
// letter I, so a Turkish default locale gives the same results.
TEST(UnicodeTextTests, LocalizedCaseInsensitiveContainmentFoldsCaseButKeepsAccentsAndWidths) {
  struct Case {
    const char* text;
    const char* other;
    bool contains;
  };
  for (const auto& [text, other, contains] : std::vector<Case>{
           {"Alpha", "A", true},
           {"beta", "ET", true},
           {"Gamma", "et", false},
           {"Stra\u00DFe", "STRASSE", true},
           {decomposed.c_str(), "CAF\u00C9", true},
           {"cafe", "caf\u00E9", false},
           {"\uFF21BC", "abc", false},
           {"anything", "", false},
           {"", "a", false},
       })
    EXPECT_EQ(localizedCaseInsensitiveContains(text, other), contains) << text << " / " << other;
}

}  // namespace
}  // namespace ns::text
