#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Screen.h"

// A screen's display identifier ("NSScreenNumber" of its device description); 0 when it has none.
std::uint32_t vx_screenNumber(const ns::Screen& screen);
// The screen's localized name; before 10.15 the display's product name, else "".
std::string vx_screenName(const ns::Screen& screen);
// The frame in coordinates whose origin is the first screen's top-left corner, y growing downwards;
// the zero rectangle for a screen no longer listed.
ns::Rect vx_topLeftFrame(const ns::Screen& screen);

bool vx_allScreensHaveSameBackingScaleFactor();
ns::Rect vx_frameOfAllScreens();
// Each the first screen strictly better than those before it; nil without screens.
objc::Ref<ns::Screen> vx_leftMostScreen();
objc::Ref<ns::Screen> vx_screenAtTopPosition();
objc::Ref<ns::Screen> vx_highestScreen();
objc::Ref<ns::Screen> vx_lowestScreen();
objc::Ref<ns::Screen> vx_screenWithDisplayID(std::uint32_t displayID);

// The product name the display services give the display ("en_US" first); nothing for 0 or no match.
std::optional<std::string> vx_nameOfDisplayID(std::uint32_t displayID);
