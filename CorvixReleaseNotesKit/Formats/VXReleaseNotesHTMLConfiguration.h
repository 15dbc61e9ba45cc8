#pragma once

#include <string>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLFormat.h"

// How release notes look as HTML: style sheet links, a style block, inline styles per element and
// three switches. An empty text emits nothing for it.
struct VXReleaseNotes::Format::HTML::Configuration {
  bool onlyLatestVersion = false;
  bool includeVersion = true;
  bool includeDownloadLink = true;
  std::string stableVersionCSSLink;
  std::string betaVersionCSSLink;
  std::string styleTagContent;
  std::string bugfixSectionInlineStyle;
  std::string featureSectionInlineStyle;
  std::string versionHeaderInlineStyle;
  std::string paragraphInlineStyle;
  std::string ulInlineStyle;
  std::string liInlineStyle;

  // The presets, made fresh on each call: for a help-desk article, for an update feed, and for the
  // application's own windows.
  static Configuration freshdeskConfiguration();
  static Configuration sparkleAppCastConfiguration();
  static Configuration corvixAppConfiguration();
};
