#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// The user defaults of one domain, kept as a binary property list "<domain>.plist" in a folder.
// Every instance over the same file shares one set of values, so a write is seen by all at once;
// each write reaches the disk atomically, under a lock beside the file ("<domain>.plist.lock"),
// merged with the keys other processes wrote meanwhile. A damaged file is set aside; a file that
// exists but cannot be read is left alone and never overwritten, and the domain runs in memory.
// Reads fall back to the global domain, which holds the language and locale of the Linux locale
// ("AppleLanguages", "AppleLocale").
class UserDefaults final : public objc::Object {
 public:
  static constexpr const char* globalDomain = "NSGlobalDomain";

  static objc::Ref<UserDefaults> make(const std::string& domain, const std::filesystem::path& folder);
  // The application's domain (named after its bundle identifier) in the configuration folder.
  static const objc::Ref<UserDefaults>& standardUserDefaults();
  // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
  static std::filesystem::path configurationFolder();

  OBJC_OBJECT

  objc::Value objectForKey(const std::string& key) const;
  // A string, or the text of a number; nothing for other values.
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<objc::Array> arrayForKey(const std::string& key) const;
  std::optional<objc::Dictionary> dictionaryForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  std::int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;

  // Stores a property-list value (nil removes the key); anything else is refused and nothing changes.
  // When the file cannot be written the error comes back (and is logged); the value is kept in memory.
  Result<void> setObject(const objc::Value& value, const std::string& key);
  void setBool(bool value, const std::string& key);
  void setInteger(std::int64_t value, const std::string& key);
  void setDouble(double value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  objc::Dictionary dictionaryRepresentation() const;

  struct Domain;
  explicit UserDefaults(std::shared_ptr<Domain> domain) : domain_(std::move(domain)) {}

 private:
  std::shared_ptr<Domain> domain_;
};

}  // namespace ns
