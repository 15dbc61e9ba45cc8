#include "Platform/Foundation/Bundle.h"

#include <dlfcn.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSBundle",
    .instanceMethods =
        {
            {"bundlePath", [](const Bundle& self) { return self.bundlePath().string(); }},
            {"bundleIdentifier", &Bundle::bundleIdentifier},
            {"infoDictionary", &Bundle::infoDictionary},
        },
}};

std::filesystem::path bundleFolderOf(const std::filesystem::path& binary) {
  const std::filesystem::path folder = binary.parent_path();
  if (folder.extension() == ".framework") return folder;
  if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents")
    return folder.parent_path().parent_path();
  return folder;
}

}  // namespace

Bundle::Bundle(std::filesystem::path path) : path_(std::move(path)) {
  for (const auto& candidate : {path_ / "Info.plist", path_ / "Contents" / "Info.plist"}) {
    if (!std::filesystem::exists(candidate)) continue;
    if (const auto plist = readPropertyListFile(candidate); plist && plist->dictionary()) info_ = *plist->dictionary();
    break;
  }
}

objc::Ref<Bundle> Bundle::atPath(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return nullptr;
  return std::make_shared<Bundle>(path);
}

objc::Ref<Bundle> Bundle::containingAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname) return nullptr;
  std::error_code error;
  const auto binary = std::filesystem::canonical(info.dli_fname, error);
  if (error) return nullptr;
  return atPath(bundleFolderOf(binary));
}

const objc::Class& Bundle::objcClass() const { return registration.cls(); }

std::optional<std::string> Bundle::bundleIdentifier() const {
  const auto it = info_.find("CFBundleIdentifier");
  if (it == info_.end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}

}  // namespace ns
