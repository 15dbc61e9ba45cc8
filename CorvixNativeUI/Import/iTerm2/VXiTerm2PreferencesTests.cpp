/*
 * Pins down how property list entries become typed profile values, fonts and preferences, and
 * which input is turned down. Several tests build a dictionary in memory and compare the typed
 * getters; others go through XML or binary bytes, files on disk or messages to the runtime. The
 * recurring rule is that an unusable entry leaves its getter at the default, while an unusable
 * file or root gives nil. The expected defaults are written out by hand, independent of the list
 * that declares the getters.
 */
#include "CorvixNativeUI/Import/iTerm2/VXiTerm2Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <map>

#include "Platform/ObjC/Send.h"
#include "testsupport/PropertyListFixtures.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using objc::Array;
using objc::Dictionary;
using objc::Value;

objc::Ref<VXiTerm2Bookmark> bookmark(Dictionary entries) { return VXiTerm2Bookmark::make(std::move(entries)); }

// Components are general values rather than numbers, so a test can put a text or NaN in the place
// of one.
Dictionary colour(Value red, Value green, Value blue) {
  return {{"Red Component", red}, {"Green Component", green}, {"Blue Component", blue}, {"Color Space", "sRGB"}};
}

// No file has to exist there: tests that use it pass the bytes or the dictionary along, and it
// serves only as the URL the preferences report back.
const objc::Ref<ns::URL> someURL = ns::URL::fileURLWithPath("/nowhere/com.googlecode.iterm2.plist");

TEST(VXiTerm2PreferencesTests, AnEmptyProfileHasEveryDefault) {
  // Getters whose default is not false, zero or empty. A getter missing or misspelt here fails,
  // because its real default is then compared with 0.
  const std::map<std::string, Value> notFalse{
      {"setLocalEnvironmentVars", true}, {"asciiAntiAliased", true}, {"nonAsciiAntiAliased", true},
      {"closeSessionsOnEnd", true},      {"visualBell", true},       {"smartCursorColor", true},
      {"scrollbackLines", 100},          {"cursorType", 2},          {"screen", -1},
      {"verticalSpacing", 1.0},          {"horizontalSpacing", 1.0},
  };
  const Value profile(bookmark({}));
  int getters = 0;
// Asks for the property by its selector through the runtime instead of calling the C++ getter. The
// entry's kind, key and fallback are ignored, since comparing with its own fallback would only
// check the list against itself.
#define CHECK_DEFAULT(kind, property, key, fallback)                                          \
  {                                                                                           \
    ++getters;                                                                                \
    const Value answer = objc::send(profile, #property);                                      \
    const auto special = notFalse.find(#property);                                            \
    if (special != notFalse.end())                                                            \
      EXPECT_EQ(answer.doubleValue(), special->second.doubleValue()) << #property;            \
    else if (answer.string())                                                                 \
      EXPECT_EQ(*answer.string(), "") << #property;                                           \
    else if (answer.array())                                                                  \
      EXPECT_TRUE(answer.array()->empty()) << #property;                                      \
    else                                                                                      \
      EXPECT_EQ(answer.doubleValue(), 0.0) << #property;                                      \
  }
  // Expands the check once per declared entry, so a new entry is tested without further work but
  // must raise the count below, and needs a row in notFalse if its default is not false, zero or
  // empty.
  VX_ITERM2_BOOKMARK_ENTRIES(CHECK_DEFAULT)
#undef CHECK_DEFAULT
  EXPECT_EQ(getters, 66);
  EXPECT_TRUE(objc::send(profile, "normalFontProperties").isNil());
}

// Components are limited to 0 to 1 and rounded to a byte: 0.5 * 255 = 127.5 becomes 128, hex 80,
// and 0.25 * 255 = 63.75 becomes 64, hex 40, where cutting off would give 7F and 3F. So -0.5 and
// NaN count as 00 and 2.0 as FF. A missing component, a text in place of a number or an entry that
// is no dictionary empties the whole colour.
TEST(VXiTerm2PreferencesTests, ColoursAreHTMLTextsOrEmpty) {
  const auto profile = bookmark({
      {"Background Color", colour(1.0, 0.5, 0.0)},
      {"Foreground Color", colour(0.999, 0.999, 1)},
      {"Bold Color", colour(-0.5, 2.0, 0.0)},
      {"Cursor Color", Dictionary{{"Red Component", 1.0}, {"Green Component", 1.0}}},
      {"Cursor Text Color", colour(1.0, "1.0", 0.0)},
      {"Selection Color", colour(std::nan(""), 1.0, 1.0)},
      {"Selected Text Color", "#FFFFFF"},
      {"Ansi 15 Color", colour(0.0, 0.0, 0.25)},
  });
  EXPECT_EQ(profile->backgroundColor(), "#FF8000");
  EXPECT_EQ(profile->foregroundColor(), "#FFFFFF");
  EXPECT_EQ(profile->boldColor(), "#00FF00");
  EXPECT_EQ(profile->cursorColor(), "");
  EXPECT_EQ(profile->cursorTextColor(), "");
  EXPECT_EQ(profile->selectionColor(), "#00FFFF");
  EXPECT_EQ(profile->selectedTextColor(), "");
  EXPECT_EQ(profile->ansi15Color(), "#000040");
  EXPECT_EQ(profile->ansi0Color(), "");
}

// Numbers and booleans stand in for each other, so true reads as 1.0 and 0.0 as false, but texts
// are not parsed as numbers: "1" leaves the screen at -1. A fraction does not fit an integer
// getter, so 2.5 lines give the default 100. The custom command is a text flag that is true for
// "Yes" and not for "yes".
TEST(VXiTerm2PreferencesTests, EntriesOfTheWrongKindKeepTheirDefaults) {
  const auto profile = bookmark({
      {"Custom Command", "yes"},
      {"Scrollback Lines", 2.5},
      {"Screen", "1"},
      {"Blend", 0.25},
      {"Transparency", true},
      {"Use Italic Font", 1},
      {"Visual Bell", 0.0},
      {"ASCII Anti Aliased", 2},
      {"Tags", Array{Value("work"), Value(7)}},
      {"Name", Value(std::string("a\0b", 3))},
      {"Guid", Array{}},
      {"Idle Code", std::uint64_t{1} << 63},
  });
  EXPECT_FALSE(profile->customCommand());
  EXPECT_EQ(profile->scrollbackLines(), 100);
  EXPECT_EQ(profile->screen(), -1);
  EXPECT_EQ(profile->blend(), 0.25);
  EXPECT_EQ(profile->transparency(), 1.0);
  EXPECT_TRUE(profile->useItalicFont());
  EXPECT_FALSE(profile->visualBell());
  EXPECT_TRUE(profile->asciiAntiAliased());
  // The single number discards the whole list, including the valid "work".
  EXPECT_TRUE(profile->tags().empty());
  // The length 3 is given explicitly because a plain C string would end at the zero byte and leave
  // only "a".
  EXPECT_EQ(profile->name(), std::string("a\0b", 3));
  EXPECT_EQ(profile->guid(), "");
  // 2^63 is one more than the largest signed 64-bit integer, so it falls back to 0 instead of
  // wrapping to a negative number.
  EXPECT_EQ(profile->idleCode(), 0);

  EXPECT_TRUE(bookmark({{"Custom Command", "Yes"}})->customCommand());
  EXPECT_EQ(bookmark({{"Tags", Array{Value("a"), Value("b")}}})->tags(), (std::vector<std::string>{"a", "b"}));
}

// The text must split at spaces, and not at tabs, into exactly two parts, so a name that itself
// contains a space gives no font. The whole second part must be a finite decimal number: 1e1 is
// 10, while 12pt has a rest, 0x10 is hexadecimal and 1e999 overflows.
TEST(VXiTerm2PreferencesTests, FontsNeedANameAndADecimalSize) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Monaco 12", "Monaco@12"},
      {"  Monaco   12  ", "Monaco@12"},
      {"Menlo-Regular 12.5", "Menlo-Regular@12.5"},
      {"Menlo 1e1", "Menlo@10"},
      {"Menlo +11", "Menlo@11"},
      {"Andale Mono 12", "none"},
      {"Monaco", "none"},
      {"Monaco 12pt", "none"},
      {"Monaco twelve", "none"},
      {"Monaco 0x10", "none"},
      {"Monaco inf", "none"},
      {"Monaco nan", "none"},
      {"Monaco 1e999", "none"},
      {"Monaco 12,5", "none"},
      {"Monaco\t12", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) {
    const auto font = VXiTerm2BookmarkFont::make(c.text, true);
    std::ostringstream shown;
    // Streams print 12.0 as 12, which the expected texts rely on.
    if (font) shown << font->name() << "@" << font->size();
    EXPECT_EQ(font ? shown.str() : "none", c.expected) << c.text;
  }
  EXPECT_EQ(VXiTerm2BookmarkFont::make(std::nullopt, true), nullptr);
}

// The getter must keep its first result, so the second call returns the same object and not an
// equal one. A font set to null has to stay distinct from one not parsed yet; otherwise the getter
// would go back to "Monaco 12".
TEST(VXiTerm2PreferencesTests, FontsAreParsedOnceAndASetNoneIsKept) {
  const auto profile = bookmark({{"Normal Font", "Monaco 12"}, {"ASCII Anti Aliased", false}, {"Non Ascii Font", "x"}});
  const auto font = profile->normalFontProperties();
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->antiAlias());
  EXPECT_EQ(profile->normalFontProperties(), font);
  EXPECT_EQ(profile->nonAsciiFontProperties(), nullptr);

  profile->setNormalFontProperties(nullptr);
  EXPECT_EQ(profile->normalFontProperties(), nullptr);
  const auto other = VXiTerm2BookmarkFont::make("Menlo 11", true);
  // Here the getter has already answered null for the text "x", and a font set afterwards must
  // still replace that kept result.
  objc::send(Value(profile), "setNonAsciiFontProperties:", other);
  EXPECT_EQ(objc::send<objc::Ref<VXiTerm2BookmarkFont>>(Value(profile), "nonAsciiFontProperties"), other);
}

// Profiles are not merged by Guid, so three entries sharing one stay three. One element that is no
// dictionary empties the list, valid neighbours included.
TEST(VXiTerm2PreferencesTests, ProfilesComeFromNewBookmarksAllOrNothing) {
  const auto one = Dictionary{{"Name", "one"}, {"Guid", "same"}};
  const auto two = Dictionary{{"Guid", "same"}};
  const auto listed = [](Value list) {
    return VXiTerm2Preferences::make(someURL, Dictionary{{"New Bookmarks", list}, {"Other", 1}})->bookmarks().size();
  };
  EXPECT_EQ(listed(Array{one, two, one}), 3u);
  EXPECT_EQ(listed(Array{one, Value("two")}), 0u);
  EXPECT_EQ(listed(Value("not a list")), 0u);
  EXPECT_TRUE(VXiTerm2Preferences::make(someURL, {})->bookmarks().empty());
}

TEST(VXiTerm2PreferencesTests, XMLAndBinaryFilesReadTheSame) {
  const std::string xml = xmlPropertyList(R"(<dict>
  <key>New Bookmarks</key>
  <array><dict>
    <key>Name</key><string>Default</string>
    <key>Scrollback Lines</key><integer>1000</integer>
    <key>Transparency</key><real>0.5</real>
    <key>Use Bold Font</key><true/>
    <key>Normal Font</key><string>Monaco 12</string>
    <key>Tags</key><array><string>a</string></array>
    <key>Background Color</key><dict>
      <key>Red Component</key><real>1</real><key>Green Component</key><real>0.5</real>
      <key>Blue Component</key><integer>0</integer>
    </dict>
  </dict></array>
</dict>)");
  const auto fromXML = VXiTerm2Preferences::withFileURL(someURL, xml);
  ASSERT_NE(fromXML, nullptr);
  // The binary form is made from the dictionary just read, so both formats carry the same content
  // and one set of checks serves both.
  const auto fromBinary = VXiTerm2Preferences::withFileURL(someURL, binaryPropertyList(fromXML->dictionary()));
  ASSERT_NE(fromBinary, nullptr);
  for (const auto& preferences : {fromXML, fromBinary}) {
    EXPECT_EQ(preferences->fileURL(), someURL);
    // Ends the test on an empty list, since the next line takes the first element.
    ASSERT_EQ(preferences->bookmarks().size(), 1u);
    const auto& profile = *preferences->bookmarks()[0];
    EXPECT_EQ(profile.name(), "Default");
    EXPECT_EQ(profile.scrollbackLines(), 1000);
    EXPECT_EQ(profile.transparency(), 0.5);
    EXPECT_TRUE(profile.useBoldFont());
    EXPECT_EQ(profile.tags(), std::vector<std::string>{"a"});
    EXPECT_EQ(profile.backgroundColor(), "#FF8000");
    EXPECT_EQ(profile.normalFontProperties()->size(), 12);
  }
}

TEST(VXiTerm2PreferencesTests, UnreadableInputGivesNil) {
  TemporaryFolder folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(folder / "page.html") << "<html><body>not a plist</body></html>";
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader that
  // simply opened it would hang this test.
  for (const auto& path : {folder / "fifo", folder / "page.html", folder / "missing", folder.path()})
    EXPECT_EQ(VXiTerm2Preferences::withFileURL(ns::URL::fileURLWithPath(path)), nullptr) << path;
  EXPECT_EQ(VXiTerm2Preferences::withFileURL(ns::URL::withString("https://example.invalid/x.plist")), nullptr);
  // The list is well formed, but its root must be a dictionary.
  EXPECT_EQ(VXiTerm2Preferences::withFileURL(someURL, xmlPropertyList("<array/>")), nullptr);

  // A parser that recursed once per level without a limit could run out of stack on 10000 nested
  // arrays; the answer has to be nil instead.
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<array>";
  EXPECT_EQ(VXiTerm2Preferences::withFileURL(someURL, xmlPropertyList(deep)), nullptr);

  // The counterpart to the refusals above: an ordinary file in the same folder is read, and an
  // empty dictionary is enough.
  std::ofstream(folder / "good.plist") << xmlPropertyList("<dict/>");
  EXPECT_NE(VXiTerm2Preferences::withFileURL(ns::URL::fileURLWithPath(folder / "good.plist")), nullptr);
}

TEST(VXiTerm2PreferencesTests, TheDefaultFileIsInTheLibraryFolder) {
  const std::string path = VXiTerm2Preferences::defaultPreferencesFilePath();
  // Only the end is compared, because the home folder in front of it differs between accounts.
  EXPECT_TRUE(path.ends_with("/Preferences/com.googlecode.iterm2.plist")) << path;
  EXPECT_EQ(VXiTerm2Preferences::defaultPreferencesFileURL()->path(), path);
}

TEST(VXiTerm2PreferencesTests, TheRuntimeReadsPreferencesAndRefusesNil) {
  const Value cls(&objc::requireClass("VXiTerm2Preferences"));
  const auto bytes = binaryPropertyList(Dictionary{{"New Bookmarks", Array{Dictionary{{"Normal Font", "Monaco 9"}}}}});
  const Value preferences = objc::send(cls, "preferencesWithFileURL:data:", someURL, ns::Data::fromString(bytes));
  const Value profiles = objc::send(preferences, "bookmarks");
  ASSERT_EQ(profiles.array()->size(), 1u);
  const Value font = objc::send(profiles.array()->front(), "normalFontProperties");
  EXPECT_EQ(objc::send<std::string>(font, "name"), "Monaco");
  EXPECT_EQ(objc::send<double>(font, "size"), 9);
  // No entry sets anti-aliasing, so the profile's default of true reaches the font.
  EXPECT_TRUE(objc::send<bool>(font, "antiAlias"));

  // A nil argument from the runtime has to give nil back, both from the class methods and from an
  // initializer sent after alloc.
  EXPECT_TRUE(objc::send(cls, "preferencesWithFileURL:data:", Value(), ns::Data::fromString(bytes)).isNil());
  EXPECT_TRUE(objc::send(cls, "preferencesWithFileURL:data:", someURL, Value()).isNil());
  EXPECT_TRUE(objc::send(cls, "preferencesWithFileURL:", Value()).isNil());
  EXPECT_TRUE(objc::send(objc::send(cls, "alloc"), "initWithFileURL:dictionary:", someURL, Value()).isNil());
  const Value made = objc::send(objc::send(Value(&objc::requireClass("VXiTerm2Bookmark")), "alloc"),
                                "initWithDictionary:", Dictionary{{"Screen", 3}});
  EXPECT_EQ(objc::send<std::int64_t>(made, "screen"), 3);
  // A plain init ends the process with the class's name in the message. The statement runs in a
  // child process, and the expected text is a regular expression, hence the escaped parentheses.
  for (const char* name : {"VXiTerm2Preferences", "VXiTerm2Bookmark", "VXiTerm2BookmarkFont"})
    EXPECT_DEATH(objc::send(Value(&objc::requireClass(name)), "init"), std::string(name) + ": init\\(\\) has not been implemented");
}

}  // namespace
