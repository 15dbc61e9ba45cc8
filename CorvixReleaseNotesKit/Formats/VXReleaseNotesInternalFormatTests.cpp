/*
 * Checks the plain-text format in both directions. One example text and the model that matches it
 * anchor the tests: the writer must turn the model into the text, and the reader must turn the
 * text into the model. Parsed notes are compared through summary, which flattens a model to one
 * string, so a table of odd inputs can state each expected result briefly. Further tests cover
 * line ends, raw bytes, large inputs and fields that contain line feeds.
 */
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Version = VXReleaseNotes::Version;
using Section = VXReleaseNotes::Version::ChangesSection;

// Makes a filled section; an empty list of changes gives one that the writer skips.
std::shared_ptr<Section> section(std::string name, std::vector<std::string> changes) {
  auto s = Section::make();
  s->sectionName = std::move(name);
  s->changes = std::move(changes);
  return s;
}

// The sections come before the download address because most calls here leave the address out.
std::shared_ptr<Version> version(std::string number, std::string date, std::vector<std::shared_ptr<Section>> sections,
                                 std::string download = "") {
  auto v = Version::make();
  v->versionString = std::move(number);
  v->releaseDateString = std::move(date);
  v->downloadURL = std::move(download);
  v->changesSections = std::move(sections);
  return v;
}

// The model as one text, to compare parses at a glance.
std::string summary(const VXReleaseNotes& notes) {
  // Each version gives [version|date|address], followed by {name|change|change} for each section.
  // Empty fields keep their bars, so "[1.0||]" is a version with neither date nor address. Null
  // entries are not expected.
  std::string out;
  for (const auto& v : notes.versions()) {
    out += "[" + v->versionString + "|" + v->releaseDateString + "|" + v->downloadURL + "]";
    for (const auto& s : v->changesSections) {
      out += "{" + s->sectionName;
      for (const auto& c : s->changes) out += "|" + c;
      out += "}";
    }
  }
  return out;
}

// The canonical layout: underlines as long as their headers (8 + 7 = 15 and 8 + 10 = 18), two
// empty lines between versions and no final line feed. Any change to the writer's spacing has to
// be repeated here.
const char* const example =
    "Version 6.1.0.5\n"
    "===============\n"
    "\n"
    "Release Date: 2024-03-01\n"
    "\n"
    "Improvements:\n"
    "* New gallery layout\n"
    "* Faster start\n"
    "\n"
    "Bugfixes:\n"
    "* Fixed a crash on quit\n"
    "\n"
    "\n"
    "Version 6.0.9.1000\n"
    "==================\n"
    "\n"
    "Release Date: 2024-02-10\n"
    "\n"
    "Bugfixes:\n"
    "* Fixed the icon size";

// The model of the example text, built by hand so that the reader and the writer are checked
// independently of each other.
std::shared_ptr<VXReleaseNotes> exampleNotes() {
  return VXReleaseNotes::make(
      {version("6.1.0.5", "2024-03-01",
               {section("Improvements", {"New gallery layout", "Faster start"}), section("Bugfixes", {"Fixed a crash on quit"})}),
       version("6.0.9.1000", "2024-02-10", {section("Bugfixes", {"Fixed the icon size"})})});
}

const VXReleaseNotes::Format::Internal format;

TEST(VXReleaseNotesInternalFormatTests, TheWriterLaysTheExampleOutByteForByte) {
  EXPECT_EQ(format.stringRepresentation(*exampleNotes()), example);
  EXPECT_EQ(format.stringRepresentation(*VXReleaseNotes::make()), "");
}

TEST(VXReleaseNotesInternalFormatTests, AnEmptyLastSectionLeavesTheSeparatorBeforeIt) {
  // The first of two sections is followed by its separator because 0 + 1 differs from 2. The
  // second has no changes and is skipped, so the text ends in two line feeds.
  const auto notes = VXReleaseNotes::make(
      {version("2.0", "", {section("Improvements", {"A"}), section("Bugfixes", {})}, "https://example.com/p.pkz")});
  EXPECT_EQ(format.stringRepresentation(*notes),
            "Version 2.0\n===========\n\nRelease Date: \nDownload: https://example.com/p.pkz\n\nImprovements:\n* A\n\n");
}

TEST(VXReleaseNotesInternalFormatTests, TheUnderlineCountsTheCharactersTheUserSees) {
  const struct {
    const char* version;
    // "Version " counts 8. The accented e and the joined family emoji add one each, giving 9, and
    // the two invalid bytes add one each, giving 10.
    std::size_t underline;
  } cases[] = {{"1.0", 11}, {"e\u0301", 9}, {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 9}, {"\xff\xfe", 10}};
  for (const auto& c : cases) {
    const std::string text = format.stringRepresentation(*VXReleaseNotes::make({version(c.version, "", {})}));
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    // The distance between the first two line feeds, less one, is the length of the underline.
    EXPECT_EQ(second - first - 1, c.underline) << c.version;
  }
}

TEST(VXReleaseNotesInternalFormatTests, ReadingTheExampleGivesItsModelAndRoundTrips) {
  const auto notes = format.releaseNotes(example);
  EXPECT_EQ(summary(*notes), summary(*exampleNotes()));
  // The example is already canonical, so reading and writing it gives the same bytes back.
  EXPECT_EQ(format.stringRepresentation(*notes), example);
}

TEST(VXReleaseNotesInternalFormatTests, ParserEdgeCases) {
  // Each row holds a label shown on failure, the input and the expected summary. Many rows turn on
  // the order of the parser's tests: "Version 2:" over only seven signs is no header, but its
  // final colon makes it a section, and "* x:" stays a change because the change marker rules out
  // a heading. Blanks are never trimmed, so a blank before "* " or after a heading's colon leaves
  // the line unrecognised.
  const struct {
    const char* what;
    const char* text;
    const char* model;
  } cases[] = {
      {"nothing", "", ""},
      {"no header", "Release Date: x\n* y", ""},
      {"underline as the last line", "Version 1.0\n========", ""},
      {"underline then a final line feed", "Version 1.0\n========\n", "[1.0||]"},
      {"seven = under a header", "Version 1.0\n=======\nX:\n* a", ""},
      {"an unrecognised header becomes a section", "Version 1\n========\n\nVersion 2:\n=======\n* a",
       "[1||]{Version 2|a}"},
      {"text before the first header", "* early\nRelease Date: old\nNotes:\nVersion 3\n========\n", "[3||]"},
      {"one colon off a heading", "Version 1\n========\nFixes::\n* a", "[1||]{Fixes:|a}"},
      {"a change ending in a colon", "Version 1\n========\nFixes:\n* x:", "[1||]{Fixes|x:}"},
      {"blanks before a marker", "Version 1\n========\nFixes:\n  * a\n* b", "[1||]{Fixes|b}"},
      {"blanks after a marker are kept", "Version 1\n========\nFixes:\n*  a \nRelease Date:  d ", "[1| d |]{Fixes| a }"},
      {"a blank after the colon", "Version 1\n========\nFixes: \n* a", "[1||]"},
      {"the later date and address win", "Version 1\n========\nRelease Date: a\nDownload: u\nX:\n* c\nRelease Date: b\nDownload: v",
       "[1|b|v]{X|c}"},
      {"a change without a section", "Version 1\n========\n* lost\nX:\n* kept", "[1||]{X|kept}"},
      {"tabs are not blanks", "Version 1\n========\n\t:\n* a", "[1||]{\t|a}"},
      {"the version keeps its blanks", "Version  1.0 \n========", ""},
      {"the version keeps its blanks (with more lines)", "Version  1.0 \n========\n", "[ 1.0 ||]"},
      {"two versions with one number", "Version 1\n========\n\nVersion 1\n========\n", "[1||][1||]"},
      {"a lone carriage return stays", "Version 1\n========\nX:\n* a\rb", "[1||]{X|a\rb}"},
      {"a final carriage return without a line feed stays", "Version 1\n========\nX:\n* a\r", "[1||]{X|a\r}"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(*format.releaseNotes(c.text)), c.model) << c.what;
}

TEST(VXReleaseNotesInternalFormatTests, CarriageReturnLineFeedTextsReadAsTheirLineFeedForm) {
  std::string crlf;
  for (const char c : std::string(example)) {
    // Puts a carriage return before each line feed and leaves everything else alone.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const auto notes = format.releaseNotes(crlf);
  EXPECT_EQ(summary(*notes), summary(*exampleNotes()));
  // A carriage return left on 6.0.9.1000 would hide the ".1000" ending, and its four pieces would
  // then make it a beta.
  EXPECT_FALSE(notes->versions()[1]->isBetaVersion());
}

TEST(VXReleaseNotesInternalFormatTests, HostileTextsParseWithoutTrouble) {
  constexpr char withNul[] = "Version 1\n========\nX:\n* a\0b";
  // The explicit length keeps the NUL inside the string, where a plain const char* would stop at
  // it. The 1 taken off is the array's own terminator.
  const std::string nul(withNul, sizeof withNul - 1);
  EXPECT_EQ(format.releaseNotes(nul)->versions()[0]->changesSections[0]->changes[0], std::string("a\0b", 3));
  // The parser compares bytes and does not decode, so invalid UTF-8 comes through unchanged in
  // version, section name and change.
  EXPECT_EQ(summary(*format.releaseNotes("Version \xff\xfe\n========\nX\xc3:\n* \xe2\x82")), "[\xff\xfe||]{X\xc3|\xe2\x82}");

  // One change of ten million characters, then a million short ones, must come back complete.
  const std::string longLine(10'000'000, 'x');
  const auto one = format.releaseNotes("Version 1\n========\nX:\n* " + longLine);
  EXPECT_EQ(one->versions()[0]->changesSections[0]->changes[0].size(), longLine.size());

  std::string many = "Version 1\n========\nX:\n";
  for (int i = 0; i < 1'000'000; ++i) many += "* c\n";
  EXPECT_EQ(format.releaseNotes(many)->versions()[0]->changesSections[0]->changes.size(), 1'000'000u);
}

TEST(VXReleaseNotesInternalFormatTests, FieldsHoldingLineFeedsAreWrittenAsTheyAre) {
  const auto notes = VXReleaseNotes::make({version("1\n2", "d\ne", {section("A\nB", {"x\ny"})})});
  // Nothing is escaped, so a line feed in a field splits its line. The one in the version also
  // counts for the underline: 8 + 3 = 11.
  EXPECT_EQ(format.stringRepresentation(*notes), "Version 1\n2\n===========\n\nRelease Date: d\ne\n\nA\nB:\n* x\ny");
}

}  // namespace
