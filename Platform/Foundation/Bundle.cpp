/*
 * Finds bundle folders, reads their information keys and answers resource and text lookups, for
 * C++ callers and through the registered selectors for Objective-C ones. main and
 * containingAddress work out a folder and pass it to atPath, which keeps one live object per
 * canonical folder. The constructor settles the information keys and the chosen localizations
 * once, so a later change to the environment does not reach an existing bundle. Text lookups go
 * through lookUp, which walks those localizations and reads tables through a cache guarded by the
 * bundle's own mutex.
 */
#include "Platform/Foundation/Bundle.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// "App.app/Contents/MacOS/App" gives "App.app" and "X.framework/libX.so" gives "X.framework". A
// library in "App.app/Contents/Frameworks" matches neither rule and gives that Frameworks folder,
// not the application.
std::filesystem::path bundleFolderOf(const std::filesystem::path& binary) {
  const std::filesystem::path folder = binary.parent_path();
  if (folder.extension() == ".framework") return folder;
  if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents")
    return folder.parent_path().parent_path();
  return folder;
}

// Bundles in use, by canonical folder: asking twice for one folder gives one object.
std::mutex bundlesMutex;
// The references are weak, so the map does not keep a bundle alive; atPath reads and changes it
// under bundlesMutex.
std::map<std::filesystem::path, objc::Weak<Bundle>> bundlesInUse;

std::string languageOf(std::string_view locale) {
  // The cut comes before the comparison, so "C.UTF-8" also counts as no language. Without "." or
  // "@" the whole text stays.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return "";
  return std::string(locale);
}

}  // namespace

OBJC_CLASS(Bundle, "NSBundle",
         .instanceMethods = {
              {"bundlePath", [](const Bundle& self) { return self.bundlePath().string(); }},
              {"bundleURL", &Bundle::bundleURL},
              {"bundleIdentifier", &Bundle::bundleIdentifier},
              {"infoDictionary", &Bundle::infoDictionary},
              {"objectForInfoDictionaryKey:",
               [](const Bundle& self, const std::string& key) { return self.objectForInfoDictionaryKey(key); }},
              {"resourcePath", [](const Bundle& self) { return self.resourcePath().string(); }},
              {"localizations", &Bundle::localizations},
              {"preferredLocalizations", &Bundle::preferredLocalizations},
              {"pathForResource:ofType:",
               [](const Bundle& self, const std::string& name, const std::optional<std::string>& extension) {
                 // A nil extension and an empty one mean the same: the name is used as it stands.
                 const auto path = self.pathForResource(name, extension.value_or(""));
                 return path ? std::optional(path->string()) : std::nullopt;
               }},
              {"URLForResource:withExtension:",
               [](const Bundle& self, const std::string& name, const std::optional<std::string>& extension) {
                 return self.urlForResource(name, extension.value_or(""));
               }},
              {"localizedStringForKey:value:table:",
               [](const Bundle& self, const std::string& key, const std::optional<std::string>& value,
                  const std::optional<std::string>& table) {
                 return self.localizedString(key, value.value_or(""), table.value_or(""));
               }},
          },
         .classMethods = {
              {"mainBundle", &Bundle::main},
              {"bundleWithPath:", [](const std::string& path) { return Bundle::atPath(path); }},
          });

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  const auto add = [&](std::string_view locale) {
    std::string language = languageOf(locale);
    // A repeated language keeps its first, better place.
    if (!language.empty() && std::ranges::find(languages, language) == languages.end())
      languages.push_back(std::move(language));
  };
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      add(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is not empty decides, even if it names no language: LC_ALL=C hides
    // LANG=de_DE.
    if (value && *value) {
      add(value);
      break;
    }
  }
  return languages;
}

Bundle::Bundle(std::filesystem::path path) : path_(std::move(path)) {
  // The first file that exists ends the search, even if it does not parse to a dictionary; the
  // information keys then stay empty.
  for (const auto& candidate : {path_ / "Info.plist", path_ / "Contents" / "Info.plist"}) {
    if (!std::filesystem::exists(candidate)) continue;
    if (const auto plist = readPropertyListFile(candidate); plist && plist->dictionary()) info_ = *plist->dictionary();
    break;
  }
  const auto available = localizations();
  const auto choose = [&](const std::string& localization) {
    if (std::ranges::find(available, localization) != available.end() &&
        std::ranges::find(preferred_, localization) == preferred_.end())
      preferred_.push_back(localization);
  };
  // "de_DE" tries "de_DE", "de-DE" and "de" in turn, so each language is used up, from exact to
  // general, before the next one gets its chance.
  for (const auto& language : preferredLanguages()) {
    choose(language);
    std::string dashed = language;
    std::ranges::replace(dashed, '_', '-');
    choose(dashed);
    choose(language.substr(0, language.find_first_of("_-")));
  }
  const auto region = info_.find("CFBundleDevelopmentRegion");
  // A region that is not a string counts as missing. It too must have a folder, so the list of
  // chosen localizations can end up empty.
  choose(region != info_.end() && region->second.string() ? *region->second.string() : "en");
}

objc::Ref<Bundle> Bundle::atPath(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return nullptr;
  // The canonical path is the map's key, so links and ".." parts lead to the same object.
  auto folder = std::filesystem::canonical(path, error);
  if (error) return nullptr;
  // The lock is held while the bundle is built, so two threads asking for a new folder cannot each
  // make one. The constructor must therefore not call atPath, which would lock the same mutex
  // again.
  const std::lock_guard lock(bundlesMutex);
  std::erase_if(bundlesInUse, [](const auto& entry) { return entry.second.expired(); });
  auto& slot = bundlesInUse[folder];
  if (auto bundle = slot.lock()) return bundle;
  auto bundle = std::make_shared<Bundle>(std::move(folder));
  slot = bundle;
  return bundle;
}

objc::Ref<Bundle> Bundle::containingAddress(const void* address) {
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded object.
  if (dladdr(address, &info) == 0 || !info.dli_fname) return nullptr;
  std::error_code error;
  const auto binary = std::filesystem::canonical(info.dli_fname, error);
  if (error) return nullptr;
  return atPath(bundleFolderOf(binary));
}

const objc::Ref<Bundle>& Bundle::main() {
  // This strong reference lasts as long as the process, so the main bundle's map entry does not
  // expire. The fallback on the current folder bypasses the map.
  static const objc::Ref<Bundle> bundle = [] {
    std::error_code error;
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    auto found = error ? nullptr : atPath(bundleFolderOf(executable));
    return found ? found : std::make_shared<Bundle>(std::filesystem::current_path(error));
  }();
  return bundle;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  const auto it = info_.find("CFBundleIdentifier");
  if (it == info_.end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}

objc::Value Bundle::objectForInfoDictionaryKey(std::string_view key) const {
  // The localized text wins over the information value. bundleIdentifier and infoDictionary skip
  // this step and give the raw values.
  if (auto localized = lookUp(key, "InfoPlist")) return *localized;
  const auto it = info_.find(key);
  return it == info_.end() ? objc::Value() : it->second;
}

std::filesystem::path Bundle::resourcePath() const {
  std::error_code error;
  // The presence of Contents alone decides the layout, whether or not it holds a Resources folder.
  if (std::filesystem::is_directory(path_ / "Contents", error)) return path_ / "Contents" / "Resources";
  return path_ / "Resources";
}

std::vector<std::string> Bundle::localizations() const {
  std::vector<std::string> found;
  std::error_code error;
  // A missing resource folder sets the error and gives an empty list instead of throwing.
  for (auto it = std::filesystem::directory_iterator(resourcePath(), error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    if (it->path().extension() == ".lproj" && it->is_directory(error)) found.push_back(it->path().stem().string());
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::ranges::sort(found);
  return found;
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view extension) const {
  if (name.empty()) return std::nullopt;
  std::string file(name);
  if (!extension.empty()) file += "." + std::string(extension);
  std::vector<std::filesystem::path> folders{resourcePath()};
  // The resource folder comes first here, so an unlocalized file wins over a localized one of the
  // same name; lookUp searches the other way round.
  for (const auto& localization : preferred_) folders.push_back(resourcePath() / (localization + ".lproj"));
  std::error_code error;
  for (const auto& folder : folders)
    if (std::filesystem::exists(folder / file, error)) return folder / file;
  return std::nullopt;
}

objc::Ref<URL> Bundle::urlForResource(std::string_view name, std::string_view extension) const {
  const auto path = pathForResource(name, extension);
  return path ? URL::fileURLWithPath(*path) : nullptr;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value, std::string_view table) const {
  if (auto text = lookUp(key, table.empty() ? "Localizable" : table)) return *text;
  return std::string(value.empty() ? key : value);
}

std::optional<std::string> Bundle::lookUp(std::string_view key, std::string_view table) const {
  const std::string file = std::string(table) + ".strings";
  std::vector<std::filesystem::path> candidates;
  for (const auto& localization : preferred_) candidates.push_back(resourcePath() / (localization + ".lproj") / file);
  candidates.push_back(resourcePath() / file);
  for (const auto& candidate : candidates) {
    const auto entries = stringTable(candidate);
    if (const auto it = entries->find(key); it != entries->end()) return it->second;
  }
  return std::nullopt;
}

// Tables are read once; a missing or malformed file reads as an empty table.
std::shared_ptr<const StringsFile::Table> Bundle::stringTable(const std::filesystem::path& file) const {
  const std::lock_guard lock(tablesMutex_);
  auto& table = tables_[file];
  // A null slot means not read yet. A missing file leaves an empty table in the cache, so a file
  // that appears later is not seen by this bundle.
  if (!table) {
    StringsFile::Table entries;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
      if (auto parsed = StringsFile::read(file)) entries = std::move(*parsed);
    table = std::make_shared<const StringsFile::Table>(std::move(entries));
  }
  return table;
}

}  // namespace ns
