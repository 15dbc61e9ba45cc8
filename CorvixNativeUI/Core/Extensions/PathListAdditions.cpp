/*
 * Turns lists of path texts into one joined path or into file URLs by handing the elements, in
 * order, to helpers that deal with one path.
 */
#include "CorvixNativeUI/Core/Extensions/PathListAdditions.h"

#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"

std::string vx_joinedToPath(const std::vector<std::string>& components) {
  std::string path;
  // The first component is taken as it stands, so a leading "/" survives: "/", "usr", "bin" grows
  // as "/", "/usr", "/usr/bin".
  for (const auto& component : components) path = path.empty() ? component : vx_appendingPathComponent(path, component);
  return path;
}

std::vector<objc::Ref<ns::URL>> vx_fileURLs(const std::vector<std::string>& paths) {
  std::vector<objc::Ref<ns::URL>> urls;
  for (const auto& path : paths) urls.push_back(vx_fileURL(path));
  return urls;
}

std::vector<objc::Ref<ns::URL>> vx_directoryURLs(const std::vector<std::string>& paths) {
  std::vector<objc::Ref<ns::URL>> urls;
  for (const auto& path : paths) urls.push_back(vx_directoryURL(path));
  return urls;
}
