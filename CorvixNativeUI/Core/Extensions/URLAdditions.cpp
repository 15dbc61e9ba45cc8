#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"

#include <cstdlib>
#include <sstream>

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Foundation/ChildProcess.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Registration.h"

namespace {

bool hasControlCharacters(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Only absolute URLs go to the desktop tools: a scheme starts with a letter, so the argument can
// never be read as an option.
bool openable(const ns::URL& url) { return url.scheme() && !hasControlCharacters(url.absoluteString()); }

std::optional<std::string> firstLineOf(const std::vector<std::string>& command) {
  const auto result = ns::runChildProcess(command);
  if (!result || result->exitStatus != 0) return std::nullopt;
  std::string line = result->standardOutput.substr(0, result->standardOutput.find('\n'));
  if (line.empty()) return std::nullopt;
  return line;
}

std::vector<std::filesystem::path> applicationFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
    folders.emplace_back(std::filesystem::path(dataHome) / "applications");
  else
    folders.emplace_back(std::filesystem::path(ns::homeDirectory()) / ".local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (dir.starts_with('/')) folders.emplace_back(std::filesystem::path(dir) / "applications");
  return folders;
}

std::string percentEncodedQueryValue(const std::string& value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(digits[byte >> 4]);
      encoded.push_back(digits[byte & 0x0F]);
    }
  }
  return encoded;
}

const objc::CategoryRegistration category{{
    .className = "NSURL",
    .instanceMethods =
        {
            {"vx_open", [](const ns::URL& self) { vx_open(self); }},
            {"vx_canOpen", [](const ns::URL& self) { return vx_canOpen(self); }},
            {"vx_urlOfAppBundleThatCanOpenThisURL",
             [](const ns::URL& self) { return vx_urlOfAppBundleThatCanOpenThisURL(self); }},
            {"vx_appBundleThatCanOpenThisURL", [](const ns::URL& self) { return vx_appBundleThatCanOpenThisURL(self); }},
        },
    .classMethods =
        {
            {"vx_mailToURLWithEmailAddress:", [](const std::string& address) { return vx_mailToURL(address); }},
            {"vx_mailToURLWithEmailAddress:subject:",
             [](const std::string& address, const std::string& subject) { return vx_mailToURL(address, subject); }},
            {"vx_mailToURLWithEmailAddress:subject:body:",
             [](const std::string& address, const std::string& subject, const std::string& body) {
               return vx_mailToURL(address, subject, body);
             }},
        },
}};

}  // namespace

void vx_open(const ns::URL& url) { ns::Workspace::sharedWorkspace()->openURL(url); }

objc::Ref<ns::URL> vx_urlOfAppBundleThatCanOpenThisURL(const ns::URL& url) {
  if (!openable(url)) return nullptr;
  const auto type = url.isFileURL() ? firstLineOf({"xdg-mime", "query", "filetype", url.path()})
                                    : std::optional("x-scheme-handler/" + *url.scheme());
  if (!type) return nullptr;
  const auto entry = firstLineOf({"xdg-mime", "query", "default", *type});
  if (!entry || entry->find('/') != std::string::npos) return nullptr;
  for (const auto& folder : applicationFolders()) {
    std::error_code error;
    if (std::filesystem::exists(folder / *entry, error)) return ns::URL::fileURLWithPath(folder / *entry);
  }
  return nullptr;
}

bool vx_canOpen(const ns::URL& url) { return vx_urlOfAppBundleThatCanOpenThisURL(url) != nullptr; }

objc::Ref<ns::Bundle> vx_appBundleThatCanOpenThisURL(const ns::URL& url) {
  const auto application = vx_urlOfAppBundleThatCanOpenThisURL(url);
  return application ? ns::Bundle::atPath(application->path()) : nullptr;
}

objc::Ref<ns::URL> vx_mailToURL(const std::string& emailAddress, const std::string& subject, const std::string& body) {
  if (vx_isNilOrEmptyOrWhitespace(std::string_view(emailAddress))) return nullptr;
  std::string text = "mailto:" + emailAddress;
  if (!ns::URL::withString(text)) return nullptr;
  std::vector<std::string> items;
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(subject))) items.push_back("subject=" + percentEncodedQueryValue(subject));
  if (!vx_isNilOrEmptyOrWhitespace(std::string_view(body))) items.push_back("body=" + percentEncodedQueryValue(body));
  for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "?" : "&") + items[i];
  return ns::URL::withString(text);
}
