/*
 * Splits, joins and rewrites slash-separated path texts and turns them into file URLs. The
 * functions for the last component and the extension first bring their input into one tidy form,
 * so a single search for the last slash is enough to find the parts. Splitting into components
 * reads the raw text instead, because a trailing slash counts there. Tilde expansion takes the
 * home folder from the platform or the user database, and link resolution runs that expansion
 * before it looks at the disk. The URL functions are also registered as NSString methods.
 */
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"

#include <pwd.h>

#include <filesystem>

#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSString",
    .instanceMethods =
        {
            {"vx_fileURL", [](const std::string& self) { return vx_fileURL(self); }},
            {"vx_directoryURL", [](const std::string& self) { return vx_directoryURL(self); }},
        },
}};

// A slash is copied only if the output does not already end in one, so "/tmp//x/" becomes
// "/tmp/x/" and then loses its last slash. The size check keeps "/" from turning into an empty,
// relative path.
std::string standardizedSlashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::optional<std::string> homeOfUser(const std::string& user) {
  if (user.empty()) return ns::homeDirectory();
  // getpwnam_r stores the texts that the entry points to in this buffer, so the folder has to be
  // copied into a std::string before the function returns. If the buffer is too small the call
  // fails, and the user counts as unknown.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  return found->pw_dir;
}

// Where the extension's dot stands in the last component, or npos.
std::size_t extensionDot(std::string_view last) {
  // A dot at position 0 marks a hidden name, not an extension: ".bashrc" has none, while
  // ".scratch.tiff" has its dot at 8.
  const auto dot = last.rfind('.');
  return dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

std::string vx_appendingPathComponent(std::string_view path, std::string_view component) {
  // Joining an empty path with a slash would make a relative component absolute: "" and "x" would
  // give "/x".
  if (path.empty()) return standardizedSlashes(component);
  if (component.empty()) return standardizedSlashes(path);
  return standardizedSlashes(std::string(path) + "/" + std::string(component));
}

std::string vx_lastPathComponent(std::string_view path) {
  const std::string tidy = standardizedSlashes(path);
  if (tidy == "/") return tidy;
  const auto slash = tidy.rfind('/');
  return slash == std::string::npos ? tidy : tidy.substr(slash + 1);
}

std::string vx_deletingLastPathComponent(std::string_view path) {
  const std::string tidy = standardizedSlashes(path);
  if (tidy == "/") return tidy;
  const auto slash = tidy.rfind('/');
  if (slash == std::string::npos) return "";
  // For "/tmp" the only slash is the root itself, and cutting before it would leave an empty text.
  return slash == 0 ? "/" : tidy.substr(0, slash);
}

std::string vx_pathExtension(std::string_view path) {
  const std::string last = vx_lastPathComponent(path);
  if (last == "/") return "";
  const auto dot = extensionDot(last);
  return dot == std::string::npos ? "" : last.substr(dot + 1);
}

std::string vx_deletingPathExtension(std::string_view path) {
  const std::string tidy = standardizedSlashes(path);
  const auto slash = tidy.rfind('/');
  // The search starts after the last slash so that a dot in a folder name, as in "c.d/e", is not
  // taken. For "/tmp/scratch.tiff" start is 5 and dot is 7, so the first 12 characters stay.
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = extensionDot(std::string_view(tidy).substr(start));
  return dot == std::string::npos ? tidy : tidy.substr(0, start + dot);
}

std::optional<std::string> vx_appendingPathExtension(std::string_view path, std::string_view extension) {
  const std::string tidy = standardizedSlashes(path);
  if (tidy.empty() || tidy == "/" || extension.find('/') != std::string_view::npos) return std::nullopt;
  return tidy + "." + std::string(extension);
}

std::vector<std::string> vx_pathComponents(std::string_view path) {
  std::vector<std::string> components;
  if (path.empty()) return components;
  if (path.front() == '/') components.emplace_back("/");
  std::size_t i = 0;
  while (i < path.size()) {
    const auto slash = path.find('/', i);
    const auto end = slash == std::string_view::npos ? path.size() : slash;
    if (end > i) components.emplace_back(path.substr(i, end - i));
    i = end + 1;
  }
  // The leading "/" does not count as a name. Without this, "/" would give two components, one for
  // the root and one for the trailing slash.
  const std::size_t named = components.size() - (path.front() == '/' ? 1 : 0);
  if (path.back() == '/' && named > 0) components.emplace_back("/");
  return components;
}

std::string vx_expandingTildeInPath(std::string_view path) {
  if (!path.starts_with('~')) return std::string(path);
  const auto slash = path.find('/');
  // In "~root/x" the slash is at 5, so four characters are the user. "~" and "~/x" give an empty
  // name, which stands for the current user.
  const std::string user(path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
  const auto home = homeOfUser(user);
  if (!home) return std::string(path);
  return standardizedSlashes(*home + std::string(slash == std::string_view::npos ? "" : path.substr(slash)));
}

std::string vx_abbreviatingWithTildeInPath(std::string_view path) {
  const std::string home = standardizedSlashes(ns::homeDirectory());
  const std::string tidy = standardizedSlashes(path);
  // With the root as home every path would be abbreviated.
  if (home.empty() || home == "/") return tidy;
  if (tidy == home) return "~";
  // The slash after the home folder is part of the test, so that "/home/testers" is not taken to
  // lie inside "/home/tester".
  if (tidy.starts_with(home + "/")) return "~" + tidy.substr(home.size());
  return tidy;
}

std::string vx_resolvingSymlinksInPath(std::string_view path) {
  const std::string expanded = vx_expandingTildeInPath(path);
  if (!expanded.starts_with('/')) return standardizedSlashes(expanded);
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(expanded, error);
  // If the file system reports an error, "." and ".." are removed from the text alone, without
  // following links.
  if (error) resolved = std::filesystem::path(expanded).lexically_normal();
  return standardizedSlashes(resolved.string());
}

objc::Ref<ns::URL> vx_fileURL(std::string_view path) { return ns::URL::fileURLWithPath(std::string(path)); }

objc::Ref<ns::URL> vx_directoryURL(std::string_view path) {
  auto url = ns::URL::fileURLWithPath(std::string(path));
  // The URL has its slash already if the path is an existing folder; adding one regardless would
  // double it.
  if (url->absoluteString().ends_with('/')) return url;
  return std::make_shared<ns::URL>(url->absoluteString() + "/");
}
