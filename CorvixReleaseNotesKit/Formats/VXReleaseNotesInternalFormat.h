#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesFormat.h"
#include "CorvixReleaseNotesKit/Version/VXReleaseNotesChangesSection.h"

// The plain-text format: "Version …" headers underlined with "=", a release date, an optional
// download address and "Name:" sections of "* " changes. Lines end with a line feed, or with a
// carriage return and a line feed.
struct VXReleaseNotes::Format::Internal {
  // The canonical text: no final line feed, versions separated by two empty lines.
  std::string stringRepresentation(const VXReleaseNotes& releaseNotes) const;
  // Never fails: a text not in the format gives notes without versions.
  std::shared_ptr<VXReleaseNotes> releaseNotes(std::string_view text) const;
};
