#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AppKit/Event.h"

// Whether every bit of the flags is held in the event; other held bits do not matter.
bool vx_modifierPressed(const ns::Event& event, std::uint64_t flags);

// Whether the event's key is one of the four arrow keys.
bool vx_anyArrowKeyPressed(const ns::Event& event);

// The display titles of the flags' modifiers (vx_titles).
std::vector<std::string> vx_titlesOfModifiers(std::uint64_t flags);
