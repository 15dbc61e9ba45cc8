/*
 * Tells beta versions from stable ones by the ending and dots of their string.
 */
#include "CorvixReleaseNotesKit/Version/VXReleaseNotesVersion.h"

#include <algorithm>

bool VXReleaseNotes::Version::isBetaVersion() const {
  if (versionString.ends_with(".1000")) return false;
  const auto dots = std::count(versionString.begin(), versionString.end(), '.');
  return dots + 1 >= 4;
}
