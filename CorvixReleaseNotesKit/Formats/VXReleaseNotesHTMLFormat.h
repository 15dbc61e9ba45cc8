#pragma once

#include <string>
#include <string_view>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesFormat.h"
#include "CorvixReleaseNotesKit/Version/VXReleaseNotesChangesSection.h"

// Release notes as an HTML fragment (no document, head or body), every text of the notes escaped.
struct VXReleaseNotes::Format::HTML {
  struct Configuration;

  // Every chosen version, without a final line feed.
  std::string stringRepresentation(const VXReleaseNotes& releaseNotes, const Configuration& configuration) const;
  // One version, keeping its final line feed.
  std::string stringRepresentation(const Version& version, const Configuration& configuration) const;
};

// The text with &, <, >, ' and " replaced by their entities, in one pass.
std::string vx_htmlEncodedString(std::string_view text);
