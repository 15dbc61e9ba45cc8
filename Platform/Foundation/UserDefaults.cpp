#include "Platform/Foundation/UserDefaults.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

struct UserDefaults::Domain {
  std::filesystem::path file;
  mutable std::mutex mutex;
  objc::Dictionary values;
};

namespace {

std::mutex domainsMutex;
std::map<std::filesystem::path, std::weak_ptr<UserDefaults::Domain>>& domains() {
  static auto* d = new std::map<std::filesystem::path, std::weak_ptr<UserDefaults::Domain>>;
  return *d;
}

void logError(const std::string& message) {
  std::fprintf(stderr, "UserDefaults: %s\n", message.c_str());
  systemLog("UserDefaults: " + message);
}

std::string timestamp() {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
}

// Reads the stored values; a file that cannot be read as a dictionary is kept aside, never overwritten unread.
objc::Dictionary load(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  const auto plist = readPropertyListFile(file);
  if (plist && plist->dictionary()) return *plist->dictionary();
  const auto aside = std::filesystem::path(file.string() + ".damaged-" + timestamp());
  std::filesystem::rename(file, aside, error);
  logError(fmt::format("{} is damaged and was moved to {}{}", file.string(), aside.string(),
                       error ? " (moving failed: " + error.message() + ")" : ""));
  return {};
}

void save(const UserDefaults::Domain& domain) {
  const auto bytes = writeBinaryPropertyList(domain.values);
  if (!bytes) return logError("cannot encode " + domain.file.string());
  std::error_code error;
  std::filesystem::create_directories(domain.file.parent_path(), error);
  if (auto written = writeDataToFile(Data(bytes->data(), bytes->size()), domain.file.string(), true); !written)
    logError("cannot replace " + domain.file.string() + ": " + written.error()->localizedDescription());
}

std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

// "de_DE.UTF-8@euro" → {"de", "DE"}; the C and POSIX locales are English.
std::pair<std::string, std::string> languageAndRegion(std::string name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {"en", "US"};
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return {name, ""};
  return {name.substr(0, underscore), name.substr(underscore + 1)};
}

const objc::Dictionary& globalValues() {
  static const objc::Dictionary values = [] {
    objc::Array languages;
    std::string languageList;
    if (const char* language = std::getenv("LANGUAGE"); language && *language) languageList = language;
    if (languageList.empty()) languageList = localeName();
    std::stringstream entries(languageList);
    for (std::string entry; std::getline(entries, entry, ':');) {
      const auto [language, region] = languageAndRegion(entry);
      languages.emplace_back(region.empty() ? language : language + "-" + region);
    }
    if (languages.empty()) languages.emplace_back("en-US");
    const auto [language, region] = languageAndRegion(localeName());
    return objc::Dictionary{{"AppleLanguages", std::move(languages)},
                            {"AppleLocale", region.empty() ? language : language + "_" + region}};
  }();
  return values;
}

// The main bundle's identifier, or the program's name when it has none (a tool outside a bundle).
std::string standardDomainName() {
  if (auto identifier = Bundle::main()->bundleIdentifier()) return *identifier;
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "Corvix" : executable.filename().string();
}

std::optional<std::string> textOf(const objc::Value& value) {
  if (const auto* text = value.string()) return *text;
  if (value.isNumber()) return objc::description(value);
  return std::nullopt;
}

}  // namespace

OBJC_CLASS(UserDefaults, "NSUserDefaults",
         .instanceMethods = {
              {"objectForKey:", &UserDefaults::objectForKey},
              {"stringForKey:", &UserDefaults::stringForKey},
              {"arrayForKey:", &UserDefaults::arrayForKey},
              {"dictionaryForKey:", &UserDefaults::dictionaryForKey},
              {"dataForKey:", &UserDefaults::dataForKey},
              {"boolForKey:", &UserDefaults::boolForKey},
              {"integerForKey:", &UserDefaults::integerForKey},
              {"doubleForKey:", &UserDefaults::doubleForKey},
              {"setObject:forKey:",
               [](UserDefaults& self, const objc::Value& value, const std::string& key) {
                 if (!self.setObject(value, key))
                   throw Exception("NSInvalidArgumentException",
                                   fmt::format("Attempt to insert non-property list object for key {}", key));
               }},
              {"setBool:forKey:", &UserDefaults::setBool},
              {"setInteger:forKey:", &UserDefaults::setInteger},
              {"setDouble:forKey:", &UserDefaults::setDouble},
              {"removeObjectForKey:", &UserDefaults::removeObjectForKey},
              {"dictionaryRepresentation", &UserDefaults::dictionaryRepresentation},
          },
         .classMethods = {{"standardUserDefaults", &UserDefaults::standardUserDefaults}});

std::filesystem::path UserDefaults::configurationFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  return std::filesystem::path(homeDirectory()) / ".config";
}

objc::Ref<UserDefaults> UserDefaults::make(const std::string& domain, const std::filesystem::path& folder) {
  const auto file = folder / (domain + ".plist");
  std::lock_guard lock(domainsMutex);
  auto& slot = domains()[file];
  auto shared = slot.lock();
  if (!shared) {
    shared = std::make_shared<Domain>();
    shared->file = file;
    shared->values = load(file);
    slot = shared;
  }
  return std::make_shared<UserDefaults>(shared);
}

const objc::Ref<UserDefaults>& UserDefaults::standardUserDefaults() {
  static const objc::Ref<UserDefaults> standard = make(standardDomainName(), configurationFolder());
  return standard;
}

objc::Value UserDefaults::objectForKey(const std::string& key) const {
  {
    std::lock_guard lock(domain_->mutex);
    if (const auto it = domain_->values.find(key); it != domain_->values.end()) return it->second;
  }
  const auto& global = globalValues();
  const auto it = global.find(key);
  return it == global.end() ? objc::Value() : it->second;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const { return textOf(objectForKey(key)); }

std::optional<objc::Array> UserDefaults::arrayForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  return value.array() ? std::optional(*value.array()) : std::nullopt;
}

std::optional<objc::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  return value.dictionary() ? std::optional(*value.dictionary()) : std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  return value.data() ? std::optional(*value.data()) : std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  if (const auto* text = value.string()) return *text == "YES" || *text == "yes" || std::atoi(text->c_str()) != 0;
  return value.isNumber() && value.boolValue();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  if (const auto* text = value.string()) return std::strtoll(text->c_str(), nullptr, 10);
  return value.isNumber() ? value.int64Value() : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  if (const auto* text = value.string()) return std::strtod(text->c_str(), nullptr);
  return value.isNumber() ? value.doubleValue() : 0;
}

Result<void> UserDefaults::setObject(const objc::Value& value, const std::string& key) {
  if (!value.isNil() && !isPropertyList(value))
    return failure(Error::make("NSCocoaErrorDomain", 3851,
                               {{LocalizedDescriptionKey, fmt::format("The value for {} is not a property list.", key)}}));
  std::lock_guard lock(domain_->mutex);
  if (value.isNil())
    domain_->values.erase(key);
  else
    domain_->values.insert_or_assign(key, value);
  save(*domain_);
  return {};
}

void UserDefaults::setBool(bool value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::setInteger(std::int64_t value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::setDouble(double value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::removeObjectForKey(const std::string& key) { (void)setObject(objc::Value(), key); }

objc::Dictionary UserDefaults::dictionaryRepresentation() const {
  objc::Dictionary all = globalValues();
  std::lock_guard lock(domain_->mutex);
  for (const auto& [key, value] : domain_->values) all.insert_or_assign(key, value);
  return all;
}

}  // namespace ns
