/*
 * Collects the chosen paths from a save or open panel, skipping null URLs and dropping trailing
 * slashes.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/SavePanelAdditions.h"

#include "Platform/AppKit/OpenPanel.h"

namespace {

// A folder's URL ends in "/"; its path does not.
std::string pathOf(const ns::URL& url) {
  // The root folder "/" keeps its slash.
  std::string path = url.path();
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

}  // namespace

std::vector<std::string> selectedFilePaths(const ns::SavePanel& panel) {
  std::vector<std::string> paths;
  // Tested first, because an open panel is a save panel too and may hold several URLs.
  if (const auto* open = dynamic_cast<const ns::OpenPanel*>(&panel)) {
    for (const auto& url : open->URLs())
      if (url) paths.push_back(pathOf(*url));
  } else if (const auto& url = panel.URL()) {
    paths.push_back(pathOf(*url));
  }
  return paths;
}
