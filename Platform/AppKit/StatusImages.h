#pragma once

#include <string_view>

#include "Platform/AppKit/BitmapImageRep.h"

namespace ns {

// The system's availability images, by their platform names.
inline constexpr const char* ImageNameStatusNone = "NSStatusNone";
inline constexpr const char* ImageNameStatusPartiallyAvailable = "NSStatusPartiallyAvailable";
inline constexpr const char* ImageNameStatusAvailable = "NSStatusAvailable";
inline constexpr const char* ImageNameStatusUnavailable = "NSStatusUnavailable";

// The status image of that name, 16 x 16 on a transparent ground: a grey ring for none, a yellow,
// green or red dot for the others; nothing for any other name.
objc::Ref<BitmapImageRep> drawStatusImage(std::string_view name);

}  // namespace ns
