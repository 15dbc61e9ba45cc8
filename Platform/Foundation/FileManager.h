#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Standard folders, numbered as the platform numbers them.
enum class SearchPathDirectory : std::uint64_t {
  applications = 1,
  library = 5,
  documents = 9,
  desktop = 12,
  caches = 13,
  applicationSupport = 14,
  downloads = 15,
  pictures = 19,
};

// Domains of standard folders, a bit mask.
inline constexpr std::uint64_t UserDomainMask = 1;
inline constexpr std::uint64_t LocalDomainMask = 2;
inline constexpr std::uint64_t NetworkDomainMask = 4;
inline constexpr std::uint64_t SystemDomainMask = 8;

// Keys and values of item attributes.
inline constexpr const char* FileTypeKey = "NSFileType";
inline constexpr const char* FileSizeKey = "NSFileSize";
inline constexpr const char* FilePosixPermissionsKey = "NSFilePosixPermissions";
inline constexpr const char* FileModificationDateKey = "NSFileModificationDate";
inline constexpr const char* FileCreationDateKey = "NSFileCreationDate";
inline constexpr const char* FileOwnerAccountNameKey = "NSFileOwnerAccountName";
inline constexpr const char* FileGroupOwnerAccountNameKey = "NSFileGroupOwnerAccountName";
inline constexpr const char* FileOwnerAccountIDKey = "NSFileOwnerAccountID";
inline constexpr const char* FileGroupOwnerAccountIDKey = "NSFileGroupOwnerAccountID";
inline constexpr const char* FileReferenceCountKey = "NSFileReferenceCount";
inline constexpr const char* FileSystemNumberKey = "NSFileSystemNumber";
inline constexpr const char* FileSystemFileNumberKey = "NSFileSystemFileNumber";
inline constexpr const char* FileExtendedAttributesKey = "NSFileExtendedAttributes";
inline constexpr const char* FileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* FileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* FileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* FileTypeSocket = "NSFileTypeSocket";
inline constexpr const char* FileTypeCharacterSpecial = "NSFileTypeCharacterSpecial";
inline constexpr const char* FileTypeBlockSpecial = "NSFileTypeBlockSpecial";
inline constexpr const char* FileTypeUnknown = "NSFileTypeUnknown";

// The platform's file manager (NSFileManager). Paths holding a NUL byte name nothing: queries answer
// NO and operations fail, never acting on the text before the NUL. Failures are the platform's
// errors: the Cocoa file code with the POSIX error underneath.
class FileManager final : public objc::Object {
 public:
  static const objc::Ref<FileManager>& defaultManager();

  OBJC_OBJECT

  // Both follow a final symbolic link: a link to nothing, or a loop, does not exist.
  bool fileExists(const std::string& path) const;
  bool fileExists(const std::string& path, bool& isDirectory) const;

  // The folders of the kind in the domains, user domain first; see searchPathForDirectoriesInDomains.
  std::vector<objc::Ref<URL>> urls(SearchPathDirectory directory, std::uint64_t domains) const;
  // The folder of the kind in one domain, created (with its parents) when asked and missing.
  Result<objc::Ref<URL>> url(SearchPathDirectory directory, std::uint64_t domain, bool create) const;

  Result<void> createDirectory(const std::string& path, bool withIntermediateDirectories) const;
  // Removes the item itself (a link, not its target), a folder with everything in it.
  Result<void> removeItem(const std::string& path) const;
  // Moves the item to the desktop's Trash (GIO, the freedesktop Trash rules); where the volume has
  // no Trash the call fails with GIO's message and the item stays.
  Result<void> trashItem(const std::string& path) const;
  // Neither replaces an existing destination. Links are copied as links. A move across file
  // systems copies first and removes the source only once the copy is complete.
  Result<void> copyItem(const std::string& source, const std::string& destination) const;
  Result<void> moveItem(const std::string& source, const std::string& destination) const;
  // The link's target is stored unchanged.
  Result<void> createSymbolicLink(const std::string& path, const std::string& destination) const;
  // The attributes of the item itself, a final link not followed: type, size, permissions, dates
  // (creation from the birth time, left out where the file system keeps none), owner and group
  // names and ids, link count, device, inode, and the extended attributes of the "user."
  // namespace under their names without that prefix.
  Result<objc::Dictionary> attributesOfItem(const std::string& path) const;
  // Applies the keys it knows: modification date, owner and group (names, else ids), permissions
  // and extended attributes. Linux cannot set a creation date: the item's own is no change, any
  // other fails with the platform's "not supported" error before anything is applied.
  Result<void> setAttributes(const objc::Dictionary& attributes, const std::string& path) const;

  // The names of the folder's immediate entries, hidden ones included, in the system's order;
  // nothing when the folder cannot be read.
  std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path) const;
  // Every item below the folder, at any depth, as paths relative to it, in pre-order. Links are
  // listed, never followed; unreadable subfolders are skipped. Nothing when the folder cannot be read.
  std::optional<std::vector<std::string>> subpathsOfDirectory(const std::string& path) const;
  // The name the desktop shows for the item (GIO's display name); nothing when it cannot be read.
  std::optional<std::string> displayName(const std::string& path) const;

  // GIO's rule: a name starting with "." or listed in the folder's ".hidden" file.
  bool isHidden(const std::string& path) const;
  // Adds or removes the name in the folder's ".hidden" file, written atomically. A name starting
  // with "." cannot be un-hidden without a rename, so that fails.
  Result<void> setHidden(const std::string& path, bool hidden) const;

  // The mount points in the system's order, each once; with the flag, GIO's system-internal
  // mounts are left out.
  std::vector<std::string> mountedVolumePaths(bool skipHiddenVolumes) const;
  // Whether the item lies on a CIFS or SMB2 file system.
  bool isOnSMBShare(const std::string& path) const;
};

// The value of XDG_<key>_DIR in the text of a user-dirs.dirs file: the last quoted "$HOME/…" (the
// home folder's path put in) or absolute path, without trailing slashes; nothing otherwise.
std::optional<std::string> userDirectoryEntry(std::string_view contents, std::string_view key, std::string_view home);

// One line of /proc/self/mountinfo: the mount point, the file-system type and the source, with the
// kernel's octal escapes undone.
struct MountEntry {
  std::string mountPoint;
  std::string type;
  std::string source;
};
std::vector<MountEntry> parseMountInfo(std::string_view contents);

// The user's home folder: $HOME when absolute, else the password database's entry.
std::string homeDirectory();
// The process's temporary folder (NSTemporaryDirectory): $TMPDIR when absolute, else the C
// library's; always ending in "/".
std::string temporaryDirectory();
// The paths of the folder kind in the domains (user, local, network, system in that order), read
// from the environment on each call. Without expandTilde a path inside the home folder starts with "~".
std::vector<std::string> searchPathForDirectoriesInDomains(SearchPathDirectory directory, std::uint64_t domains,
                                                           bool expandTilde);

}  // namespace ns
