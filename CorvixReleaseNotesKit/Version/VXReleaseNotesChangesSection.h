#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CorvixReleaseNotesKit/Version/VXReleaseNotesVersion.h"

// A named group of changes ("Improvements", "Bugfixes", or any other heading), each as written.
class VXReleaseNotes::Version::ChangesSection {
 public:
  static std::shared_ptr<ChangesSection> make() { return std::make_shared<ChangesSection>(); }

  std::string sectionName;
  std::vector<std::string> changes;
};
