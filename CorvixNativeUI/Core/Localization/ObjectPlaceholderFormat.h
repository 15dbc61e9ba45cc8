#pragma once

#include <string>
#include <string_view>
#include <vector>

// Fills the object placeholders of a printf-style text with argument texts: "%@" takes the next
// argument, "%n$@" the n-th (from 1), "%%" is a percent sign. A placeholder without an argument
// gives the empty text and every other directive is copied as it stands, so a translated text can
// never reach past the arguments it was given.
std::string fillObjectPlaceholders(std::string_view format, const std::vector<std::string>& arguments);
