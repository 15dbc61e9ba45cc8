#pragma once

#include "CorvixReleaseNotesKit/VXReleaseNotes.h"

// The formats release notes are read from and written to; no members of its own.
struct VXReleaseNotes::Format {
  struct Internal;
  struct HTML;
};
