/*
 * Keeps one set of values per property-list file in memory and writes it back on each change. make
 * finds or loads the Domain for a path, and instances made for that path while it is alive hold
 * the same one. A getter goes through objectForKey, which looks in the Domain and then in the
 * values taken from the environment. A setter goes through setObject, which changes memory, notes
 * the key as changed and calls save. save takes a file lock, reads the file again, merges the
 * changed keys into it and replaces it. domainsMutex guards the table of Domains, and each
 * Domain's own mutex guards its values.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// The state that instances over one file share. mutex guards values and changed, and save expects
// its caller to hold it. file and unreadable are set in make before the Domain is handed out and
// stay as they are afterwards, so they can be read without the lock.
struct UserDefaults::Domain {
  std::filesystem::path file;
  mutable std::mutex mutex;
  objc::Dictionary values;
  // Keys set or removed here since the file was last read; a write merges them into the file's keys.
  std::set<std::string, std::less<>> changed;
  // Why the file must not be written: it exists but could not be read.
  ErrorRef unreadable;
};

namespace {

std::mutex domainsMutex;
// Holds weak pointers, so the table does not keep a Domain alive: once its last instance is gone,
// the next make reads the file afresh. The map is allocated and never freed, so it can still be
// used while other static objects are being destroyed.
std::map<std::filesystem::path, std::weak_ptr<UserDefaults::Domain>>& domains() {
  static auto* d = new std::map<std::filesystem::path, std::weak_ptr<UserDefaults::Domain>>;
  return *d;
}

void logError(const std::string& message) {
  std::fprintf(stderr, "UserDefaults: %s\n", message.c_str());
  systemLog("UserDefaults: " + message);
}

// Takes the error number by value, so the callers' errno is captured before logging can change it.
ErrorRef posixError(int error, const std::filesystem::path& file) {
  logError(fmt::format("cannot save {}: {}", file.string(), std::strerror(error)));
  return fileWriteError(error, file.string());
}

// Moves a damaged file to a name of its own ("<file>.damaged-<milliseconds>-<random>"), never over another.
void setAside(const std::filesystem::path& file) {
  // The counter is shared by all threads and the generator belongs to one thread, so neither needs
  // a lock. The counter follows the eight hex digits directly: with random part 0a1b2c3d and
  // counter 2 the name ends in "-0a1b2c3d2".
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const auto aside = fmt::format("{}.damaged-{}-{:08x}{}", file.string(), milliseconds,
                                   static_cast<std::uint32_t>(random()), counter.fetch_add(1));
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step in the
    // kernel; a plain rename would silently replace an earlier damaged copy. A taken name gives
    // EEXIST and another try with a new name, while any other error would recur and ends the loop.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return logError(fmt::format("{} is damaged and was moved to {}", file.string(), aside));
    if (errno != EEXIST)
      return logError(fmt::format("{} is damaged and could not be moved aside: {}", file.string(), std::strerror(errno)));
  }
  logError(fmt::format("{} is damaged and could not be moved aside", file.string()));
}

// What the file holds: its values, nothing when it is absent or damaged (which is set aside,
// never overwritten unread), or the error when it exists but cannot be read.
Result<objc::Dictionary> load(const std::filesystem::path& file) {
  const auto contents = readFileContents(file);
  if (!contents) {
    // No file is the normal state of a domain that has not been saved yet, so it counts as empty
    // rather than as an error.
    if (contents.error()->code() == FileReadNoSuchFileError) return objc::Dictionary{};
    return failure(contents.error());
  }
  const auto plist = readPropertyList(*contents);
  // A file that parses but whose root is not a dictionary, such as a lone array, also counts as
  // damaged.
  if (plist && plist->dictionary()) return *plist->dictionary();
  setAside(file);
  return objc::Dictionary{};
}

// Releases the lock on every way out of save: a flock lock belongs to the open file, and closing
// its only descriptor drops it.
struct LockFile {
  int fd;
  ~LockFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes the domain under an advisory lock beside the file: the file is read again and the keys
// changed here are merged into it, so writers in other processes keep theirs; then the file is
// replaced atomically.
Result<void> save(UserDefaults::Domain& domain) {
  // Returns before anything on disk is touched. The error stays for the life of the Domain, so its
  // later saves fail too and their values live in memory.
  if (domain.unreadable) return failure(domain.unreadable);
  const auto& file = domain.file;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return failure(posixError(error.value(), file));
  // The lock sits on a separate file because the property list itself is replaced by each save,
  // and a lock on the replaced file would not hold back a process that opens the new one.
  // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it the
  // lock.
  const LockFile lock{::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
  if (lock.fd < 0) return failure(posixError(errno, file));
  // flock waits until the other holder is done; a signal can interrupt the wait with EINTR, and
  // then it is simply started again.
  while (::flock(lock.fd, LOCK_EX) != 0)
    if (errno != EINTR) return failure(posixError(errno, file));

  auto merged = load(file);
  if (!merged) return failure(merged.error());
  // A changed key that is absent from values was removed here, so it is erased from the file's
  // keys too. With a=1 and b=2 in memory, a and c changed, and b=3 and c=4 in the file, the result
  // is a=1 and b=3.
  for (const auto& key : domain.changed) {
    if (const auto it = domain.values.find(key); it != domain.values.end())
      merged->insert_or_assign(key, it->second);
    else
      merged->erase(key);
  }
  const auto bytes = writeBinaryPropertyList(*merged);
  if (!bytes) return failure(bytes.error());

  if (auto written = writeDataToFile(Data(bytes->data(), bytes->size()), file.string(), true, 0600); !written) {
    logError(fmt::format("cannot save {}: {}", file.string(), written.error()->localizedDescription()));
    return failure(written.error());
  }
  // Runs after the file is written, so a failed save leaves changed as it was and the next
  // successful one writes those keys as well. Taking over the merged values also brings in what
  // other processes set or removed.
  domain.values = std::move(*merged);
  domain.changed.clear();
  return {};
}

std::string localeName() {
  // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

// "de_DE.UTF-8@euro" → {"de", "DE"}; the C and POSIX locales are English.
std::pair<std::string, std::string> languageAndRegion(std::string name) {
  // Cutting the encoding first lets "C.UTF-8" match "C" below. Without '.' or '@' the whole name
  // is kept.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {"en", "US"};
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return {name, ""};
  return {name.substr(0, underscore), name.substr(underscore + 1)};
}

// Built once, on the first call, so later changes to the environment have no effect; after that
// the values are only read and need no lock. The languages come from LANGUAGE, the locale from
// localeName alone: LANGUAGE=de_AT:en with LANG=fr_FR.UTF-8 gives the languages "de-AT" and "en"
// and the locale "fr_FR".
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
    // With no variable set the list is empty and the loop above does not run, so the language list
    // gets its default here.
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

// domainsMutex is held while the file is loaded, so two threads opening one domain at once get the
// same Domain and read the file once. Domains are matched by the path as it is spelled, not by the
// file it leads to, so two spellings such as "a/x.plist" and "a/./x.plist" get separate Domains.
objc::Ref<UserDefaults> UserDefaults::make(const std::string& domain, const std::filesystem::path& folder) {
  const auto file = folder / (domain + ".plist");
  std::lock_guard lock(domainsMutex);
  auto& slot = domains()[file];
  auto shared = slot.lock();
  if (!shared) {
    shared = std::make_shared<Domain>();
    shared->file = file;
    if (auto values = load(file)) {
      shared->values = std::move(*values);
    } else {
      shared->unreadable = values.error();
      logError(fmt::format("cannot read {} ({}); running on defaults in memory, the file is left as it is",
                           file.string(), values.error()->localizedDescription()));
    }
    slot = shared;
  }
  return std::make_shared<UserDefaults>(shared);
}

const objc::Ref<UserDefaults>& UserDefaults::standardUserDefaults() {
  // The static reference keeps this Domain alive until the program ends, so the file is not loaded
  // again by later calls to make for the same path. The environment is consulted on the first
  // call.
  static const objc::Ref<UserDefaults> standard = make(standardDomainName(), configurationFolder());
  return standard;
}

objc::Value UserDefaults::objectForKey(const std::string& key) const {
  {
    // The value is copied out while the lock is held, since a setter in another thread may replace
    // it right after. The lock is dropped before the fallback, which does not need it.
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
  // Text other than "YES" and "yes" counts by its leading number: "1" and "12abc" are true, "0",
  // "Yes" and "true" are false.
  if (const auto* text = value.string()) return *text == "YES" || *text == "yes" || std::atoi(text->c_str()) != 0;
  return value.isNumber() && value.boolValue();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
  const auto value = objectForKey(key);
  // Reads the leading digits: "12abc" gives 12 and "abc" gives 0. Text beyond the 64-bit range
  // gives the nearest limit.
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
  // Held until save returns, so the memory change and its write are one step for other threads;
  // readers of this domain wait as long as the disk or another process's file lock takes.
  std::lock_guard lock(domain_->mutex);
  if (value.isNil())
    domain_->values.erase(key);
  else
    domain_->values.insert_or_assign(key, value);
  // Recorded for a removal too, even of a key unknown here, since another process may have written
  // it to the file and save must then erase it.
  domain_->changed.insert(key);
  return save(*domain_);
}

// These setters drop the Result, so a caller that has to know whether the value was saved must use
// setObject.
void UserDefaults::setBool(bool value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::setInteger(std::int64_t value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::setDouble(double value, const std::string& key) { (void)setObject(value, key); }
void UserDefaults::removeObjectForKey(const std::string& key) { (void)setObject(objc::Value(), key); }

objc::Dictionary UserDefaults::dictionaryRepresentation() const {
  // Starts from the global values and lets the domain's own overwrite them, the same precedence as
  // in objectForKey.
  objc::Dictionary all = globalValues();
  std::lock_guard lock(domain_->mutex);
  for (const auto& [key, value] : domain_->values) all.insert_or_assign(key, value);
  return all;
}

}  // namespace ns
