#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/StringsFile.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A bundle folder: its information keys (Info.plist at the bundle's top or in Contents/, XML or
// binary), its resources (Contents/Resources or Resources/) and its localized string tables
// (<language>.lproj/<table>.strings). One object per folder while it is in use.
class Bundle final : public objc::Object {
 public:
  explicit Bundle(std::filesystem::path path);
  // The bundle at the folder, or nullptr when there is no folder.
  static objc::Ref<Bundle> atPath(const std::filesystem::path& path);
  // The bundle of the loaded executable or library that holds the code at this address: the
  // folder of a library inside "X.framework", or the bundle around "Contents/MacOS/".
  static objc::Ref<Bundle> containingAddress(const void* address);
  // The application bundle around the running executable (or the executable's folder), made once.
  static const objc::Ref<Bundle>& main();

  OBJC_OBJECT

  const std::filesystem::path& bundlePath() const { return path_; }
  objc::Ref<URL> bundleURL() const { return URL::fileURLWithPath(path_); }
  const objc::Dictionary& infoDictionary() const { return info_; }
  std::optional<std::string> bundleIdentifier() const;
  // The information value, a text localized by the InfoPlist.strings of the chosen localizations
  // taking precedence; nil when the key is missing.
  objc::Value objectForInfoDictionaryKey(std::string_view key) const;

  std::filesystem::path resourcePath() const;
  // The localizations the bundle has (its <language>.lproj folders), sorted.
  std::vector<std::string> localizations() const;
  // The localizations searched, best first: those matching the user's preferred languages, then
  // the development region (CFBundleDevelopmentRegion, else "en").
  const std::vector<std::string>& preferredLocalizations() const { return preferred_; }

  // A resource file in the resource folder, else in the chosen localizations' folders.
  std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view extension) const;
  objc::Ref<URL> urlForResource(std::string_view name, std::string_view extension) const;

  // The key's text in the string table (default "Localizable") of the first chosen localization
  // that has it; otherwise the value, or the key when the value is empty.
  std::string localizedString(std::string_view key, std::string_view value, std::string_view table = "") const;

 private:
  std::optional<std::string> lookUp(std::string_view key, std::string_view table) const;
  std::shared_ptr<const StringsFile::Table> stringTable(const std::filesystem::path& file) const;

  std::filesystem::path path_;
  objc::Dictionary info_;
  std::vector<std::string> preferred_;
  mutable std::mutex tablesMutex_;
  mutable std::map<std::filesystem::path, std::shared_ptr<const StringsFile::Table>> tables_;
};

// The user's preferred languages, best first, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// ("de_DE.UTF-8" reads as "de_DE"; "C" and "POSIX" name no language).
std::vector<std::string> preferredLanguages();

}  // namespace ns
