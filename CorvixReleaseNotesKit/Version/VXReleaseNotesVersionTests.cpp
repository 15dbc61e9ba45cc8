/*
 * Checks the beta rule on a table of version strings and that new models start empty.
 */
#include "CorvixReleaseNotesKit/Version/VXReleaseNotesVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(VXReleaseNotesVersionTests, BetaVersionsByTheirPiecesUnlessTheyEndInAThousand) {
  // The ".1000" ending is tested first, so five pieces can still be stable. A trailing blank or
  // carriage return hides that ending and leaves four pieces, a beta. Empty pieces count: "..."
  // has four, ".." three.
  const struct {
    const char* version;
    bool beta;
  } cases[] = {
      {"6.0.9.1000", false}, {"6.1.0.5", true},  {"6.1.0", false},    {"6.1", false},
      {"1.2.3.", true},      {"", false},        {"6.1.0.5.1000", false}, {"6.0.9.1000 ", true},
      {"6.0.9.1000\r", true}, {"1.1000", false}, {"1000", false},     {"0.0.0.0", true},
      {"a.b.c.d", true},     {"..", false},      {"...", true},       {"6.0.9.1000.1000", false},
  };
  for (const auto& c : cases) {
    const auto version = VXReleaseNotes::Version::make();
    version->versionString = c.version;
    EXPECT_EQ(version->isBetaVersion(), c.beta) << '"' << c.version << '"';
  }
}

TEST(VXReleaseNotesVersionTests, NewVersionsAndSectionsStartEmpty) {
  const auto version = VXReleaseNotes::Version::make();
  EXPECT_EQ(version->versionString, "");
  EXPECT_EQ(version->downloadURL, "");
  EXPECT_EQ(version->releaseDateString, "");
  EXPECT_TRUE(version->changesSections.empty());
  EXPECT_TRUE(VXReleaseNotes::make()->versions().empty());
}

}  // namespace
