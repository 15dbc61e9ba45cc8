#include "Platform/AppKit/OpenPanel.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(OpenPanel, "NSOpenPanel",
           .alloc = objc::allocate<OpenPanel>,
           .superclass = "NSSavePanel",
           .instanceMethods =
               {
                   {"canChooseFiles", &OpenPanel::canChooseFiles},
                   {"setCanChooseFiles:", &OpenPanel::setCanChooseFiles},
                   {"canChooseDirectories", &OpenPanel::canChooseDirectories},
                   {"setCanChooseDirectories:", &OpenPanel::setCanChooseDirectories},
                   {"allowsMultipleSelection", &OpenPanel::allowsMultipleSelection},
                   {"setAllowsMultipleSelection:", &OpenPanel::setAllowsMultipleSelection},
                   {"isAccessoryViewDisclosed", &OpenPanel::isAccessoryViewDisclosed},
                   {"setAccessoryViewDisclosed:", &OpenPanel::setAccessoryViewDisclosed},
                   {"URLs", &OpenPanel::URLs},
                   {"beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                    [](OpenPanel& p, const std::optional<std::string>& directory, const std::optional<std::string>& file,
                       const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                       const objc::Id& delegate, const std::optional<std::string>& selector, const objc::Value& context) {
                      p.beginSheet(directory, file, types, window, delegate, selector, context);
                    }},
               },
           .classMethods = {{"openPanel", [] { return OpenPanel::make(); }}});

OpenPanel::OpenPanel() {
  defaultTitle_ = "Open";
  setPrompt("Open");
}

objc::Ref<OpenPanel> OpenPanel::make() {
  auto panel = std::make_shared<OpenPanel>();
  panel->init();
  return panel;
}

void OpenPanel::clearResult() {
  SavePanel::clearResult();
  urls_.clear();
  chosen_.clear();
}

void OpenPanel::beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                           const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                           const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                           const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  if (!window) return;
  if (types) setAllowedFileTypes(*types);
  SavePanel::beginSheet(directory, file, window, modalDelegate, didEndSelector, contextInfo);
}

bool OpenPanel::canChooseEntry(const Entry& entry) const {
  if (entry.isDirectory) return canChooseDirectories_;
  return canChooseFiles_ && matchesAllowedTypes(entry.name);
}

bool OpenPanel::choose(const std::vector<std::string>& names) {
  NS_MAIN_THREAD_ONLY();
  if (names.empty() || (names.size() > 1 && !allowsMultipleSelection_)) return false;
  const auto listed = entries();
  std::vector<std::filesystem::path> chosen;
  // In the listing's order, whatever order they were named in.
  for (const auto& entry : listed)
    if (std::ranges::find(names, entry.name) != names.end()) {
      if (!entry.choosable) return false;
      chosen.push_back(directoryPath() / entry.name);
    }
  if (chosen.size() != names.size()) return false;
  chosen_ = std::move(chosen);
  return true;
}

void OpenPanel::ok() {
  NS_MAIN_THREAD_ONLY();
  if (confirm()) return;
  clearResult();
  finish(ModalResponse::ok);
}

bool OpenPanel::confirm() {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<ns::URL>> urls;
  for (const auto& path : chosen_) urls.push_back(URL::fileURLWithPath(path));
  if (urls.empty() && canChooseDirectories_) urls.push_back(URL::fileURLWithPath(directoryPath()));
  if (urls.empty()) return false;
  urls_ = std::move(urls);
  setURL(urls_.front());
  chosen_.clear();
  finish(ModalResponse::ok);
  return true;
}

}  // namespace ns
