/*
 * Checks the RTF reader through readRTF() alone, by the text, runs and attribute objects it
 * returns. Small sources written inline cover escapes, skipped destinations, group scoping and
 * malformed input. Two tests use very large sources to hold nesting and memory within bounds. The
 * expected font names depend on the fonts installed where the tests run.
 */
#include "Platform/AppKit/RTFReader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"

namespace ns {
namespace {

objc::Ref<AttributedString> rtf(std::string_view source) { return readRTF(Data::fromString(source)); }

TEST(RTFReaderTests, ReadsTheTextOfTheDocument) {
  struct Case {
    std::string_view source, text;
  };
  const Case cases[] = {
      {R"({\rtf1\ansi Hello, world.})", "Hello, world."},
      {"{\\rtf1 one\\par two\\line three\\tab four}", "one\ntwo\u2028three\tfour"},
      {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", "caf\u00e9 \u20ac"},
      {R"({\rtf1 \u8364? and \uc0\u8364  and {\uc2\u8364 xy}z})", "\u20ac and \u20ac and \u20acz"},
      {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
      {R"({\rtf1 a\\b\{c\}d\~e})", "a\\b{c}d\u00a0e"},
      {R"({\rtf1 \ldblquote x\rdblquote \emdash  \bullet})", "\u201cx\u201d\u2014 \u2022"},
      {"{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\*\\generator Writer;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}\\f0 Body}",
       "Body"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} end})", "link end"},
      {"{\\rtf1 line\r\nbreaks\\\nkept}", "linebreaks\nkept"},
      {R"({\rtf1\mac \'8e})", "\u00e9"},
  };
  for (const auto& c : cases) {
    const auto result = rtf(c.source);
    ASSERT_TRUE(result) << c.source;
    EXPECT_EQ(result->string(), c.text) << c.source;
  }
}

TEST(RTFReaderTests, CharacterAttributesFollowTheGroups) {
  // The text offsets used below are plain 0, bold 6, both 11, under 16, big 22 and reset 26.
  // "both" is bold as well as italic because its group inherits from the one around it.
  const auto result = rtf(
      "{\\rtf1{\\fonttbl\\f0\\fnil DejaVu Sans Mono;\\f1\\froman Times New Roman;}{\\colortbl;\\red0\\green128\\blue255;}"
      "\\f0\\fs24 plain {\\b bold {\\i both}} \\ul under\\ulnone  \\f1\\fs30\\cf1 big\\plain  reset}");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->string(), "plain bold both under big reset");
  const auto runs = result->attributeRuns();
  // Finds the run covering a UTF-16 offset; a gap in the runs fails the test.
  auto at = [&](std::size_t location) {
    for (const auto& run : runs)
      if (location >= run.range.location && location < run.range.location + run.range.length) return run.attributes;
    ADD_FAILURE() << "no run at " << location;
    return objc::Dictionary{};
  };
  // Gives an empty name and size 0 when there is no font object, so a missing entry shows up as a
  // mismatch and not a crash.
  const auto font = [&](std::size_t location) -> std::pair<std::string, double> {
    const auto attributes = at(location);
    const auto it = attributes.find("NSFont");
    const auto* object = it == attributes.end() ? nullptr : it->second.object();
    const auto f = object ? std::dynamic_pointer_cast<Font>(*object) : nullptr;
    if (!f) return {"", 0};
    return {f->fontName(), f->pointSize()};
  };
  const struct {
    std::size_t location;
    const char* font;
    double size;
  } fonts[] = {
      {0, "DejaVuSansMono", 12},      {6, "DejaVuSansMono-Bold", 12},  {11, "DejaVuSansMono-BoldOblique", 12},
      {16, "DejaVuSansMono", 12},
      {22, "DejaVuSans", 15},  // a font the machine lacks: the system font at the run's size
      {26, "DejaVuSans", 12},
  };
  for (const auto& f : fonts) EXPECT_EQ(font(f.location), (std::pair<std::string, double>{f.font, f.size})) << f.location;
  EXPECT_TRUE(at(16).contains("NSUnderline"));
  EXPECT_FALSE(at(0).contains("NSUnderline"));
  const auto color = objc::from<objc::Ref<Color>>(at(22).at("NSColor"));
  EXPECT_TRUE(color->isEqual(objc::Value(Color::makeSRGB(0, 128 / 255.0, 1, 1))));
  EXPECT_FALSE(at(26).contains("NSColor"));
  // Compares addresses, not values: both runs have to hold the very same object.
  EXPECT_EQ(objc::Value(at(0).at("NSFont")).object()->get(), objc::Value(at(16).at("NSFont")).object()->get())
      << "runs of one font share it";
  // Each run has to start where the previous one ended, and together they have to span the text.
  std::size_t covered = 0;
  for (const auto& run : runs) {
    EXPECT_EQ(run.range.location, covered);
    covered += run.range.length;
  }
  EXPECT_EQ(covered, result->length());
}

TEST(RTFReaderTests, BinaryDataIsSkippedByItsLength) {
  using namespace std::string_literals;
  // The six bytes after "\bin6 " are two closing braces, an opening one, a NUL, a backslash and a
  // closing brace; the next brace ends the picture. The s suffix keeps the NUL from cutting the
  // string short.
  const std::string source = "{\\rtf1 before{\\*\\blipuid x}{\\pict\\bin6 }}{\0\\}}"s + " after}";
  const auto result = rtf(source);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->string(), "before after");
}

TEST(RTFReaderTests, DeepGroupsAreReadWithTheirText) {
  // With the outermost group 100001 groups are open, 99489 of them past the limit of 512. " after"
  // is only read if the closing braces leave exactly the outermost group open.
  const std::string source = "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + " after}";
  const auto result = rtf(source);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->string(), "deep after");
}

// Measured in a child, whose peak resident size starts where it was forked.
TEST(RTFReaderTests, MemoryStaysProportionalToTheDocument) {
  std::string source = "{\\rtf1{\\fonttbl{\\f0 " + std::string(80000, 'N') + ";}}\\f0 ";
  // Bold and regular alternate, so no two neighbours merge and 20000 runs result. A full copy of
  // the 80000-character name in each would take about 1.6 GB.
  for (int i = 0; i < 20000; ++i) source += i % 2 ? "{\\b x}" : "{y}";
  // Adds more than 79000 groups that stay open, so state kept for each one would show in the
  // measurement.
  source += std::string(80000 - source.size() % 1000, '{') + "}";
  ASSERT_GT(source.size(), 160000u);
  EXPECT_EXIT(
      {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto result = rtf(source);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownKB = after.ru_maxrss - before.ru_maxrss;
        std::fprintf(stderr, "grew by %ld KB\n", grownKB);
        std::exit(result && grownKB < 200 * 1024 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "grew by");
}

TEST(RTFReaderTests, TextThatIsNotRTFGivesNothing) {
  // The signature has to be complete and at the very start; even a leading space rules the source
  // out.
  for (const std::string_view source : {"", "plain text", " {\\rtf1 x}", "{\\rt"}) EXPECT_FALSE(rtf(source)) << source;
  // A missing closing brace does not lose the text read so far, while text after the outermost
  // brace is ignored.
  EXPECT_EQ(rtf("{\\rtf1 unterminated {group")->string(), "unterminated group");
  EXPECT_EQ(rtf("{\\rtf1 done} trailing")->string(), "done");
}

}  // namespace
}  // namespace ns
