#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A bundle folder and its information keys (Info.plist at the bundle's top or in Contents/).
class Bundle final : public objc::Object {
 public:
  explicit Bundle(std::filesystem::path path);
  static objc::Ref<Bundle> atPath(const std::filesystem::path& path);
  // The bundle of the loaded executable or library that holds the code at this address: the
  // folder of a library inside "X.framework", or the bundle around "Contents/MacOS/".
  static objc::Ref<Bundle> containingAddress(const void* address);

  const objc::Class& objcClass() const override;

  const std::filesystem::path& bundlePath() const { return path_; }
  const objc::Dictionary& infoDictionary() const { return info_; }
  std::optional<std::string> bundleIdentifier() const;

 private:
  std::filesystem::path path_;
  objc::Dictionary info_;
};

}  // namespace ns
