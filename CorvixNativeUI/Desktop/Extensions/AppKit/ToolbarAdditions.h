#pragma once

#include <string>

#include "Platform/AppKit/Toolbar.h"

// The toolbar's configuration as text (the old-style form its dictionary describes itself in).
std::string vx_configurationString(const ns::Toolbar& toolbar);
// Applies such a text; a blank one, or one that is no dictionary, changes nothing.
void vx_setConfigurationString(ns::Toolbar& toolbar, const std::string& text);
