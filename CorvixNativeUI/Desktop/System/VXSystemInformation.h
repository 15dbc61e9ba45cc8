#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataContainer.h"
#include "Platform/Base/UUID.h"

// The process's user as the user database knows it.
struct VXSystemUser {
  std::string shortName;
  std::string fullName;  // the first field of the comment (GECOS)
  std::string shell;
};

// Where each fact is read. The defaults are the machine's own sources; tests replace any of them.
struct VXSystemInformationSources {
  std::function<std::string()> osVersion;
  std::vector<std::filesystem::path> systemUUID;
  std::filesystem::path model = "/sys/class/dmi/id/product_name";
  std::filesystem::path cpuInfo = "/proc/cpuinfo";
  std::function<std::optional<VXSystemUser>()> user;
  // The directory tool to ask for the login shell; nothing when there is none.
  std::function<std::optional<std::string>()> directoryTool;
  std::function<std::string()> hostName;
  // The settings container with the language and locale; the standard one when null.
  objc::Ref<VXUserDefaultsDataContainer> settings;

  static VXSystemInformationSources machine();
};

// Read-only facts about the machine and the signed-in user, each read anew on every call, and a
// short text report of them. A missing source gives the fact's default, never an error.
class VXSystemInformation final : public objc::Object {
 public:
  static constexpr double directoryToolTimeout = 4.0;

  VXSystemInformation() : sources_(VXSystemInformationSources::machine()) {}
  explicit VXSystemInformation(VXSystemInformationSources sources) : sources_(std::move(sources)) {}
  static objc::Ref<VXSystemInformation> make(VXSystemInformationSources sources = VXSystemInformationSources::machine()) {
    return std::make_shared<VXSystemInformation>(std::move(sources));
  }
  static const objc::Ref<VXSystemInformation>& defaultInformation();
  OBJC_OBJECT

  std::string osVersion() const;
  std::optional<ns::UUID> systemUUID() const;
  // The firmware's product name, control characters trimmed; empty when unreadable.
  std::string modelIdentifier() const;
  // The processor's first "model name"; empty when unreadable.
  std::string cpuBrand() const;
  std::int64_t screenCount() const;
  std::string currentLanguage() const;
  std::string currentLocale() const;
  // The user database, the directory tool, "SHELL", else "/bin/bash".
  std::string defaultShell() const;
  std::string computerName() const;
  std::string userName() const;
  std::string fullUserName() const;
  // A title line and seven labelled lines, without a final line feed.
  std::string description() const override;

 private:
  std::optional<std::string> defaultShellFromUserDatabase() const;
  std::optional<std::string> defaultShellFromDirectoryTool() const;
  std::optional<std::string> defaultShellFromEnvironment() const;
  objc::Ref<VXUserDefaultsDataContainer> settings() const;

  VXSystemInformationSources sources_;
};
