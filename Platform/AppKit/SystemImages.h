#pragma once

#include "Platform/AppKit/BitmapImageRep.h"

namespace ns {

// The folder of the system's images: a 32 x 32 opaque folder with a tab, on a transparent ground.
objc::Ref<BitmapImageRep> drawFolderImage();
// The list-view template: three rows of a dot and a bar, opaque black on a transparent 18 x 14.
objc::Ref<BitmapImageRep> drawListViewTemplate();
// The share symbol: a 16 x 16 black open box with an arrow rising out of it, for use as a template.
objc::Ref<BitmapImageRep> drawShareImage();

}  // namespace ns
