#include "Platform/Foundation/FileManager.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

}  // namespace

OBJC_CLASS(FileManager, "NSFileManager",
         .instanceMethods = {
              {"fileExistsAtPath:", [](const FileManager& self, const std::string& path) { return self.fileExists(path); }},
              {"URLsForDirectory:inDomains:",
               [](const FileManager& self, std::uint64_t directory, std::uint64_t domains) {
                 return self.urls(static_cast<SearchPathDirectory>(directory), domains);
               }},
          },
         .classMethods = {{"defaultManager", &FileManager::defaultManager}});

std::string homeDirectory() {
  if (auto home = absoluteVariable("HOME")) return *home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

const objc::Ref<FileManager>& FileManager::defaultManager() {
  static const objc::Ref<FileManager> instance = std::make_shared<FileManager>();
  return instance;
}

bool FileManager::fileExists(const std::string& path) const {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::vector<objc::Ref<URL>> FileManager::urls(SearchPathDirectory directory, std::uint64_t domains) const {
  std::vector<objc::Ref<URL>> result;
  if (directory != SearchPathDirectory::applicationSupport) return result;
  if (domains & UserDomainMask)
    result.push_back(URL::fileURLWithPath(absoluteVariable("XDG_DATA_HOME").value_or(homeDirectory() + "/.local/share")));
  if (domains & SystemDomainMask) result.push_back(URL::fileURLWithPath("/usr/local/share"));
  return result;
}

}  // namespace ns
