#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CorvixReleaseNotesKit/VXReleaseNotes.h"

// One version: its strings as written (never parsed) and its changes in named sections.
class VXReleaseNotes::Version {
 public:
  class ChangesSection;

  static std::shared_ptr<Version> make() { return std::make_shared<Version>(); }

  std::string versionString;
  std::string downloadURL;
  std::string releaseDateString;
  std::vector<std::shared_ptr<ChangesSection>> changesSections;

  // A version string ending in ".1000" is stable; otherwise four or more dot-separated pieces
  // (empty ones count) make a beta. Exact: nothing is trimmed.
  bool isBetaVersion() const;
};
