#include "Platform/Foundation/FileManager.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <linux/magic.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Platform/Base/Date.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

template <class T>
Result<T> posixFailure(int error, const std::string& path) {
  return failure(fileWriteError(error, path));
}

Result<void> checked(const std::string& path) {
  if (path.empty() || holdsNul(path)) return posixFailure<void>(path.empty() ? ENOENT : EINVAL, path);
  return {};
}

std::string home() { return homeDirectory(); }

// XDG_<NAME>_DIR of user-dirs.dirs, read on each call.
std::optional<std::string> userDirectory(const std::string& name) {
  const std::string config = absoluteVariable("XDG_CONFIG_HOME").value_or(home() + "/.config");
  std::ifstream file(config + "/user-dirs.dirs");
  if (!file) return std::nullopt;
  const std::string contents{std::istreambuf_iterator<char>(file), {}};
  return userDirectoryEntry(contents, name, home());
}

std::optional<std::string> folder(SearchPathDirectory directory, std::uint64_t domain) {
  using enum SearchPathDirectory;
  if (domain == UserDomainMask) {
    switch (directory) {
      case documents:
        return userDirectory("DOCUMENTS").value_or(home() + "/Documents");
      case desktop:
        return userDirectory("DESKTOP").value_or(home() + "/Desktop");
      case downloads:
        return userDirectory("DOWNLOAD").value_or(home() + "/Downloads");
      case pictures:
        return userDirectory("PICTURES").value_or(home() + "/Pictures");
      case library:
        return absoluteVariable("XDG_STATE_HOME").value_or(home() + "/.local/state");
      case applicationSupport:
        return absoluteVariable("XDG_DATA_HOME").value_or(home() + "/.local/share");
      case caches:
        return absoluteVariable("XDG_CACHE_HOME").value_or(home() + "/.cache");
      default:
        return std::nullopt;
    }
  }
  if (domain == LocalDomainMask && directory == applications) {
    std::string first = "/usr/local/share";
    if (const char* dirs = std::getenv("XDG_DATA_DIRS")) {
      std::stringstream entries(dirs);
      for (std::string entry; std::getline(entries, entry, ':');)
        if (entry.starts_with('/')) {
          first = entry;
          break;
        }
    }
    while (first.size() > 1 && first.ends_with('/')) first.pop_back();
    return first == "/" ? "/applications" : first + "/applications";
  }
  if (domain == SystemDomainMask && directory == applicationSupport) return "/usr/local/share";
  return std::nullopt;
}

std::vector<std::string> folders(SearchPathDirectory directory, std::uint64_t domains) {
  std::vector<std::string> paths;
  for (const std::uint64_t domain : {UserDomainMask, LocalDomainMask, NetworkDomainMask, SystemDomainMask})
    if (domains & domain)
      if (auto path = folder(directory, domain)) paths.push_back(std::move(*path));
  return paths;
}

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectDeleter>;

int posixErrorOfGIO(const GError* error) {
  if (error->domain != G_IO_ERROR) return EIO;
  switch (error->code) {
    case G_IO_ERROR_NOT_FOUND:
      return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED:
      return EACCES;
    case G_IO_ERROR_READ_ONLY:
      return EROFS;
    case G_IO_ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case G_IO_ERROR_NO_SPACE:
      return ENOSPC;
    default:
      return EIO;
  }
}

// The platform's error for the path, with GIO's message as its description.
ErrorRef gioFailure(GError* error, const std::string& path) {
  const ErrorRef base = fileWriteError(posixErrorOfGIO(error), path);
  objc::Dictionary info = base->userInfo();
  info[LocalizedDescriptionKey] = std::string(error->message);
  g_error_free(error);
  return Error::make(base->domain(), base->code(), std::move(info));
}

const char* typeOf(mode_t mode) {
  if (S_ISDIR(mode)) return FileTypeDirectory;
  if (S_ISREG(mode)) return FileTypeRegular;
  if (S_ISLNK(mode)) return FileTypeSymbolicLink;
  if (S_ISSOCK(mode)) return FileTypeSocket;
  if (S_ISCHR(mode)) return FileTypeCharacterSpecial;
  if (S_ISBLK(mode)) return FileTypeBlockSpecial;
  return FileTypeUnknown;
}

Result<void> fromErrorCode(const std::error_code& error, const std::string& path) {
  if (!error) return {};
  return posixFailure<void>(error.value(), path);
}

// Copies the item without replacing anything; what was made is taken away again on failure.
Result<void> copyTree(const std::string& source, const std::string& destination) {
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) return posixFailure<void>(errno, source);
  struct stat taken {};
  if (::lstat(destination.c_str(), &taken) == 0) return posixFailure<void>(EEXIST, destination);
  if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
    return posixFailure<void>(ENOTSUP, source);
  std::error_code error;
  std::filesystem::copy(source, destination,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove_all(destination, ignored);
    return posixFailure<void>(error.value(), destination);
  }
  return {};
}

std::string unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                   [](char c) { return c >= '0' && c <= '7'; });
    if (octal) {
      text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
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

std::optional<std::string> userDirectoryEntry(std::string_view contents, std::string_view key, std::string_view home) {
  const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
  std::optional<std::string> found;
  std::istringstream lines{std::string(contents)};
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    const std::string_view value = std::string_view(line).substr(start + prefix.size());
    if (value.size() < 2 || value.front() != '"') continue;
    const auto close = value.find('"', 1);
    if (close == std::string_view::npos) continue;
    const std::string_view path = value.substr(1, close - 1);
    std::string entry;
    if (path == "$HOME" || path.starts_with("$HOME/"))
      entry = std::string(home) + std::string(path.substr(5));
    else if (path.starts_with('/'))
      entry = std::string(path);
    else
      continue;
    while (entry.size() > 1 && entry.ends_with('/')) entry.pop_back();
    if (entry.empty() || entry.find('\0') != std::string::npos) continue;
    found = std::move(entry);
  }
  return found;
}

std::vector<MountEntry> parseMountInfo(std::string_view contents) {
  std::vector<MountEntry> entries;
  std::istringstream lines{std::string(contents)};
  for (std::string line; std::getline(lines, line);) {
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    std::string field;
    bool separated = false;
    while (fields >> field)
      if (field == "-") {
        separated = true;
        break;
      }
    std::string type, source;
    if (!separated || !(fields >> type >> source)) continue;
    entries.push_back({unescaped(mountPoint), unescaped(type), unescaped(source)});
  }
  return entries;
}

std::string homeDirectory() {
  if (auto value = absoluteVariable("HOME")) return *value;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

std::string temporaryDirectory() {
  std::string path = absoluteVariable("TMPDIR").value_or(P_tmpdir);
  if (!path.ends_with('/')) path += '/';
  return path;
}

std::vector<std::string> searchPathForDirectoriesInDomains(SearchPathDirectory directory, std::uint64_t domains,
                                                           bool expandTilde) {
  auto paths = folders(directory, domains);
  if (expandTilde) return paths;
  std::string homeFolder = home();
  while (homeFolder.size() > 1 && homeFolder.ends_with('/')) homeFolder.pop_back();
  if (homeFolder == "/") return paths;
  for (auto& path : paths) {
    if (path == homeFolder)
      path = "~";
    else if (path.starts_with(homeFolder + "/"))
      path = "~" + path.substr(homeFolder.size());
  }
  return paths;
}

const objc::Ref<FileManager>& FileManager::defaultManager() {
  static const objc::Ref<FileManager> instance = std::make_shared<FileManager>();
  return instance;
}

bool FileManager::fileExists(const std::string& path) const {
  bool isDirectory = false;
  return fileExists(path, isDirectory);
}

bool FileManager::fileExists(const std::string& path, bool& isDirectory) const {
  isDirectory = false;
  if (path.empty() || holdsNul(path)) return false;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  isDirectory = S_ISDIR(status.st_mode);
  return true;
}

std::vector<objc::Ref<URL>> FileManager::urls(SearchPathDirectory directory, std::uint64_t domains) const {
  std::vector<objc::Ref<URL>> result;
  for (const auto& path : folders(directory, domains)) result.push_back(URL::fileURLWithPath(path));
  return result;
}

Result<objc::Ref<URL>> FileManager::url(SearchPathDirectory directory, std::uint64_t domain, bool create) const {
  const auto path = folder(directory, domain);
  if (!path) return failure(fileWriteError(ENOENT, ""));
  if (create) {
    if (auto made = createDirectory(*path, true); !made) return failure(made.error());
  }
  return URL::fileURLWithPath(*path);
}

Result<void> FileManager::createDirectory(const std::string& path, bool withIntermediateDirectories) const {
  if (auto valid = checked(path); !valid) return valid;
  if (!withIntermediateDirectories) {
    if (::mkdir(path.c_str(), 0777) != 0) return posixFailure<void>(errno, path);
    return {};
  }
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error && !std::filesystem::is_directory(path, error)) return posixFailure<void>(EEXIST, path);
  return fromErrorCode(error, path);
}

Result<void> FileManager::removeItem(const std::string& path) const {
  if (auto valid = checked(path); !valid) return valid;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return posixFailure<void>(errno, path);
  std::error_code error;
  std::filesystem::remove_all(path, error);
  return fromErrorCode(error, path);
}

Result<void> FileManager::trashItem(const std::string& path) const {
  if (auto valid = checked(path); !valid) return valid;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return posixFailure<void>(errno, path);
  const GRef<GFile> file(g_file_new_for_path(path.c_str()));
  GError* error = nullptr;
  if (!g_file_trash(file.get(), nullptr, &error)) return failure(gioFailure(error, path));
  return {};
}

Result<void> FileManager::copyItem(const std::string& source, const std::string& destination) const {
  if (auto valid = checked(source); !valid) return valid;
  if (auto valid = checked(destination); !valid) return valid;
  return copyTree(source, destination);
}

Result<void> FileManager::moveItem(const std::string& source, const std::string& destination) const {
  if (auto valid = checked(source); !valid) return valid;
  if (auto valid = checked(destination); !valid) return valid;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return {};
  int error = errno;
  if (error == EINVAL) {
    // A file system without the no-replace flag: test, then rename.
    struct stat taken {};
    if (::lstat(destination.c_str(), &taken) == 0) return posixFailure<void>(EEXIST, destination);
    if (::rename(source.c_str(), destination.c_str()) == 0) return {};
    error = errno;
  }
  if (error != EXDEV) return posixFailure<void>(error, source);
  if (auto copied = copyTree(source, destination); !copied) return copied;
  std::error_code removal;
  std::filesystem::remove_all(source, removal);
  return fromErrorCode(removal, source);
}

Result<void> FileManager::createSymbolicLink(const std::string& path, const std::string& destination) const {
  if (auto valid = checked(path); !valid) return valid;
  if (holdsNul(destination)) return posixFailure<void>(EINVAL, path);
  if (::symlink(destination.c_str(), path.c_str()) != 0) return posixFailure<void>(errno, path);
  return {};
}

Result<objc::Dictionary> FileManager::attributesOfItem(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return failure(fileReadError(path.empty() ? ENOENT : EINVAL, path));
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return failure(fileReadError(errno, path));
  const double modified = static_cast<double>(status.st_mtim.tv_sec) + status.st_mtim.tv_nsec / 1e9;
  return objc::Dictionary{
      {FileTypeKey, std::string(typeOf(status.st_mode))},
      {FileSizeKey, static_cast<std::uint64_t>(status.st_size)},
      {FilePosixPermissionsKey, static_cast<std::uint64_t>(status.st_mode & 07777)},
      {FileModificationDateKey, Date::fromUnixTime(modified)},
  };
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectory(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return std::nullopt;
  std::error_code error;
  std::filesystem::directory_iterator entries(path, error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return std::nullopt;
    names.push_back(entries->path().filename().string());
  }
  if (error) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsOfDirectory(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return std::nullopt;
  using std::filesystem::directory_options;
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(path, directory_options::skip_permission_denied, error);
  if (error) return std::nullopt;
  const std::filesystem::path root(path);
  std::vector<std::string> found;
  for (const std::filesystem::recursive_directory_iterator end; walk != end;) {
    found.push_back(walk->path().lexically_relative(root).string());
    walk.increment(error);
    // An entry that vanished or a folder that cannot be read ends that part of the walk only.
    if (error) {
      error.clear();
      if (walk == end) break;
      walk.disable_recursion_pending();
    }
  }
  return found;
}

std::optional<std::string> FileManager::displayName(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return std::nullopt;
  const GRef<GFile> file(g_file_new_for_path(path.c_str()));
  GError* error = nullptr;
  const GRef<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                                               G_FILE_QUERY_INFO_NONE, nullptr, &error));
  if (!info) {
    g_error_free(error);
    return std::nullopt;
  }
  const char* name = g_file_info_get_display_name(info.get());
  if (!name) return std::nullopt;
  return std::string(name);
}

namespace {

std::vector<std::string> hiddenNames(const std::filesystem::path& folderPath) {
  std::vector<std::string> names;
  std::ifstream file(folderPath / ".hidden");
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

}  // namespace

bool FileManager::isHidden(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return false;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  const std::filesystem::path item = std::filesystem::path(path).lexically_normal();
  std::string name = item.filename().string();
  if (name.empty()) name = item.parent_path().filename().string();
  if (name.starts_with('.')) return name != "." && name != "..";
  const auto names = hiddenNames(item.parent_path().empty() ? "." : item.parent_path());
  return std::ranges::find(names, name) != names.end();
}

Result<void> FileManager::setHidden(const std::string& path, bool hidden) const {
  if (auto valid = checked(path); !valid) return valid;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return posixFailure<void>(errno, path);
  std::filesystem::path item = std::filesystem::path(path).lexically_normal();
  if (item.filename().empty()) item = item.parent_path();
  const std::string name = item.filename().string();
  if (name.empty() || name == "." || name == "..") return posixFailure<void>(EINVAL, path);
  if (name.starts_with('.')) {
    if (hidden) return {};
    return posixFailure<void>(EPERM, path);
  }
  const std::filesystem::path folderPath = item.parent_path().empty() ? "." : item.parent_path();
  auto names = hiddenNames(folderPath);
  const bool listed = std::ranges::find(names, name) != names.end();
  if (listed == hidden) return {};
  if (hidden)
    names.push_back(name);
  else
    std::erase(names, name);
  std::string contents;
  for (const auto& entry : names) contents += entry + "\n";
  const std::string hiddenFile = (folderPath / ".hidden").string();
  if (names.empty()) {
    if (::unlink(hiddenFile.c_str()) != 0 && errno != ENOENT) return posixFailure<void>(errno, hiddenFile);
    return {};
  }
  return writeDataToFile(Data::fromString(contents), hiddenFile, true);
}

std::vector<std::string> FileManager::mountedVolumePaths(bool skipHiddenVolumes) const {
  std::ifstream mounts("/proc/self/mountinfo");
  const std::string contents{std::istreambuf_iterator<char>(mounts), {}};
  std::vector<std::string> paths;
  for (const auto& mount : parseMountInfo(contents)) {
    if (mount.mountPoint.empty() || std::ranges::find(paths, mount.mountPoint) != paths.end()) continue;
    if (skipHiddenVolumes &&
        (g_unix_is_system_fs_type(mount.type.c_str()) || g_unix_is_system_device_path(mount.source.c_str()) ||
         g_unix_is_mount_path_system_internal(mount.mountPoint.c_str())))
      continue;
    paths.push_back(mount.mountPoint);
  }
  return paths;
}

bool FileManager::isOnSMBShare(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return false;
  struct statfs status {};
  if (::statfs(path.c_str(), &status) != 0) return false;
  constexpr auto cifs = static_cast<decltype(status.f_type)>(0xFF534D42);
  constexpr auto smb2 = static_cast<decltype(status.f_type)>(0xFE534D42);
  return status.f_type == cifs || status.f_type == smb2 || status.f_type == SMB_SUPER_MAGIC;
}

}  // namespace ns
