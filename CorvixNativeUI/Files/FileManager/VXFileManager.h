#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Files/FileManager/VXDirectoryEnumerationOptions.h"
#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManagerDeletionMode.h"
#include "CorvixNativeUI/Files/FileManager/VXLaunchServicesRoles.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Base/Data.h"
#include "Platform/Base/Date.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RegularExpression.h"
#include "Platform/Foundation/StringEncoding.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// The framework's file-system facade over the platform's file manager. No mutable state. Path and
// name operations compute strings; every disk operation goes through systemFileManager, and its
// failures are the platform's errors.
class VXFileManager final : public objc::Object {
 public:
  VXFileManager() = default;
  explicit VXFileManager(objc::Ref<VXFileManagerSystemDirectories> systemDirectories)
      : systemDirectories_(std::move(systemDirectories)) {}
  static objc::Ref<VXFileManager> make() { return std::make_shared<VXFileManager>(); }
  // The shared facade, made once on first use.
  static const objc::Ref<VXFileManager>& defaultManager();

  OBJC_OBJECT

  const objc::Ref<ns::FileManager>& systemFileManager() const { return systemFileManager_; }
  const objc::Ref<VXFileManagerSystemDirectories>& systemDirectories() const { return systemDirectories_; }

  // Paths and names.
  std::string combinePathWithComponents(const std::vector<std::string>& components) const;
  std::string parentDirectoryOfPath(const std::string& path) const;
  // Always absolute: a relative path is taken against the current folder first.
  std::string pathByDeletingLastPathComponentOfPath(const std::string& path) const;
  std::optional<std::string> path(const std::string& path, const std::string& byAppendingExtension) const;
  // The empty text when the extension cannot be appended.
  std::string pathByReplacingExtension(const std::string& path, const std::string& extension) const;
  std::string fileNameForItemAtPath(const std::string& path) const;
  std::string fileNameWithoutExtensionForItemAtPath(const std::string& path) const;
  std::string pathWithoutExtensionForItemAtPath(const std::string& path) const;
  std::string extensionOfItemAtPath(const std::string& path) const;
  // Reads the disk; the last component when the item cannot be read.
  std::string displayNameForItemAtPath(const std::string& path) const;
  std::vector<std::string> searchPathForDirectories(std::uint64_t directory, std::uint64_t domains,
                                                    bool expandTilde) const;
  std::string temporaryDirectoryPathForDiscardableFiles() const;
  // A bare name (never a path) that names nothing in the folder at the time of the call.
  std::string randomFileNameWithExtension(const std::string& extension, const std::string& directoryPath) const;
  // base/prefix.ext, then base/prefix<separator>1.ext, 2, … : the first that names nothing.
  std::string firstNotExistingPathAtBasePath(const std::string& basePath, const std::string& pathPrefix,
                                             const std::string& counterSeparator,
                                             const std::string& pathExtension) const;
  // The deepest folder the paths share; "" when they share nothing.
  std::string commonBasePathForItemsAtPaths(const std::vector<std::string>& paths) const;

  // Items. Existence follows a final link; the empty path names nothing.
  bool itemExistsAtPath(const std::string& path) const;
  // The flag is overwritten in every case.
  bool itemExistsAtPath(const std::string& path, bool& isDirectory) const;
  bool itemExistsAndIsFileAtPath(const std::string& path) const;
  bool itemExistsAndIsDirectoryAtPath(const std::string& path) const;
  // A mode other than trash or permanent fails and deletes nothing; so does a volume without a Trash.
  ns::Result<void> deleteItemAtPath(const std::string& path, std::int64_t deletionMode) const;
  ns::Result<void> createDirectoryAtPath(const std::string& path, bool withIntermediates) const;
  // The final destination: with the flag, the source's name is appended unless the destination
  // already ends in it (names only, never the disk). Nothing existing is replaced.
  ns::Result<std::string> copyItemAtPath(const std::string& source, const std::string& destination,
                                         bool appendingFileNameIfNeccessary) const;
  ns::Result<std::string> moveItemAtPath(const std::string& source, const std::string& destination,
                                         bool appendingFileNameIfNeccessary) const;
  // The item stays in its folder: a name that is empty, "." or "..", or holds "/" or NUL, is refused.
  ns::Result<std::string> renameItemAtPath(const std::string& path, const std::string& newName) const;
  ns::Result<void> createSymlinkAtPath(const std::string& path, const std::string& destinationPath) const;
  // The item itself, a final link not followed.
  bool itemAtPathIsSymlink(const std::string& path) const;
  std::string resolveSymlinksInPath(const std::string& path) const;
  std::uint64_t sizeOfItemAtPath(const std::string& path) const;
  bool isItemAtPathHidden(const std::string& path) const;
  ns::Result<void> setItemAtPathIsHidden(const std::string& path, bool isHidden) const;
  std::vector<std::string> pathsOfMountedVolumesSkipHiddenVolumes(bool skipHiddenVolumes) const;
  bool isPathOnSambaShare(const std::string& path) const;

  // Attributes of the item itself (a final link not followed); the single-value readers answer
  // nothing when the attributes cannot be read.
  ns::Result<objc::Dictionary> attributesOfItemAtPath(const std::string& path) const;
  ns::Result<void> setAttributesOfItemAtPath(const objc::Dictionary& attributes, const std::string& path) const;
  std::optional<ns::Date> creationDateOfItemAtPath(const std::string& path) const;
  std::optional<ns::Date> modificationDateOfItemAtPath(const std::string& path) const;
  ns::Result<void> setCreationDateOfItemAtPath(ns::Date date, const std::string& path) const;
  ns::Result<void> setModificationDateOfItemAtPath(ns::Date date, const std::string& path) const;
  std::optional<std::string> ownerNameOfItemAtPath(const std::string& path) const;
  std::optional<std::string> groupNameOfItemAtPath(const std::string& path) const;
  ns::Result<void> setOwnerNameForItemAtPath(const std::string& name, const std::string& path) const;
  ns::Result<void> setGroupNameForItemAtPath(const std::string& name, const std::string& path) const;
  // The permission bits in base 8, at least three digits: "644", "4755".
  ns::Result<std::string> posixPermissionsForItemAtPath(const std::string& path) const;
  // Digits 0 to 7 only, at most 7777; anything else changes nothing.
  ns::Result<void> setPosixPermissionsForItemAtPath(const std::string& permissions, const std::string& path) const;
  // The desktop's in-progress marker: the fraction as text ("0.333") in the extended attribute
  // "com.apple.progress.fractionCompleted"; nothing else of the item is written.
  ns::Result<void> setProgressForItemAtPath(double fraction, const std::string& path) const;

  // The applications (their desktop files) that open a file, or a file with the extension (asked
  // of an empty probe file made for the question and removed after it).
  ns::Result<std::string> pathOfDefaultApplicationThatCanOpenFileAtPath(const std::string& path,
                                                                       const objc::Ref<VXLaunchServicesRoles>& roles) const;
  ns::Result<std::vector<std::string>> pathsOfApplicationsThatCanOpenFileAtPath(
      const std::string& path, const objc::Ref<VXLaunchServicesRoles>& roles) const;
  ns::Result<std::string> pathOfDefaultApplicationThatCanOpenFileWithExtension(
      const std::string& extension, const objc::Ref<VXLaunchServicesRoles>& roles) const;
  ns::Result<std::vector<std::string>> pathsOfApplicationsThatCanOpenFileWithExtension(
      const std::string& extension, const objc::Ref<VXLaunchServicesRoles>& roles) const;

  // The absolute paths below a folder in the order the walk meets them: links are listed, never
  // followed, and unreadable folders are skipped. The extension filter keeps an item when its
  // lower-cased extension ends with the filter (one leading "." dropped, blank means none).
  ns::Result<std::vector<std::string>> pathsOfItemsAtPath(const std::string& path,
                                                          const objc::Ref<VXDirectoryEnumerationOptions>& options) const;

  // Workspace: what cannot be shown or opened is left to the desktop, and nothing is reported.
  void revealPathInFinder(const std::string& path) const;
  void revealPathsInFinder(const std::vector<std::string>& paths) const;
  void openFile(const std::string& path) const;
  // An empty application opens the file with its default application.
  void openFile(const std::string& path, const std::string& application) const;
  objc::Ref<ns::Image> iconForItemAtPath(const std::string& path) const;
  objc::Ref<ns::Image> iconForFileType(const std::string& fileType) const;

  // Contents.
  ns::Result<ns::Data> dataContentsOfFileAtPath(const std::string& path, bool uncached = false) const;
  ns::Result<std::string> stringContentsOfFileAtPath(const std::string& path) const;
  ns::Result<std::string> stringContentsOfFileAtPath(const std::string& path, ns::StringEncoding encoding) const;
  ns::Result<void> writeContentsOfData(const ns::Data& data, const std::string& path, bool atomically) const;
  // A file made by the write gets newFileMode (less the umask); an existing one keeps its mode.
  ns::Result<void> writeContentsOfString(const std::string& text, const std::string& path, bool atomically,
                                         ns::StringEncoding encoding = ns::UTF8StringEncoding,
                                         mode_t newFileMode = 0666) const;
  // A new empty file in the user's temporary folder, readable by the owner only; the caller removes it.
  ns::Result<std::string> createTemporaryFileWithFileExtension(const std::string& extension) const;
  ns::Result<std::string> createTemporaryFile() const { return createTemporaryFileWithFileExtension(""); }
  // The full paths of the items below the folder whose paths relative to it match.
  std::vector<std::string> pathsOfFilesAtPath(const std::string& path, const ns::RegularExpression& expression) const;

  // Digests: lower-case hexadecimal, or the empty text when the file cannot be read.
  std::string md5HashOfFileAtPath(const std::string& path) const;
  std::string sha1HashOfFileAtPath(const std::string& path) const;
  std::string sha512HashOfFileAtPath(const std::string& path) const;

 private:
  objc::Ref<ns::FileManager> systemFileManager_ = ns::FileManager::defaultManager();
  objc::Ref<VXFileManagerSystemDirectories> systemDirectories_ = VXFileManagerSystemDirectories::make();
};
