/*
 * Compares rendered HTML with expected text, exactly where the layout matters and by searching for
 * fragments elsewhere. The helpers build small models that are passed either to the call for whole
 * notes, whose result has no final line feed, or to the call for one version, which keeps it.
 * Expected texts differ by that line feed depending on the call used. The presets are tested both
 * for their own values and through what they render.
 */
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"

namespace {

using Version = VXReleaseNotes::Version;
using Section = VXReleaseNotes::Version::ChangesSection;
using Configuration = VXReleaseNotes::Format::HTML::Configuration;

// The format has no data members, so one const object serves all the tests.
const VXReleaseNotes::Format::HTML html;

// The date and download default to empty, which leaves their parts out of the paragraph.
std::shared_ptr<Version> version(std::string number, std::string date = "", std::string download = "") {
  auto v = Version::make();
  v->versionString = std::move(number);
  v->releaseDateString = std::move(date);
  v->downloadURL = std::move(download);
  return v;
}

// Sections are rendered in the order of these calls.
void addSection(Version& v, std::string name, std::vector<std::string> changes) {
  auto s = Section::make();
  s->sectionName = std::move(name);
  s->changes = std::move(changes);
  v.changesSections.push_back(std::move(s));
}

TEST(VXReleaseNotesHTMLFormatTests, TheAppPresetRendersTheExample) {
  const auto v = version("6.0.9.1000", "2024-02-10");
  addSection(*v, "Bugfixes", {"Don't crash"});
  const auto app = Configuration::corvixAppConfiguration();
  // The expected text below takes the style block from the preset itself, so only this length
  // would show a change in it.
  EXPECT_EQ(app.styleTagContent.size(), 159u);
  // No style sheet link comes first and the li has no style attribute, so the comparison also
  // requires those preset texts to be empty.
  const std::string expected =
      "<style>\n" + app.styleTagContent + "\n</style><h3 style=\"" + app.versionHeaderInlineStyle +
      "\">Version 6.0.9.1000</h3>\n<p style=\"" + app.paragraphInlineStyle +
      "\">Release Date: 2024-02-10</p>\n<h4 class=\"bugfix\" style=\"" + app.bugfixSectionInlineStyle +
      "\">Bugfixes</h4>\n<ul style=\"" + app.ulInlineStyle + "\">\n<li>Don&apos;t crash</li>\n</ul>";
  const std::string rendered = html.stringRepresentation(*VXReleaseNotes::make({v}), app);
  EXPECT_EQ(rendered, expected);
  // The markup gives 7 line feeds: two around the style content and one each after h3, p, h4, the
  // opening ul and li. The other 12 have to come from the preset's own texts.
  EXPECT_EQ(std::count(rendered.begin(), rendered.end(), '\n'), 19);
}

TEST(VXReleaseNotesHTMLFormatTests, PresetValues) {
  const auto app = Configuration::corvixAppConfiguration();
  EXPECT_EQ(app.bugfixSectionInlineStyle,
            "font-family: -apple-system, sans-serif; font-size: 11px; text-transform: uppercase; margin-top: 4px; "
            "margin-bottom: 2px; border-radius: 14px; padding: 2px 7px; display: inline-block; color: white; "
            "background-color: #9acb4a;");
  // Only the end is compared, since the color is what sets this badge apart from the bugfix one.
  EXPECT_TRUE(app.featureSectionInlineStyle.ends_with("background-color: #eb9526;"));
  EXPECT_FALSE(app.includeDownloadLink);
  const auto desk = Configuration::freshdeskConfiguration();
  EXPECT_EQ(desk.bugfixSectionInlineStyle,
            "text-transform: uppercase; margin: 0; border-radius: 30px; padding: 2px 8px; display: inline-block; "
            "color: white; background-color: #9acb4a;");
  EXPECT_TRUE(desk.includeVersion && desk.includeDownloadLink && desk.styleTagContent.empty());
}

TEST(VXReleaseNotesHTMLFormatTests, AnEmptyVersionIsAnEmptyParagraph) {
  Configuration plain;
  plain.includeVersion = false;
  // The paragraph is written even with nothing to put in it. The whole-notes call drops the line
  // feed after it, the call for one version on the next line keeps it.
  EXPECT_EQ(html.stringRepresentation(*VXReleaseNotes::make({version("1.0")}), plain), "<p></p>");
  EXPECT_EQ(html.stringRepresentation(*version("1.0"), plain), "<p></p>\n");
  EXPECT_EQ(html.stringRepresentation(*VXReleaseNotes::make(), plain), "");
  // Without versions the loop body never runs, so the switch makes no difference.
  plain.onlyLatestVersion = true;
  EXPECT_EQ(html.stringRepresentation(*VXReleaseNotes::make(), plain), "");
}

TEST(VXReleaseNotesHTMLFormatTests, SectionClassesByNameInAnyCase) {
  const auto v = version("1");
  addSection(*v, "BugFixes", {"a"});
  addSection(*v, "IMPROVEMENTS", {"b"});
  // The blank inside the name defeats the match, so this section is still rendered but with an
  // empty class and no style attribute.
  addSection(*v, "Bug fixes", {"c"});
  addSection(*v, "Empty", {});
  Configuration c;
  c.bugfixSectionInlineStyle = "b";
  c.featureSectionInlineStyle = "f";
  const std::string rendered = html.stringRepresentation(*v, c);
  EXPECT_NE(rendered.find("<h4 class=\"bugfix\" style=\"b\">BugFixes</h4>"), std::string::npos);
  EXPECT_NE(rendered.find("<h4 class=\"feature\" style=\"f\">IMPROVEMENTS</h4>"), std::string::npos);
  EXPECT_NE(rendered.find("<h4 class=\"\">Bug fixes</h4>"), std::string::npos);
  // A section without changes is skipped together with its heading.
  EXPECT_EQ(rendered.find("Empty"), std::string::npos);
}

TEST(VXReleaseNotesHTMLFormatTests, DownloadAddressesAreEscapedAndOnlyWebAddressesLink) {
  Configuration c;
  c.includeVersion = false;
  // The scheme is matched in any case, yet the address is written as given, so HTTP stays in
  // capitals. The last address begins with a blank, which prevents the link and gives two blanks
  // after "Download:". As no date is set, each paragraph opens with the line break.
  const struct {
    const char* url;
    const char* paragraph;
  } cases[] = {
      {"https://x.example/a\"b<c", "<p><br />\nDownload: <a href=\"https://x.example/a&quot;b&lt;c\">https://x.example/a&quot;b&lt;c</a></p>"},
      {"HTTP://x.example/", "<p><br />\nDownload: <a href=\"HTTP://x.example/\">HTTP://x.example/</a></p>"},
      {"javascript:alert('x')", "<p><br />\nDownload: javascript:alert(&apos;x&apos;)</p>"},
      {"file:///etc/passwd", "<p><br />\nDownload: file:///etc/passwd</p>"},
      {" https://x.example/", "<p><br />\nDownload:  https://x.example/</p>"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(html.stringRepresentation(*VXReleaseNotes::make({version("1", "", k.url)}), c), k.paragraph) << k.url;

  // With the switch off, even a web address stays plain text. Here a date comes before the line
  // break.
  c.includeDownloadLink = false;
  EXPECT_EQ(html.stringRepresentation(*VXReleaseNotes::make({version("1", "2024", "https://x.example/")}), c),
            "<p>Release Date: 2024<br />\nDownload: https://x.example/</p>");
}

TEST(VXReleaseNotesHTMLFormatTests, TheFeedPresetLinksItsStyleSheetsWithoutAHeading) {
  const auto feed = Configuration::sparkleAppCastConfiguration();
  for (const auto* link : {&feed.stableVersionCSSLink, &feed.betaVersionCSSLink}) EXPECT_TRUE(link->starts_with("https://"));
  // The host is left open; only the scheme and the end of each address are fixed.
  EXPECT_TRUE(feed.stableVersionCSSLink.ends_with("/updates_style.css?v=1"));
  EXPECT_TRUE(feed.betaVersionCSSLink.ends_with("/updates_style_beta.css?v=1"));
  const std::string beta = html.stringRepresentation(*version("6.1.0.5"), feed);
  const std::string stable = html.stringRepresentation(*version("6.1.0", "", "https://x.example/"), feed);
  EXPECT_EQ(beta, "<link href=\"" + feed.betaVersionCSSLink + "\" type=\"text/css\" rel=\"stylesheet\">\n<p></p>\n");
  // The web address appears without an anchor, which shows that this preset turns download links
  // off.
  EXPECT_EQ(stable, "<link href=\"" + feed.stableVersionCSSLink +
                        "\" type=\"text/css\" rel=\"stylesheet\">\n<p><br />\nDownload: https://x.example/</p>\n");
}

TEST(VXReleaseNotesHTMLFormatTests, OnlyTheLatestVersion) {
  auto c = Configuration::corvixAppConfiguration();
  c.onlyLatestVersion = true;
  const auto notes = VXReleaseNotes::make({version("3"), version("2"), version("1")});
  const std::string rendered = html.stringRepresentation(*notes, c);
  EXPECT_NE(rendered.find("Version 3"), std::string::npos);
  EXPECT_EQ(rendered.find("Version 2"), std::string::npos);
  // The first style block starts at position 0, so searching from 1 finds only a second one, which
  // a second rendered version would bring.
  EXPECT_EQ(rendered.find("<style>", 1), std::string::npos);
}

TEST(VXReleaseNotesHTMLFormatTests, EscapingReplacesFiveCharactersInOnePass) {
  // Text that already looks like an entity is escaped again: &amp; becomes &amp;amp;. The accented
  // letter and the line feed pass unchanged.
  EXPECT_EQ(vx_htmlEncodedString("&amp; <b>'x'\" \u00e9\n"), "&amp;amp; &lt;b&gt;&apos;x&apos;&quot; \u00e9\n");
  const auto v = version("<1>", "'d'");
  addSection(*v, "A&B", {"<x> & 'y'"});
  // A default configuration shows the version heading and has no styles, so version, date, section
  // name and change can all be checked for escaping in one text.
  const std::string rendered = html.stringRepresentation(*v, Configuration());
  EXPECT_NE(rendered.find("Version &lt;1&gt;"), std::string::npos);
  EXPECT_NE(rendered.find("Release Date: &apos;d&apos;"), std::string::npos);
  EXPECT_NE(rendered.find(">A&amp;B</h4>"), std::string::npos);
  EXPECT_NE(rendered.find("<li>&lt;x&gt; &amp; &apos;y&apos;</li>"), std::string::npos);
}

}  // namespace
