#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXFileManagerSystemDirectories,
         .instanceMethods = {
              {"systemApplicationSupportPath", &VXFileManagerSystemDirectories::systemApplicationSupportPath},
              {"systemApplicationSupportPathForApplicationNamed:",
               &VXFileManagerSystemDirectories::systemApplicationSupportPathForApplicationNamed},
              {"userApplicationSupportPath", &VXFileManagerSystemDirectories::userApplicationSupportPath},
              {"userApplicationSupportPathForApplicationNamed:",
               &VXFileManagerSystemDirectories::userApplicationSupportPathForApplicationNamed},
          });

const objc::Ref<VXFileManagerSystemDirectories>& VXFileManagerSystemDirectories::shared() {
  static const objc::Ref<VXFileManagerSystemDirectories> instance = make();
  return instance;
}

namespace {

// The path-component rule: one "/" between the parts, none when either side is empty.
std::string appendingPathComponent(std::string base, std::string_view component) {
  while (component.starts_with('/')) component.remove_prefix(1);
  if (component.empty()) return base;
  if (base.empty()) return std::string(component);
  while (base.size() > 1 && base.ends_with('/')) base.pop_back();
  if (!base.ends_with('/')) base += '/';
  return base + std::string(component);
}

std::string firstFolder(const ns::FileManager& manager, std::uint64_t domain) {
  const auto urls = manager.urls(ns::SearchPathDirectory::applicationSupport, domain);
  return urls.empty() ? std::string() : urls.front()->path();
}

}  // namespace

std::string VXFileManagerSystemDirectories::userApplicationSupportPath() const {
  return firstFolder(*systemFileManager_, ns::UserDomainMask);
}

std::string VXFileManagerSystemDirectories::systemApplicationSupportPath() const {
  return firstFolder(*systemFileManager_, ns::SystemDomainMask);
}

std::string VXFileManagerSystemDirectories::userApplicationSupportPathForApplicationNamed(const std::string& name) const {
  return appendingPathComponent(userApplicationSupportPath(), name);
}

std::string VXFileManagerSystemDirectories::systemApplicationSupportPathForApplicationNamed(const std::string& name) const {
  return appendingPathComponent(systemApplicationSupportPath(), name);
}
