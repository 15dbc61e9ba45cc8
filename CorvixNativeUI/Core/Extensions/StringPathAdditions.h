#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/URL.h"

// Path operations on texts, with the platform's path semantics: runs of slashes count as one and a
// trailing slash is dropped (except for the root "/").
std::string vx_appendingPathComponent(std::string_view path, std::string_view component);
std::string vx_lastPathComponent(std::string_view path);
std::string vx_deletingLastPathComponent(std::string_view path);
// The part of the last component after its last ".", not counting a leading "." of a hidden name.
std::string vx_pathExtension(std::string_view path);
std::string vx_deletingPathExtension(std::string_view path);
// Nothing when the path has no last component to extend ("" or "/") or the extension holds a "/".
std::optional<std::string> vx_appendingPathExtension(std::string_view path, std::string_view extension);
// "/" stands first for an absolute path and last for a trailing slash.
std::vector<std::string> vx_pathComponents(std::string_view path);

// "~" and "~user" at the start of the path become the home folder; an unknown user's path stays.
std::string vx_expandingTildeInPath(std::string_view path);
// A path inside the home folder starts with "~" instead.
std::string vx_abbreviatingWithTildeInPath(std::string_view path);
// An absolute path with every symbolic link, "." and ".." resolved as far as the path exists; a
// relative path is only tidied.
std::string vx_resolvingSymlinksInPath(std::string_view path);

// The file URL of the path; it ends in "/" when the file system says the path is a folder.
objc::Ref<ns::URL> vx_fileURL(std::string_view path);
// The file URL of the path, always marked as a folder.
objc::Ref<ns::URL> vx_directoryURL(std::string_view path);
