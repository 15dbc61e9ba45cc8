#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/AttributedString.h"

// The attribute runs, front to back, that hold a value for the key (or, negated, that lack one).
// Neighbouring ranges are not joined.
std::vector<ns::Range> vx_rangesContainingAttribute(const ns::AttributedString& text, const std::string& key, bool negate);
