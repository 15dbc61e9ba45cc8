/*
 * Builds the HTML in one string, from front to back. The call for whole notes walks the versions
 * in order and hands each to the call for one version, which writes style links, heading and
 * paragraph and then passes the sections to appendSection. Texts from the notes go through
 * vx_htmlEncodedString on the way, while styles and style sheet links from the configuration are
 * written as they are.
 */
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLFormat.h"

#include <algorithm>
#include <cctype>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"

namespace {

using Configuration = VXReleaseNotes::Format::HTML::Configuration;
using Section = VXReleaseNotes::Version::ChangesSection;

// The leading space lets the result follow a tag name directly: a style of b turns <p into <p
// style="b", an empty one leaves it bare.
std::string attribute(const std::string& style) { return style.empty() ? std::string() : " style=\"" + style + "\""; }

std::string lowercased(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, which bytes above 0x7F become where char is
  // signed, hence the unsigned char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Only web addresses become links: a javascript: or file: address in downloaded notes stays text.
bool isWebAddress(std::string_view url) {
  const std::string lower = lowercased(url.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

void appendSection(std::string& out, const Section& section, const Configuration& configuration) {
  // The whole name must match, apart from case. Any other heading, such as "Bug fixes", gets an
  // empty class and no style.
  const std::string name = lowercased(section.sectionName);
  std::string cssClass, style;
  if (name == "improvements") {
    cssClass = "feature";
    style = configuration.featureSectionInlineStyle;
  } else if (name == "bugfixes") {
    cssClass = "bugfix";
    style = configuration.bugfixSectionInlineStyle;
  }
  out += "<h4 class=\"" + cssClass + "\"" + attribute(style) + ">" + vx_htmlEncodedString(section.sectionName) + "</h4>\n";
  if (section.changes.empty()) return;
  out += "<ul" + attribute(configuration.ulInlineStyle) + ">\n";
  for (const auto& change : section.changes)
    out += "<li" + attribute(configuration.liInlineStyle) + ">" + vx_htmlEncodedString(change) + "</li>\n";
  out += "</ul>";
}

}  // namespace

std::string vx_htmlEncodedString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each input character is looked at once, so the & of an entity just written is not escaped
  // again. Bytes of multi-byte UTF-8 characters never equal these five and pass unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string VXReleaseNotes::Format::HTML::stringRepresentation(const Version& version,
                                                               const Configuration& configuration) const {
  std::string out;
  const std::string& link = version.isBetaVersion() ? configuration.betaVersionCSSLink : configuration.stableVersionCSSLink;
  if (!link.empty()) out += "<link href=\"" + link + "\" type=\"text/css\" rel=\"stylesheet\">\n";
  // No line feed follows the closing tag, so the heading or paragraph starts on the same line.
  if (!configuration.styleTagContent.empty()) out += "<style>\n" + configuration.styleTagContent + "\n</style>";
  if (configuration.includeVersion)
    out += "<h3" + attribute(configuration.versionHeaderInlineStyle) + ">Version " +
           vx_htmlEncodedString(version.versionString) + "</h3>\n";
  out += "<p" + attribute(configuration.paragraphInlineStyle) + ">";
  if (!version.releaseDateString.empty()) out += "Release Date: " + vx_htmlEncodedString(version.releaseDateString);
  if (!version.downloadURL.empty()) {
    out += "<br />\nDownload: ";
    // The escaped address serves as both link target and visible text, but the scheme is tested on
    // the raw one.
    const std::string url = vx_htmlEncodedString(version.downloadURL);
    if (configuration.includeDownloadLink && isWebAddress(version.downloadURL))
      out += "<a href=\"" + url + "\">" + url + "</a>";
    else
      out += url;
  }
  out += "</p>\n";
  for (const auto& section : version.changesSections) {
    if (!section || section->changes.empty()) continue;
    appendSection(out, *section, configuration);
    out += '\n';
  }
  return out;
}

std::string VXReleaseNotes::Format::HTML::stringRepresentation(const VXReleaseNotes& releaseNotes,
                                                               const Configuration& configuration) const {
  std::string out;
  for (const auto& version : releaseNotes.versions()) {
    if (version) out += stringRepresentation(*version, configuration);
    if (configuration.onlyLatestVersion) break;
  }
  // The call for one version ends its text with a line feed. Without versions the text is empty,
  // and pop_back must not run on it.
  if (out.ends_with('\n')) out.pop_back();
  return out;
}
