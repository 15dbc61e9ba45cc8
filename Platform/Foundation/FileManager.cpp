/*
 * Carries out file operations on Linux behind a Cocoa-style file manager: POSIX calls and
 * std::filesystem do the disk work, while GIO supplies trashing, display names and the tests for
 * system mounts. Methods that change the disk pass their paths through checked() first, then turn
 * errno values, error codes or GIO errors into platform errors that carry a path. Simple queries
 * such as fileExists answer false or nothing instead. Standard folders come from folder(), which
 * reads the environment anew, so the URL methods and searchPathForDirectoriesInDomains agree.
 * FileManager declares no fields of its own; the state lives on disk and in the environment.
 */
#include "Platform/Foundation/FileManager.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <linux/magic.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// An unset, empty or relative value counts as absent, so callers can chain value_or with their
// default. An empty value is caught by the same test, as its first character is the terminator and
// not a slash.
std::optional<std::string> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// A std::string can hold a NUL, but c_str() hands the kernel only the text before it. Without this
// test "a\0b" would act on "a".
bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// T cannot be deduced from the arguments, so callers name the result type they return.
template <class T>
Result<T> posixFailure(int error, const std::string& path) {
  return failure(fileWriteError(error, path));
}

// The precondition shared by the methods that change the disk. An empty path gets ENOENT, as the
// kernel itself would answer; a NUL gets EINVAL, because no system call could see the whole path.
Result<void> checked(const std::string& path) {
  if (path.empty() || holdsNul(path)) return posixFailure<void>(path.empty() ? ENOENT : EINVAL, path);
  return {};
}

std::string home() { return homeDirectory(); }

// XDG_<NAME>_DIR of user-dirs.dirs, read on each call.
std::optional<std::string> userDirectory(const std::string& name) {
  const std::string config = absoluteVariable("XDG_CONFIG_HOME").value_or(home() + "/.config");
  std::ifstream file(config + "/user-dirs.dirs");
  // A missing or unreadable file is no error: the caller falls back to a fixed name below the home
  // folder.
  if (!file) return std::nullopt;
  const std::string contents{std::istreambuf_iterator<char>(file), {}};
  return userDirectoryEntry(contents, name, home());
}

// Maps one folder kind in one domain to a path, without testing that it exists. The domain is
// compared for equality, so a mask with two bits set matches nothing; folders() splits masks
// before calling. NetworkDomainMask has no folder of any kind here.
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
      // The remaining kinds, applications among them, have no folder in the user domain.
      default:
        return std::nullopt;
    }
  }
  // Takes the first absolute entry of XDG_DATA_DIRS and ignores relative or empty ones. With
  // "share:/opt/share/:/usr/share" the entry is "/opt/share/", which ends up as
  // "/opt/share/applications". When the variable is unset or holds no absolute entry, the preset
  // folder stands.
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
    // The trimming above keeps a lone "/", so the root needs its own case; otherwise the result
    // would be "//applications".
    return first == "/" ? "/applications" : first + "/applications";
  }
  if (domain == SystemDomainMask && directory == applicationSupport) return "/usr/local/share";
  return std::nullopt;
}

// The fixed list, not the mask, sets the order of the result, which puts the user's folder first.
// Bits outside the four domains are ignored, and a domain without such a folder adds nothing.
std::vector<std::string> folders(SearchPathDirectory directory, std::uint64_t domains) {
  std::vector<std::string> paths;
  for (const std::uint64_t domain : {UserDomainMask, LocalDomainMask, NetworkDomainMask, SystemDomainMask})
    if (domains & domain)
      if (auto path = folder(directory, domain)) paths.push_back(std::move(*path));
  return paths;
}

// Gives back the one reference a GRef owns. unique_ptr does not call its deleter for a null
// pointer, so a GIO call that returned nothing can be stored in a GRef as well.
struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectDeleter>;

// Error codes have meaning only within their domain, so an error from a domain other than
// G_IO_ERROR is not compared by number and becomes EIO, like the codes without a case below.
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
  // Works on a copy of the info, so the entries of the base error are kept and only the
  // description is replaced.
  objc::Dictionary info = base->userInfo();
  info[LocalizedDescriptionKey] = std::string(error->message);
  // The error belongs to this function and is freed here, after the code and message have been
  // read. Callers must not touch it again.
  g_error_free(error);
  return Error::make(base->domain(), base->code(), std::move(info));
}

// The entry's strings point into the local buffer, so the name is copied out before returning. A
// lookup that finds nobody still returns 0 and leaves found null, hence both tests. An entry too
// long for the buffer fails the call and counts as unknown.
std::optional<std::string> userName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  return std::string(found->pw_name);
}

std::optional<std::string> groupName(gid_t gid) {
  struct group entry {};
  struct group* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  return std::string(found->gr_name);
}

// The reverse of userName, used when attributes name an owner. The NUL test comes before the
// lookup, since c_str() would otherwise cut the name short and could match another account.
std::optional<uid_t> userID(const std::string& name) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (name.empty() || holdsNul(name) || ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  return found->pw_uid;
}

// Works as userID does, on the group database.
std::optional<gid_t> groupID(const std::string& name) {
  struct group entry {};
  struct group* found = nullptr;
  std::vector<char> buffer(16384);
  if (name.empty() || holdsNul(name) || ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  return found->gr_gid;
}

// The item's extended attributes of the "user." namespace, named without the prefix; a final link
// is not followed. Attributes that vanish or cannot be read while listing are left out.
objc::Dictionary userExtendedAttributes(const std::string& path) {
  objc::Dictionary attributes;
  // The first call, with no buffer, only asks for the size of the name list. Zero means no
  // attributes and a negative value means an error, such as a file system without support; both
  // give an empty dictionary.
  const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return attributes;
  std::vector<char> names(static_cast<std::size_t>(size));
  // The list may have changed since its size was asked, so from here on only the length this
  // second call returns is used.
  const ssize_t listed = ::llistxattr(path.c_str(), names.data(), names.size());
  if (listed <= 0) return attributes;
  constexpr std::string_view prefix = "user.";
  // The names lie one after another, each ended by a NUL. For "user.a\0security.b\0" the first
  // name has 6 characters, so the next starts at 7; that one lacks the prefix and is skipped.
  for (std::size_t start = 0; start < static_cast<std::size_t>(listed);) {
    const std::string name(names.data() + start);
    start += name.size() + 1;
    if (!name.starts_with(prefix)) continue;
    const ssize_t length = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (length < 0) continue;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    const ssize_t read = ::lgetxattr(path.c_str(), name.c_str(), bytes.data(), bytes.size());
    if (read < 0) continue;
    // The value may have shrunk between the two calls; cutting the buffer to what was read keeps
    // stray zero bytes out of the result.
    bytes.resize(static_cast<std::size_t>(read));
    attributes[name.substr(prefix.size())] = Data(std::move(bytes));
  }
  return attributes;
}

// The mode must come from a call that does not follow links, or the symbolic link case can never
// match. A FIFO has no constant of its own and is reported as unknown.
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
  // lstat looks at the link itself, so a link whose target is missing can still be copied.
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) return posixFailure<void>(errno, source);
  struct stat taken {};
  // Must come before the copy: the cleanup after a failure removes the destination whole, so an
  // item that was already there may not get that far. With lstat even a dangling link counts as
  // taken.
  if (::lstat(destination.c_str(), &taken) == 0) return posixFailure<void>(EEXIST, destination);
  // Sockets, FIFOs and devices are refused before anything is created.
  if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
    return posixFailure<void>(ENOTSUP, source);
  std::error_code error;
  std::filesystem::copy(source, destination,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
  if (error) {
    // The cleanup gets its own error code, so that the copy's error is still there to be reported.
    std::error_code ignored;
    std::filesystem::remove_all(destination, ignored);
    return posixFailure<void>(error.value(), destination);
  }
  return {};
}

// Undoes the kernel's escapes of a backslash and three octal digits. "My\040Disk" becomes "My
// Disk": the digits 0, 4 and 0 give 0 + 32 + 0 = 32, a space. A backslash without three octal
// digits after it is copied as it stands.
std::string unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The length test comes first, so the three digits are never read past the end of the field.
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

// Binds Objective-C selectors to the C++ methods. The directory arrives as a plain integer and is
// cast without a check; a number without an enumerator finds no folder, so the answer is an empty
// list.
OBJC_CLASS(FileManager, "NSFileManager",
           .instanceMethods = {
               {"fileExistsAtPath:", [](const FileManager& self, const std::string& path) { return self.fileExists(path); }},
               {"URLsForDirectory:inDomains:",
                [](const FileManager& self, std::uint64_t directory, std::uint64_t domains) {
                  return self.urls(static_cast<SearchPathDirectory>(directory), domains);
                }},
           },
           .classMethods = {{"defaultManager", &FileManager::defaultManager}});

// Parses the text line by line without running it as shell code. With home "/home/u", the line
// XDG_DESKTOP_DIR="$HOME/Desk/" yields "/home/u/Desk". Lines that do not fit are passed over, and
// a later match replaces an earlier one, as a later shell assignment would.
std::optional<std::string> userDirectoryEntry(std::string_view contents, std::string_view key, std::string_view home) {
  const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
  std::optional<std::string> found;
  std::istringstream lines{std::string(contents)};
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find_first_not_of(" \t");
    // The key must be the first text on the line after blanks, which also rules out lines
    // commented out with "#".
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    const std::string_view value = std::string_view(line).substr(start + prefix.size());
    if (value.size() < 2 || value.front() != '"') continue;
    const auto close = value.find('"', 1);
    if (close == std::string_view::npos) continue;
    const std::string_view path = value.substr(1, close - 1);
    std::string entry;
    // Requiring the slash keeps a name such as "$HOMEWORK" from being read as the home folder. The
    // 5 below is the length of "$HOME", so the slash stays in the remainder.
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

// Splitting at white space works because the kernel escapes blanks inside fields; unescaped()
// therefore runs only after the split. A line that is too short or lacks the separator is dropped
// and the rest are still read.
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
    // The number of optional fields varies, so type and source cannot be found by position. In "36
    // 35 8:1 / /data rw shared:1 - ext4 /dev/sdb1 rw" the loop passes "rw" and "shared:1", stops
    // at "-", and the next two fields are "ext4" and "/dev/sdb1".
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

// Does not fail: without a usable HOME or a password entry the answer is "/". The directory is
// copied into the returned string while the buffer it points into is still alive.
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
  // Callers may append a file name directly: "/var/tmp" is returned as "/var/tmp/".
  if (!path.ends_with('/')) path += '/';
  return path;
}

std::vector<std::string> searchPathForDirectoriesInDomains(SearchPathDirectory directory, std::uint64_t domains,
                                                           bool expandTilde) {
  auto paths = folders(directory, domains);
  if (expandTilde) return paths;
  std::string homeFolder = home();
  while (homeFolder.size() > 1 && homeFolder.ends_with('/')) homeFolder.pop_back();
  // With the root as home folder no path is shortened.
  if (homeFolder == "/") return paths;
  for (auto& path : paths) {
    if (path == homeFolder)
      path = "~";
    else if (path.starts_with(homeFolder + "/"))
      path = "~" + path.substr(homeFolder.size());
  }
  return paths;
}

// The instance is made on the first call, and the language guarantees one initialization even when
// threads race. The returned reference stays valid until static objects are destroyed at exit.
const objc::Ref<FileManager>& FileManager::defaultManager() {
  static const objc::Ref<FileManager> instance = std::make_shared<FileManager>();
  return instance;
}

bool FileManager::fileExists(const std::string& path) const {
  bool isDirectory = false;
  return fileExists(path, isDirectory);
}

bool FileManager::fileExists(const std::string& path, bool& isDirectory) const {
  // Set before any early return, so the caller never reads a stale value when the answer is false.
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

// Takes exactly one domain: a mask of several bits finds no folder and fails with ENOENT. With
// create set, an existing folder is no error, because createDirectory accepts one when parents are
// allowed.
Result<objc::Ref<URL>> FileManager::url(SearchPathDirectory directory, std::uint64_t domain, bool create) const {
  const auto path = folder(directory, domain);
  if (!path) return failure(fileWriteError(ENOENT, ""));
  if (create) {
    if (auto made = createDirectory(*path, true); !made) return failure(made.error());
  }
  return URL::fileURLWithPath(*path);
}

// The two modes differ for a folder that already exists: the plain mkdir fails with EEXIST, while
// the form with parents succeeds. The mode 0777 is narrowed by the process's umask.
Result<void> FileManager::createDirectory(const std::string& path, bool withIntermediateDirectories) const {
  if (auto valid = checked(path); !valid) return valid;
  if (!withIntermediateDirectories) {
    if (::mkdir(path.c_str(), 0777) != 0) return posixFailure<void>(errno, path);
    return {};
  }
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // Success is reported only if the path really is a folder in the end, not some other item that
  // holds the name.
  if (!error && !std::filesystem::is_directory(path, error)) return posixFailure<void>(EEXIST, path);
  return fromErrorCode(error, path);
}

Result<void> FileManager::removeItem(const std::string& path) const {
  if (auto valid = checked(path); !valid) return valid;
  struct stat status {};
  // remove_all treats a missing path as success with nothing removed, so this test is what makes
  // removing a missing item fail. lstat lets a dangling link count as present and thus be removed.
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
  // GIO allocates the error only on failure; gioFailure then takes it over and frees it.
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
  // RENAME_NOREPLACE makes the test for an existing destination and the rename one step in the
  // kernel, so no other process can slip an item in between.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return {};
  int error = errno;
  // EINVAL can also mean a move that is invalid in itself, such as a folder into its own
  // subfolder. The plain rename then fails with the same error, which is passed on.
  if (error == EINVAL) {
    // A file system without the no-replace flag: test, then rename.
    struct stat taken {};
    if (::lstat(destination.c_str(), &taken) == 0) return posixFailure<void>(EEXIST, destination);
    if (::rename(source.c_str(), destination.c_str()) == 0) return {};
    error = errno;
  }
  // Only EXDEV, a destination on another file system, leads to copying; other errors are reported
  // against the source.
  if (error != EXDEV) return posixFailure<void>(error, source);
  if (auto copied = copyTree(source, destination); !copied) return copied;
  // When removing the source fails, the finished copy stays in place and the error names the
  // source, so the caller may find items at both paths.
  std::error_code removal;
  std::filesystem::remove_all(source, removal);
  return fromErrorCode(removal, source);
}

Result<void> FileManager::createSymbolicLink(const std::string& path, const std::string& destination) const {
  if (auto valid = checked(path); !valid) return valid;
  // The target is only text to store and need not exist, so just a NUL is refused here. A relative
  // target is later resolved from the link's own folder, not from the current directory.
  if (holdsNul(destination)) return posixFailure<void>(EINVAL, path);
  if (::symlink(destination.c_str(), path.c_str()) != 0) return posixFailure<void>(errno, path);
  return {};
}

Result<objc::Dictionary> FileManager::attributesOfItem(const std::string& path) const {
  // Does not use checked(), because a query reports the platform's read error rather than its
  // write error.
  if (path.empty() || holdsNul(path)) return failure(fileReadError(path.empty() ? ENOENT : EINVAL, path));
  struct statx status {};
  // statx is used instead of lstat because it can also deliver the birth time.
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
    return failure(fileReadError(errno, path));
  const auto date = [](const struct statx_timestamp& t) {
    return Date::fromUnixTime(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9);
  };
  objc::Dictionary attributes{
      {FileTypeKey, std::string(typeOf(status.stx_mode))},
      {FileSizeKey, static_cast<std::uint64_t>(status.stx_size)},
      {FilePosixPermissionsKey, static_cast<std::uint64_t>(status.stx_mode & 07777)},
      {FileModificationDateKey, date(status.stx_mtime)},
      {FileOwnerAccountIDKey, static_cast<std::uint64_t>(status.stx_uid)},
      {FileGroupOwnerAccountIDKey, static_cast<std::uint64_t>(status.stx_gid)},
      {FileReferenceCountKey, static_cast<std::uint64_t>(status.stx_nlink)},
      {FileSystemNumberKey, static_cast<std::uint64_t>(::makedev(status.stx_dev_major, status.stx_dev_minor))},
      {FileSystemFileNumberKey, static_cast<std::uint64_t>(status.stx_ino)},
  };
  // stx_mask tells which fields the file system filled in. Without this test a missing birth time
  // would appear as a bogus date.
  if (status.stx_mask & STATX_BTIME) attributes[FileCreationDateKey] = date(status.stx_btime);
  // An id without an account, as on files from another system, leaves the name key out; the
  // numeric id above is still there.
  if (const auto owner = userName(status.stx_uid)) attributes[FileOwnerAccountNameKey] = *owner;
  if (const auto group = groupName(status.stx_gid)) attributes[FileGroupOwnerAccountNameKey] = *group;
  attributes[FileExtendedAttributesKey] = userExtendedAttributes(path);
  return attributes;
}

Result<void> FileManager::setAttributes(const objc::Dictionary& attributes, const std::string& path) const {
  if (auto valid = checked(path); !valid) return valid;
  // Returns a pointer into the caller's dictionary, or null for an absent key, so absence can be
  // told from a value of the wrong kind.
  const auto value = [&](const char* key) -> const objc::Value* {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
  };
  // Everything is checked before anything is applied.
  if (const objc::Value* creation = value(FileCreationDateKey)) {
    // Lets a dictionary read with attributesOfItem be applied to the same item again. The dates
    // are compared with a tolerance of a microsecond because they pass through floating point. An
    // item without a known birth time refuses any creation date.
    const auto current = attributesOfItem(path);
    if (!current) return failure(current.error());
    const auto existing = current->find(FileCreationDateKey);
    const ns::Date* wanted = creation->date();
    if (!wanted || existing == current->end() || !existing->second.date() ||
        std::abs(existing->second.date()->timeIntervalSinceReferenceDate() - wanted->timeIntervalSinceReferenceDate()) > 1e-6)
      return posixFailure<void>(ENOTSUP, path);
  }
  // For lchown an id of -1 means "leave unchanged", so setting only the owner keeps the group and
  // the other way round.
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
  // A name wins over an id. A name that is not text or is unknown fails with EINVAL and does not
  // fall back to the id, whereas an id that is not a number is ignored.
  if (const objc::Value* name = value(FileOwnerAccountNameKey)) {
    const auto id = name->string() ? userID(*name->string()) : std::nullopt;
    if (!id) return posixFailure<void>(EINVAL, path);
    owner = *id;
  } else if (const objc::Value* id = value(FileOwnerAccountIDKey); id && id->isNumber()) {
    owner = static_cast<uid_t>(id->uint64Value());
  }
  if (const objc::Value* name = value(FileGroupOwnerAccountNameKey)) {
    const auto id = name->string() ? groupID(*name->string()) : std::nullopt;
    if (!id) return posixFailure<void>(EINVAL, path);
    group = *id;
  } else if (const objc::Value* id = value(FileGroupOwnerAccountIDKey); id && id->isNumber()) {
    group = static_cast<gid_t>(id->uint64Value());
  }
  const objc::Value* permissions = value(FilePosixPermissionsKey);
  // Only the twelve bits 07777 are accepted; a full st_mode, which includes the file type, is
  // refused instead of being cut down.
  if (permissions && (!permissions->isNumber() || permissions->uint64Value() > 07777)) return posixFailure<void>(EINVAL, path);
  const objc::Value* modified = value(FileModificationDateKey);
  if (modified && !modified->date()) return posixFailure<void>(EINVAL, path);
  const objc::Value* extended = value(FileExtendedAttributesKey);
  if (extended && !extended->dictionary()) return posixFailure<void>(EINVAL, path);

  // Ownership goes before permissions: Linux may clear the set-user-ID and set-group-ID bits of a
  // program when its owner changes, which would undo part of a chmod done earlier.
  if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) && ::lchown(path.c_str(), owner, group) != 0)
    return posixFailure<void>(errno, path);
  if (permissions && ::chmod(path.c_str(), static_cast<mode_t>(permissions->uint64Value())) != 0)
    return posixFailure<void>(errno, path);
  if (modified) {
    const double seconds = modified->date()->timeIntervalSince1970();
    // Rounding down instead of toward zero keeps the nanoseconds from going negative for dates
    // before 1970: -1.25 splits into -2 seconds and 750000000 nanoseconds.
    const double whole = std::floor(seconds);
    // The first entry is the access time, which UTIME_OMIT leaves as it is.
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return posixFailure<void>(errno, path);
  }
  if (extended) {
    for (const auto& [name, bytes] : *extended->dictionary()) {
      const ns::Data* data = bytes.data();
      const std::string* text = bytes.string();
      const std::string content = data ? std::string(reinterpret_cast<const char*>(data->bytes().data()), data->size())
                                       : text ? *text : std::string();
      if ((!data && !text) || holdsNul(name)) return posixFailure<void>(EINVAL, path);
      const std::string full = "user." + name;
      // Flag 0 creates the attribute or replaces its value. Attributes of the item that the
      // dictionary does not mention are kept.
      if (::lsetxattr(path.c_str(), full.c_str(), content.data(), content.size(), 0) != 0) return posixFailure<void>(errno, path);
    }
  }
  return {};
}

// The iterator leaves out "." and "..". A partial list is never returned: any error on the way
// discards the names gathered so far.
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
  // An iterator that fails becomes equal to the end, so the loop can stop because of an error;
  // only this test tells that apart from a complete listing.
  if (error) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> FileManager::subpathsOfDirectory(const std::string& path) const {
  if (path.empty() || holdsNul(path)) return std::nullopt;
  using std::filesystem::directory_options;
  std::error_code error;
  // Folder links are not followed by default, so a link pointing back up cannot make the walk
  // endless.
  std::filesystem::recursive_directory_iterator walk(path, directory_options::skip_permission_denied, error);
  if (error) return std::nullopt;
  const std::filesystem::path root(path);
  std::vector<std::string> found;
  for (const std::filesystem::recursive_directory_iterator end; walk != end;) {
    // The relative path is worked out from the text alone, without touching the disk: below "/a",
    // the item "/a/b/c" is listed as "b/c".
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
  // Only the display name is requested, so GIO need not gather other attributes. A null result
  // comes with an error that this method must free.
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

// Reads one name per line and drops blank ones. A missing file gives an empty list, which is the
// normal case of a folder that hides nothing this way.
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
  // A leading dot settles the answer without reading the list. The names "." and ".." are
  // excluded, as they refer to folders and are not hidden items.
  if (name.starts_with('.')) return name != "." && name != "..";
  const auto names = hiddenNames(item.parent_path().empty() ? "." : item.parent_path());
  return std::ranges::find(names, name) != names.end();
}

Result<void> FileManager::setHidden(const std::string& path, bool hidden) const {
  if (auto valid = checked(path); !valid) return valid;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return posixFailure<void>(errno, path);
  std::filesystem::path item = std::filesystem::path(path).lexically_normal();
  // A trailing slash leaves the last component empty: "docs/photos/" steps back to "docs/photos",
  // so both the name and its folder come out right.
  if (item.filename().empty()) item = item.parent_path();
  const std::string name = item.filename().string();
  // The root has no name, and "." or ".." is not the item's entry in its parent, so there is
  // nothing a list could hold.
  if (name.empty() || name == "." || name == "..") return posixFailure<void>(EINVAL, path);
  if (name.starts_with('.')) {
    if (hidden) return {};
    return posixFailure<void>(EPERM, path);
  }
  // A bare name has an empty parent path, which stands for the current directory.
  const std::filesystem::path folderPath = item.parent_path().empty() ? "." : item.parent_path();
  auto names = hiddenNames(folderPath);
  const bool listed = std::ranges::find(names, name) != names.end();
  // Nothing is written when the list already says what is asked, so repeating a call leaves the
  // file untouched.
  if (listed == hidden) return {};
  if (hidden)
    names.push_back(name);
  else
    std::erase(names, name);
  std::string contents;
  for (const auto& entry : names) contents += entry + "\n";
  const std::string hiddenFile = (folderPath / ".hidden").string();
  // When the last name goes, the file is deleted instead of being left empty. ENOENT is accepted
  // because a file that is already gone is the wanted outcome.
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
    // Mounts stacked on one mount point are listed once. Only accepted paths are compared, so a
    // system mount skipped below does not keep a later ordinary mount at the same point out of the
    // list.
    if (mount.mountPoint.empty() || std::ranges::find(paths, mount.mountPoint) != paths.end()) continue;
    // One match is enough to leave a mount out: by its file-system type, its source or its mount
    // point.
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
  // statfs follows links and needs an existing path, so an item that is missing or cannot be
  // reached answers false.
  if (::statfs(path.c_str(), &status) != 0) return false;
  // The type of f_type differs between architectures. Casting the constants to it makes values
  // with the top bit set compare equal even where the field is a signed 32-bit integer.
  constexpr auto cifs = static_cast<decltype(status.f_type)>(0xFF534D42);
  constexpr auto smb2 = static_cast<decltype(status.f_type)>(0xFE534D42);
  return status.f_type == cifs || status.f_type == smb2 || status.f_type == SMB_SUPER_MAGIC;
}

}  // namespace ns
