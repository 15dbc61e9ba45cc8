#include "CorvixNativeUI/Files/Compression/ZIPArchiveListing.h"

#include <gtest/gtest.h>

namespace {

TEST(ZIPArchiveListingTests, NamesAndDetailLinesMustAgreeEntryByEntry) {
  const std::string details =
      "-rw-r--r--  3.0 unx        3 tx stor 26-Dec-19 14:20 a b.txt\n"
      "lrwxrwxrwx  3.0 unx        9 bx stor 26-Dec-19 14:20 link\n"
      "drwxr-xr-x  3.0 unx        0 bx stor 26-Dec-19 14:20 sub/\n";
  const auto entries = parseZIPArchiveListing("a b.txt\nlink\nsub/\n", details);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "a b.txt");
  EXPECT_FALSE((*entries)[0].isLink);
  EXPECT_TRUE((*entries)[1].isLink);
  EXPECT_FALSE((*entries)[2].isLink);

  const struct {
    std::string names;
    std::string details;
  } refused[] = {
      {"a b.txt\nlink\n", details},                   // one line too many
      {"a b.txt\nlink\nsub/\nmore\n", details},       // one line too few
      {"link\na b.txt\nsub/\n", details},             // out of step
      {"b.txt\nlink\nsub/\n", details},               // a name that is only the end of the listed one
      {"\nlink\nsub/\n", "x\nlink x link\nsub/ sub/\n"},  // an empty name
  };
  for (const auto& c : refused) EXPECT_EQ(parseZIPArchiveListing(c.names, c.details), std::nullopt) << c.names;
  EXPECT_EQ(parseZIPArchiveListing("", ""), std::vector<ZIPArchiveEntry>{});
}

TEST(ZIPArchiveListingTests, OnlyEntriesThatStayInsideAreAccepted) {
  using Links = std::map<std::string, std::string>;
  const struct {
    std::vector<ZIPArchiveEntry> entries;
    Links targets;
    std::optional<std::string> refusal;
  } cases[] = {
      {{{"a/b/c.txt"}, {"a/./d"}, {"a..b"}, {"..."}}, {}, std::nullopt},
      {{{"a/../b"}}, {}, "The entry \"a/../b\" would be written outside the destination."},
      {{{"\\abs"}}, {}, "The entry \"\\abs\" would be written outside the destination."},
      {{{"..^@/x"}}, {}, "The entry \"..^@/x\" would be written outside the destination."},
      {{{"^a/x"}}, {}, std::nullopt},  // not a control character's spelling
      {{{"sub/l", true}}, {{"sub/l", "../x"}}, std::nullopt},
      {{{"sub/l", true}}, {{"sub/l", "./.././x"}}, std::nullopt},
      {{{"l", true}}, {{"l", "sub/../x"}}, "The link \"l\" points outside the destination."},
      {{{"l", true}}, {{"l", "..\\x"}}, "The link \"l\" points outside the destination."},
      {{{"l", true}}, {{"l", "\\x"}}, "The link \"l\" points outside the destination."},
      {{{"l", true}}, {}, "The link \"l\" points outside the destination."},  // its target was not read
      {{{"l", true}, {"l\\x"}}, {{"l", "d"}}, "The entry \"l\\x\" lies inside the link \"l\"."},
      {{{"l", true}, {"lx/y"}}, {{"l", "d"}}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusalOfZIPArchiveEntries(c.entries, c.targets), c.refusal) << c.entries.front().name;
}

TEST(ZIPArchiveListingTests, PatternsMatchTheNameLiterally) {
  EXPECT_EQ(zipNamePattern("plain/name.txt"), "plain/name.txt");
  EXPECT_EQ(zipNamePattern("a[b]*?\\c"), "a\\[b]\\*\\?\\\\c");
  EXPECT_EQ(zipNamePattern("-x-"), "\\-x-");
}

}  // namespace
