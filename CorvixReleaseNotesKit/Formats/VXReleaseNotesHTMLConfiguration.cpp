/*
 * Builds ready-made HTML settings for release notes in three places: a help desk, an update feed
 * and the app itself. Each function starts from the default configuration and overrides only what
 * its place needs, so a changed default reaches every preset that does not set that field.
 */
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"

namespace {

using Configuration = VXReleaseNotes::Format::HTML::Configuration;

// The update web host the feed style sheets live on, under the company's own domain.
constexpr const char* updateStyleHost = "https://updates.hollowvine.com";

// Ends in an open "background-color: ", so a colour must follow directly. With green the style
// closes as "background-color: #9acb4a;", the semicolon coming from the colour constant.
constexpr const char* helpDeskBadge =
    "text-transform: uppercase; margin: 0; border-radius: 30px; padding: 2px 8px; display: inline-block; color: "
    "white; background-color: ";
constexpr const char* appBadge =
    "font-family: -apple-system, sans-serif; font-size: 11px; text-transform: uppercase; margin-top: 4px; "
    "margin-bottom: 2px; border-radius: 14px; padding: 2px 7px; display: inline-block; color: white; "
    "background-color: ";
constexpr const char* green = "#9acb4a;";
constexpr const char* orange = "#eb9526;";

// The !important lets the first heading lose its top margin even against an inline style, which
// would otherwise win.
constexpr const char* appStyleBlock =
    "html, body {\n\tcolor: #000000;\n}\n\nh3:first-of-type {\n    margin-top: 0 !important;\n}\n\n"
    "@media (prefers-color-scheme: dark) {\n\thtml, body {\n\t\tcolor: #ffffff;\n\t}\n}";

}  // namespace

Configuration Configuration::freshdeskConfiguration() {
  Configuration c;
  c.bugfixSectionInlineStyle = std::string(helpDeskBadge) + green;
  c.featureSectionInlineStyle = std::string(helpDeskBadge) + orange;
  return c;
}

// Sets no inline styles, leaving the look to the linked style sheets, one for stable and one for
// beta versions.
Configuration Configuration::sparkleAppCastConfiguration() {
  Configuration c;
  c.includeVersion = false;
  c.includeDownloadLink = false;
  c.stableVersionCSSLink = std::string(updateStyleHost) + "/updates_style.css?v=1";
  c.betaVersionCSSLink = std::string(updateStyleHost) + "/updates_style_beta.css?v=1";
  return c;
}

// Links no style sheet and carries its styling within the page.
Configuration Configuration::corvixAppConfiguration() {
  Configuration c;
  c.includeDownloadLink = false;
  c.styleTagContent = appStyleBlock;
  c.bugfixSectionInlineStyle = std::string(appBadge) + green;
  c.featureSectionInlineStyle = std::string(appBadge) + orange;
  c.versionHeaderInlineStyle = "font-family: -apple-system, sans-serif; font-size: 12px; margin-top: 22px; margin-bottom: 2px;";
  c.paragraphInlineStyle = "font-family: -apple-system, sans-serif; font-size: 11px; margin-top: 0; margin-bottom: 4px;";
  c.ulInlineStyle = "font-family: -apple-system, sans-serif; font-size: 11px; padding-left: 20px; margin-top: 2px;";
  return c;
}
