#include "Platform/AppKit/SavePanel.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

std::string lowered(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::vector<objc::MethodDef> savePanelMethods() {
  using P = SavePanel;
  return {
      {"init", &P::init},
      {"allowedFileTypes", &P::allowedFileTypes},
      {"setAllowedFileTypes:",
       [](P& p, const std::optional<std::vector<std::string>>& types) {
         p.setAllowedFileTypes(types.value_or(std::vector<std::string>{}));
       }},
      {"allowsOtherFileTypes", &P::allowsOtherFileTypes},
      {"setAllowsOtherFileTypes:", &P::setAllowsOtherFileTypes},
      {"directory", &P::directory},
      {"setDirectory:", &P::setDirectory},
      {"beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
       [](P& p, const std::optional<std::string>& directory, const std::optional<std::string>& file,
          const objc::Ref<Window>& window, const objc::Id& delegate, const std::optional<std::string>& selector,
          const objc::Value& context) { p.beginSheet(directory, file, window, delegate, selector, context); }},
      {"directoryURL", &P::directoryURL},
      {"setDirectoryURL:", &P::setDirectoryURL},
      {"URL", &P::URL},
      {"prompt", &P::prompt},
      {"setPrompt:", &P::setPrompt},
      {"message", &P::message},
      {"setMessage:", &P::setMessage},
      {"nameFieldLabel", &P::nameFieldLabel},
      {"setNameFieldLabel:", &P::setNameFieldLabel},
      {"nameFieldStringValue", &P::nameFieldStringValue},
      {"setNameFieldStringValue:",
       [](P& p, const std::optional<std::string>& name) { p.setNameFieldStringValue(name.value_or("")); }},
      {"isExtensionHidden", &P::isExtensionHidden},
      {"setExtensionHidden:", &P::setExtensionHidden},
      {"canSelectHiddenExtension", &P::canSelectHiddenExtension},
      {"setCanSelectHiddenExtension:", &P::setCanSelectHiddenExtension},
      {"showsHiddenFiles", &P::showsHiddenFiles},
      {"setShowsHiddenFiles:", &P::setShowsHiddenFiles},
      {"canCreateDirectories", &P::canCreateDirectories},
      {"setCanCreateDirectories:", &P::setCanCreateDirectories},
      {"accessoryView", &P::accessoryView},
      {"setAccessoryView:", &P::setAccessoryView},
      {"runModal", &P::runModal},
      {"beginSheetModalForWindow:completionHandler:", &P::beginSheetModalForWindow},
      {"ok:", [](P& p, const objc::Value&) { p.ok(); }},
      {"cancel:", [](P& p, const objc::Value&) { p.cancel(); }},
  };
}

}  // namespace

OBJC_CLASS(SavePanel, "NSSavePanel",
           .alloc = objc::allocate<SavePanel>,
           .superclass = "NSWindow",
           .instanceMethods = savePanelMethods(),
           .classMethods = {{"savePanel", [] { return SavePanel::make(); }}});

SavePanel::SavePanel() : directory_(homeDirectory()), prompt_("Save") {}

void SavePanel::init() {
  NS_MAIN_THREAD_ONLY();
  initWithContentRect({0, 0, 500, 400}, titled | resizable);
  setTitle(defaultTitle_);
}

objc::Ref<SavePanel> SavePanel::make() {
  auto panel = std::make_shared<SavePanel>();
  panel->init();
  return panel;
}

objc::Ref<URL> SavePanel::directoryURL() const {
  NS_MAIN_THREAD_ONLY();
  return URL::fileURLWithPath(directory_);
}

void SavePanel::setDirectoryURL(const objc::Ref<ns::URL>& url) {
  NS_MAIN_THREAD_ONLY();
  if (url && url->isFileURL()) setDirectory(url->path());
}

std::optional<std::string> SavePanel::directory() const {
  NS_MAIN_THREAD_ONLY();
  if (!directoryGiven_) return std::nullopt;
  return directory_.string();
}

void SavePanel::setDirectory(std::optional<std::string> path) {
  NS_MAIN_THREAD_ONLY();
  directoryGiven_ = path.has_value();
  directory_ = path ? std::filesystem::path(*path) : std::filesystem::path(homeDirectory());
}

void SavePanel::beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                           const objc::Ref<Window>& window, const objc::Id& modalDelegate,
                           const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  if (!window) return;
  clearResult();
  if (directory) setDirectory(directory);
  if (file) nameFieldStringValue_ = *file;
  window->beginSheet(std::static_pointer_cast<Window>(self()), modalDelegate, didEndSelector, contextInfo);
}

bool SavePanel::isUsableExtension(const std::string& extension) {
  return !extension.empty() && extension.front() != '.' && extension.find('/') == std::string::npos;
}

bool SavePanel::matchesAllowedTypes(const std::string& name) const {
  NS_MAIN_THREAD_ONLY();
  if (allowedFileTypes_.empty()) return true;
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string extension = lowered(name.substr(dot + 1));
  return std::ranges::any_of(allowedFileTypes_, [&](const std::string& type) {
    return isUsableExtension(type) && lowered(type) == extension;
  });
}

bool SavePanel::canChooseEntry(const Entry& entry) const { return !entry.isDirectory && matchesAllowedTypes(entry.name); }

std::vector<SavePanel::Entry> SavePanel::entries() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<Entry> listed;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.') && !showsHiddenFiles_) continue;
    std::error_code statusError;
    const auto status = std::filesystem::status(it->path(), statusError);  // follows links: a dangling one fails
    if (statusError || ::access(it->path().c_str(), R_OK) != 0) continue;
    Entry entry{name, std::filesystem::is_directory(status), false};
    entry.choosable = canChooseEntry(entry);
    listed.push_back(std::move(entry));
  }
  std::ranges::sort(listed, {}, &Entry::name);
  return listed;
}

bool SavePanel::choose(const std::vector<std::string>& names) {
  NS_MAIN_THREAD_ONLY();
  if (names.size() != 1) return false;
  const auto listed = entries();
  const auto it = std::ranges::find(listed, names.front(), &Entry::name);
  if (it == listed.end() || !it->choosable) return false;
  nameFieldStringValue_ = it->name;
  return true;
}

bool SavePanel::openFolder(const std::string& name) {
  NS_MAIN_THREAD_ONLY();
  const auto listed = entries();
  const auto it = std::ranges::find(listed, name, &Entry::name);
  if (it == listed.end() || !it->isDirectory) return false;
  directory_ /= name;
  return true;
}

bool SavePanel::confirm() {
  NS_MAIN_THREAD_ONLY();
  std::string name = nameFieldStringValue_;
  // A name must stay inside the chosen folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  if (!allowsOtherFileTypes_ && !matchesAllowedTypes(name)) {
    const auto first = std::ranges::find_if(allowedFileTypes_, isUsableExtension);
    if (first != allowedFileTypes_.end()) name += "." + *first;
  }
  url_ = URL::fileURLWithPath(directory_ / name);
  finish(ModalResponse::ok);
  return true;
}

void SavePanel::cancel() {
  NS_MAIN_THREAD_ONLY();
  finish(ModalResponse::cancel);
}

void SavePanel::finish(std::int64_t response) {
  NS_MAIN_THREAD_ONLY();
  if (const auto parent = sheetParent()) {
    parent->endSheet(std::static_pointer_cast<Window>(self()), response);
    return;
  }
  if (Application::shared()->modalWindow().get() == this) Application::shared()->stopModal(response);
  orderOut();
}

std::int64_t SavePanel::runModal() {
  NS_MAIN_THREAD_ONLY();
  clearResult();
  const auto self = std::static_pointer_cast<Window>(this->self());
  const std::int64_t response = Application::shared()->runModalForWindow(self);
  orderOut();
  return response == ModalResponse::ok ? ModalResponse::ok : ModalResponse::cancel;
}

void SavePanel::beginSheetModalForWindow(const objc::Ref<Window>& window, std::function<void(std::int64_t)> handler) {
  NS_MAIN_THREAD_ONLY();
  clearResult();
  if (!window) {
    if (handler) handler(runModal());
    return;
  }
  window->beginSheet(std::static_pointer_cast<Window>(self()),
                     [handler = std::move(handler)](std::int64_t code) {
                       if (handler) handler(code == ModalResponse::ok ? ModalResponse::ok : ModalResponse::cancel);
                     });
}

}  // namespace ns
