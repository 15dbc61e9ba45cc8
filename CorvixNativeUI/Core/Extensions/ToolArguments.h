#pragma once

#include <string>

// A path as one argument of a command-line tool: a path that starts with "-" would be read as an
// option, so it gets "./" in front (such a path is always relative). Anything else is unchanged.
inline std::string toolArgumentForPath(const std::string& path) { return path.starts_with('-') ? "./" + path : path; }
