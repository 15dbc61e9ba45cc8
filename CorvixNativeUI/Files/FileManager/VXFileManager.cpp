/*
 * Offers one object for everyday file work: building and taking apart paths, and checking,
 * copying, moving, deleting, reading, writing, hashing and opening items. Many methods only pass
 * the call on to the system file manager, the workspace, the path helpers or VXObjCFileHash. The
 * logic kept here is mainly the choice of target paths, the search for unused names and the
 * shaping of failures. Operations that change or read files report failure through ns::Result,
 * whereas simple queries fall back to false, 0 or an empty value.
 */
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

#include <cerrno>
#include <filesystem>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PathListAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Files/FileHash/VXObjCFileHash.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"

using Self = VXFileManager;

// Callers find methods by these exact strings, so a spelling such as appendingFileNameIfNeccessary
// has to stay as it is. Where a selector ends in error:, the C++ side takes no such parameter and
// returns an ns::Result, as copyItemAtPath does. Lambdas pick one overload where a method has
// several, or adapt an argument that may be nil.
VX_CLASS(VXFileManager,
         .instanceMethods = {
              {"systemFileManager", &Self::systemFileManager},
              {"systemDirectories", &Self::systemDirectories},
              {"combinePathWithComponents:", &Self::combinePathWithComponents},
              {"parentDirectoryOfPath:", &Self::parentDirectoryOfPath},
              {"path:byAppendingExtension:", &Self::path},
              {"temporaryDirectoryPathForDiscardableFiles", &Self::temporaryDirectoryPathForDiscardableFiles},
              {"randomFileNameWithExtension:thatDoesNotExistAtDirectoryPath:", &Self::randomFileNameWithExtension},
              {"itemExistsAtPath:", [](const Self& self, const std::string& path) { return self.itemExistsAtPath(path); }},
              {"itemExistsAtPath:isDirectory:",
               [](const Self& self, const std::string& path, const objc::Ref<objc::Reference>& isDirectory) {
                 // Starts as false so that the reference gets a defined value even if the lookup
                 // leaves it alone.
                 bool folder = false;
                 const bool exists = self.itemExistsAtPath(path, folder);
                 // The reference is optional: a caller that passes nil still learns whether the
                 // item exists.
                 if (isDirectory) isDirectory->setValue(folder);
                 return exists;
               }},
              {"itemExistsAndIsFileAtPath:", &Self::itemExistsAndIsFileAtPath},
              {"pathsOfItemsAtPath:options:error:", &Self::pathsOfItemsAtPath},
              {"attributesOfItemAtPath:error:", &Self::attributesOfItemAtPath},
              {"setAttributes:ofItemAtPath:error:", &Self::setAttributesOfItemAtPath},
              {"creationDateOfItemAtPath:", &Self::creationDateOfItemAtPath},
              {"modificationDateOfItemAtPath:", &Self::modificationDateOfItemAtPath},
              {"setCreationDate:ofItemAtPath:error:", &Self::setCreationDateOfItemAtPath},
              {"setModificationDate:ofItemAtPath:error:", &Self::setModificationDateOfItemAtPath},
              {"ownerNameOfItemAtPath:", &Self::ownerNameOfItemAtPath},
              {"groupNameOfItemAtPath:", &Self::groupNameOfItemAtPath},
              {"setOwnerName:forItemAtPath:error:", &Self::setOwnerNameForItemAtPath},
              {"setGroupName:forItemAtPath:error:", &Self::setGroupNameForItemAtPath},
              {"posixPermissionsForItemAtPath:error:", &Self::posixPermissionsForItemAtPath},
              {"setPosixPermissions:forItemAtPath:error:", &Self::setPosixPermissionsForItemAtPath},
              {"setProgress:forItemAtPath:error:", &Self::setProgressForItemAtPath},
              {"pathOfDefaultApplicationThatCanOpenFileAtPath:roles:error:", &Self::pathOfDefaultApplicationThatCanOpenFileAtPath},
              {"pathsOfApplicationsThatCanOpenFileAtPath:roles:error:", &Self::pathsOfApplicationsThatCanOpenFileAtPath},
              {"pathOfDefaultApplicationThatCanOpenFileWithExtension:roles:error:",
               &Self::pathOfDefaultApplicationThatCanOpenFileWithExtension},
              {"pathsOfApplicationsThatCanOpenFileWithExtension:roles:error:",
               &Self::pathsOfApplicationsThatCanOpenFileWithExtension},
              {"itemExistsAndIsDirectoryAtPath:", &Self::itemExistsAndIsDirectoryAtPath},
              {"deleteItemAtPath:deletionMode:error:", &Self::deleteItemAtPath},
              {"revealPathInFinder:", &Self::revealPathInFinder},
              {"revealPathsInFinder:", &Self::revealPathsInFinder},
              {"isPathOnSambaShare:", &Self::isPathOnSambaShare},
              {"createDirectoryAtPath:withIntermediates:error:", &Self::createDirectoryAtPath},
              {"copyItemAtPath:toPath:appendingFileNameIfNeccessary:error:", &Self::copyItemAtPath},
              {"moveItemAtPath:toPath:appendingFileNameIfNeccessary:error:", &Self::moveItemAtPath},
              {"renameItemAtPath:toNewName:error:", &Self::renameItemAtPath},
              {"openFile:", [](const Self& self, const std::string& path) { self.openFile(path); }},
              {"openFile:withApplication:",
               [](const Self& self, const std::string& path, const std::optional<std::string>& application) {
                 // A nil application becomes an empty name, which makes openFile fall back to its
                 // form without an application.
                 self.openFile(path, application.value_or(""));
               }},
              {"md5HashOfFileAtPath:", &Self::md5HashOfFileAtPath},
              {"sha1HashOfFileAtPath:", &Self::sha1HashOfFileAtPath},
              {"sha512HashOfFileAtPath:", &Self::sha512HashOfFileAtPath},
              {"searchPathForDirectories:inDomains:expandTilde:", &Self::searchPathForDirectories},
              {"createSymlinkAtPath:destinationPath:error:", &Self::createSymlinkAtPath},
              {"itemAtPathIsSymlink:", &Self::itemAtPathIsSymlink},
              {"resolveSymlinksInPath:", &Self::resolveSymlinksInPath},
              {"iconForItemAtPath:", &Self::iconForItemAtPath},
              {"iconForFileType:", &Self::iconForFileType},
              {"sizeOfItemAtPath:", &Self::sizeOfItemAtPath},
              {"displayNameForItemAtPath:", &Self::displayNameForItemAtPath},
              {"fileNameForItemAtPath:", &Self::fileNameForItemAtPath},
              {"fileNameWithoutExtensionForItemAtPath:", &Self::fileNameWithoutExtensionForItemAtPath},
              {"pathWithoutExtensionForItemAtPath:", &Self::pathWithoutExtensionForItemAtPath},
              {"pathByDeletingLastPathComponentOfPath:", &Self::pathByDeletingLastPathComponentOfPath},
              {"path:byReplacingExtension:", &Self::pathByReplacingExtension},
              {"extensionOfItemAtPath:", &Self::extensionOfItemAtPath},
              {"isItemAtPathHidden:", &Self::isItemAtPathHidden},
              {"setItemAtPath:isHidden:error:", &Self::setItemAtPathIsHidden},
              {"pathsOfMountedVolumesSkipHiddenVolumes:", &Self::pathsOfMountedVolumesSkipHiddenVolumes},
              {"pathsOfFilesAtPath:matchingRegularExpression:",
               [](const Self& self, const std::string& path, const objc::Ref<ns::RegularExpression>& expression) {
                 // A nil expression gives an empty list; the check also keeps a null reference
                 // from being dereferenced.
                 return expression ? self.pathsOfFilesAtPath(path, *expression) : std::vector<std::string>{};
               }},
              {"firstNotExistingPathAtBasePath:pathPrefix:counterSeparator:pathExtension:",
               &Self::firstNotExistingPathAtBasePath},
              {"dataContentsOfFileAtPath:error:",
               [](const Self& self, const std::string& path) { return self.dataContentsOfFileAtPath(path); }},
              {"dataContentsOfFileAtPath:uncached:error:", &Self::dataContentsOfFileAtPath},
              {"stringContentsOfFileAtPath:error:",
               [](const Self& self, const std::string& path) { return self.stringContentsOfFileAtPath(path); }},
              {"stringContentsOfFileAtPath:encoding:error:",
               [](const Self& self, const std::string& path, std::uint64_t encoding) {
                 return self.stringContentsOfFileAtPath(path, encoding);
               }},
              {"writeContentsOfData:toFileAtPath:atomically:error:", &Self::writeContentsOfData},
              {"writeContentsOfString:toFileAtPath:atomically:error:",
               [](const Self& self, const std::string& text, const std::string& path, bool atomically) {
                 return self.writeContentsOfString(text, path, atomically);
               }},
              {"writeContentsOfString:toFileAtPath:atomically:encoding:error:",
               [](const Self& self, const std::string& text, const std::string& path, bool atomically,
                  ns::StringEncoding encoding) { return self.writeContentsOfString(text, path, atomically, encoding); }},
              {"createTemporaryFileWithError:", &Self::createTemporaryFile},
              {"createTemporaryFileWithFileExtension:error:", &Self::createTemporaryFileWithFileExtension},
              {"commonBasePathForItemsAtPaths:", &Self::commonBasePathForItemsAtPaths},
          },
         .classMethods = {{"default", &Self::defaultManager}});

const objc::Ref<VXFileManager>& VXFileManager::defaultManager() {
  // Built on the first call, and once only even if threads race, then kept until the program ends.
  // Every caller of defaultManager shares this one object.
  static const objc::Ref<VXFileManager> instance =
      std::make_shared<VXFileManager>(VXFileManagerSystemDirectories::shared());
  return instance;
}

namespace {

// The platform's error for an item whose new name would place it elsewhere.
ns::ErrorRef invalidNameError(const std::string& name, const std::string& path) {
  // The write error for EINVAL supplies the domain, the code and the other details; only the
  // description is replaced, so the message can quote the refused name.
  const ns::ErrorRef base = ns::fileWriteError(EINVAL, path);
  objc::Dictionary info = base->userInfo();
  info[ns::LocalizedDescriptionKey] = fmt::format("\u201c{}\u201d is not a valid file name.", name);
  return ns::Error::make(base->domain(), base->code(), std::move(info));
}

// The message shows just the last path component, while the full path and the encoding's number go
// into the details for code that needs them.
ns::ErrorRef inapplicableEncodingError(const std::string& path, ns::StringEncoding encoding) {
  constexpr std::int64_t FileWriteInapplicableStringEncodingError = 517;
  return ns::Error::make(ns::CocoaErrorDomain, FileWriteInapplicableStringEncodingError,
                         {{ns::LocalizedDescriptionKey,
                           fmt::format("The file \u201c{}\u201d couldn\u2019t be saved using text encoding {}.",
                                       vx_lastPathComponent(path), ns::localizedNameOfStringEncoding(encoding))},
                          {ns::FilePathErrorKey, path},
                          {"NSStringEncoding", encoding}});
}

// Works out the real target of a copy or move from the names alone, without looking at the disk.
// With appending on, /a/x.txt sent to /b gives /b/x.txt, but sent to /b/x.txt the destination
// stays as it is, because its last component already matches. In the same way /a/docs sent to
// /b/docs stays /b/docs and does not become /b/docs/docs.
std::string destinationOf(const std::string& source, const std::string& destination, bool appendingFileName) {
  if (!appendingFileName) return destination;
  const std::string name = vx_lastPathComponent(source);
  // Canonical comparison treats a composed and a decomposed accent as the same letter, so a name
  // that is merely stored in the other form is not appended a second time.
  if (ns::text::canonicallyEqual(name, vx_lastPathComponent(destination))) return destination;
  return vx_appendingPathComponent(destination, name);
}

}  // namespace

// Starts from an empty path and leaves the separators to vx_appendingPathComponent. An empty list
// gives an empty path.
std::string Self::combinePathWithComponents(const std::vector<std::string>& components) const {
  std::string path;
  for (const auto& component : components) path = vx_appendingPathComponent(path, component);
  return path;
}

std::string Self::parentDirectoryOfPath(const std::string& path) const { return vx_deletingLastPathComponent(path); }

// Unlike parentDirectoryOfPath, this first makes a relative path absolute against the current
// working folder: in /work, notes.txt gives /work.
std::string Self::pathByDeletingLastPathComponentOfPath(const std::string& path) const {
  std::error_code error;
  // The overload with an error code reports failure instead of throwing; the path is then used as
  // it was passed.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return vx_deletingLastPathComponent(error ? path : absolute.string());
}

// Hands on the helper's refusal of an extension as nullopt, where pathByReplacingExtension turns
// it into an empty string.
std::optional<std::string> Self::path(const std::string& path, const std::string& byAppendingExtension) const {
  return vx_appendingPathExtension(path, byAppendingExtension);
}

// Takes the old extension off before adding the new one, so a.txt with md gives a.md. If the new
// extension cannot be appended the result is empty, not the original path, so a caller should
// check it before use.
std::string Self::pathByReplacingExtension(const std::string& path, const std::string& extension) const {
  return vx_appendingPathExtension(vx_deletingPathExtension(path), extension).value_or("");
}

std::string Self::fileNameForItemAtPath(const std::string& path) const { return vx_lastPathComponent(path); }

// Drops the folder as well as the extension: /a/b.txt gives b, where
// pathWithoutExtensionForItemAtPath gives /a/b.
std::string Self::fileNameWithoutExtensionForItemAtPath(const std::string& path) const {
  return vx_deletingPathExtension(vx_lastPathComponent(path));
}

std::string Self::pathWithoutExtensionForItemAtPath(const std::string& path) const {
  return vx_deletingPathExtension(path);
}

std::string Self::extensionOfItemAtPath(const std::string& path) const { return vx_pathExtension(path); }

std::string Self::displayNameForItemAtPath(const std::string& path) const {
  // When the system has no display name for the item, its last path component stands in.
  return systemFileManager_->displayName(path).value_or(vx_lastPathComponent(path));
}

std::vector<std::string> Self::searchPathForDirectories(std::uint64_t directory, std::uint64_t domains,
                                                        bool expandTilde) const {
  return ns::searchPathForDirectoriesInDomains(static_cast<ns::SearchPathDirectory>(directory), domains, expandTilde);
}

std::string Self::temporaryDirectoryPathForDiscardableFiles() const { return ns::temporaryDirectory(); }

// Returns a bare name, not a path, and creates nothing, so the name is known to be free only at
// the moment of the check. createTemporaryFileWithFileExtension is the method that claims a name
// by creating the file.
std::string Self::randomFileNameWithExtension(const std::string& extension, const std::string& directoryPath) const {
  for (;;) {
    const std::string unique = vx_globallyUniqueString();
    // An extension that cannot be appended is dropped without an error, and the name is used
    // without one.
    const std::string name = vx_appendingPathExtension(unique, extension).value_or(unique);
    if (!systemFileManager_->fileExists(vx_appendingPathComponent(directoryPath, name))) return name;
  }
}

// Tries the plain name first and then adds a counter. With prefix a, separator - and extension txt
// the candidates are a.txt, a-1.txt, a-2.txt and so on, until one does not exist. The result is a
// full path, and nothing is created there.
std::string Self::firstNotExistingPathAtBasePath(const std::string& basePath, const std::string& pathPrefix,
                                                 const std::string& counterSeparator,
                                                 const std::string& pathExtension) const {
  // An empty extension or a single space means none, so the name does not end in a stray dot. Pass
  // the extension without its dot, because one is added here.
  const std::string extensionPart = pathExtension.empty() || pathExtension == " " ? "" : "." + pathExtension;
  std::string counterPart;
  for (std::uint64_t counter = 1;; ++counter) {
    const std::string candidate = vx_appendingPathComponent(basePath, pathPrefix + counterPart + extensionPart);
    if (!systemFileManager_->fileExists(candidate)) return candidate;
    // Set only after a candidate turned out to be taken, which is why the first one carries no
    // number and the second carries 1.
    counterPart = counterSeparator + std::to_string(counter);
  }
}

// Narrows the components of the first path by each further path in turn: /a/b/c and /a/b/d give
// /a/b, and a third path /a/x cuts that to /a. Whole components are compared, so /a/bc and /a/bd
// share only /a. The work is on text alone and nothing is looked up on disk. A single path comes
// back with its last component included.
std::string Self::commonBasePathForItemsAtPaths(const std::vector<std::string>& paths) const {
  if (paths.empty()) return "";
  auto common = vx_pathComponents(paths.front());
  for (std::size_t i = 1; i < paths.size() && !common.empty(); ++i) {
    const auto components = vx_pathComponents(paths[i]);
    const std::size_t n = std::min(common.size(), components.size());
    // Paths whose first components differ share no folder at all.
    if (n > 0 && !ns::text::canonicallyEqual(common[0], components[0])) return "";
    std::size_t last = 0;
    if (n > 1) {
      // Takes all n components as shared until a difference at k puts the last shared index at k -
      // 1. For the components /, a, b, c against /, a, b, d, n is 4 and the difference at k = 3
      // gives 2, so three components are kept.
      last = n - 1;
      for (std::size_t k = 1; k < n; ++k)
        if (!ns::text::canonicallyEqual(common[k], components[k])) {
          last = k - 1;
          break;
        }
    }
    common.resize(last + 1);
  }
  return combinePathWithComponents(common);
}

bool Self::itemExistsAtPath(const std::string& path) const { return systemFileManager_->fileExists(path); }

bool Self::itemExistsAtPath(const std::string& path, bool& isDirectory) const {
  return systemFileManager_->fileExists(path, isDirectory);
}

// A file here is whatever exists and is not reported as a folder.
bool Self::itemExistsAndIsFileAtPath(const std::string& path) const {
  bool isDirectory = false;
  return itemExistsAtPath(path, isDirectory) && !isDirectory;
}

bool Self::itemExistsAndIsDirectoryAtPath(const std::string& path) const {
  bool isDirectory = false;
  return itemExistsAtPath(path, isDirectory) && isDirectory;
}

ns::Result<void> Self::deleteItemAtPath(const std::string& path, std::int64_t deletionMode) const {
  // The mode arrives as a plain integer and is checked before the item is touched, so an unknown
  // number deletes nothing.
  const auto mode = makeVXFileManagerDeletionMode(deletionMode);
  if (!mode) return ns::failure(vx_errorWithDescription(fmt::format("Unknown deletion mode {}", deletionMode)));
  // Only the trash mode goes to trashItem; every other valid mode goes on to removeItem.
  if (*mode == VXFileManagerDeletionMode::trash) return systemFileManager_->trashItem(path);
  return systemFileManager_->removeItem(path);
}

ns::Result<void> Self::createDirectoryAtPath(const std::string& path, bool withIntermediates) const {
  return systemFileManager_->createDirectory(path, withIntermediates);
}

// Returns the path really used, which differs from the destination when the file name was
// appended; the caller needs it to find the copy.
ns::Result<std::string> Self::copyItemAtPath(const std::string& source, const std::string& destination,
                                             bool appendingFileNameIfNeccessary) const {
  const std::string target = destinationOf(source, destination, appendingFileNameIfNeccessary);
  if (auto copied = systemFileManager_->copyItem(source, target); !copied) return ns::failure(copied.error());
  return target;
}

// Chooses its target by the same rule as copyItemAtPath and returns the item's new path.
ns::Result<std::string> Self::moveItemAtPath(const std::string& source, const std::string& destination,
                                             bool appendingFileNameIfNeccessary) const {
  const std::string target = destinationOf(source, destination, appendingFileNameIfNeccessary);
  if (auto moved = systemFileManager_->moveItem(source, target); !moved) return ns::failure(moved.error());
  return target;
}

// Renames inside the item's own folder by swapping the last component: /d/a.txt with b.txt becomes
// /d/b.txt. A name that would lead elsewhere is refused before anything is moved.
ns::Result<std::string> Self::renameItemAtPath(const std::string& path, const std::string& newName) const {
  // The explicit length 2 keeps the NUL among the refused characters; without it the view would
  // end after the slash. A slash would place the item in another folder, and the names . and ..
  // stand for folders themselves.
  if (newName.empty() || newName == "." || newName == ".." || newName.find_first_of(std::string_view("/\0", 2)) !=
                                                                   std::string::npos)
    return ns::failure(invalidNameError(newName, path));
  const std::string target = vx_appendingPathComponent(vx_deletingLastPathComponent(path), newName);
  if (auto moved = systemFileManager_->moveItem(path, target); !moved) return ns::failure(moved.error());
  return target;
}

ns::Result<void> Self::createSymlinkAtPath(const std::string& path, const std::string& destinationPath) const {
  return systemFileManager_->createSymbolicLink(path, destinationPath);
}

bool Self::itemAtPathIsSymlink(const std::string& path) const {
  const auto attributes = systemFileManager_->attributesOfItem(path);
  // An item whose attributes cannot be read, such as a missing one, counts as no link.
  if (!attributes) return false;
  const auto type = attributes->find(ns::FileTypeKey);
  // The entry must be present and hold a string before it is compared, so a missing or differently
  // typed value answers false.
  return type != attributes->end() && type->second.string() && *type->second.string() == ns::FileTypeSymbolicLink;
}

std::string Self::resolveSymlinksInPath(const std::string& path) const { return vx_resolvingSymlinksInPath(path); }

// The result 0 covers an empty file as well as an item whose size could not be read, so a caller
// that has to tell them apart must also check that the item exists.
std::uint64_t Self::sizeOfItemAtPath(const std::string& path) const {
  const auto attributes = systemFileManager_->attributesOfItem(path);
  if (!attributes) return 0;
  const auto size = attributes->find(ns::FileSizeKey);
  return size != attributes->end() && size->second.isNumber() ? size->second.uint64Value() : 0;
}

bool Self::isItemAtPathHidden(const std::string& path) const { return systemFileManager_->isHidden(path); }

ns::Result<void> Self::setItemAtPathIsHidden(const std::string& path, bool isHidden) const {
  return systemFileManager_->setHidden(path, isHidden);
}

std::vector<std::string> Self::pathsOfMountedVolumesSkipHiddenVolumes(bool skipHiddenVolumes) const {
  return systemFileManager_->mountedVolumePaths(skipHiddenVolumes);
}

// Wraps the path in a list of one, so both reveal methods share the same route to the workspace.
void Self::revealPathInFinder(const std::string& path) const { revealPathsInFinder({path}); }

void Self::revealPathsInFinder(const std::vector<std::string>& paths) const {
  // With nothing to show, the workspace is not called at all.
  if (paths.empty()) return;
  ns::Workspace::sharedWorkspace()->activateFileViewerSelectingURLs(vx_fileURLs(paths));
}

void Self::openFile(const std::string& path) const { ns::Workspace::sharedWorkspace()->openFile(path); }

// An empty application name means that none was chosen, and the call goes to the overload that
// takes just the path.
void Self::openFile(const std::string& path, const std::string& application) const {
  if (application.empty())
    openFile(path);
  else
    ns::Workspace::sharedWorkspace()->openFile(path, application);
}

objc::Ref<ns::Image> Self::iconForItemAtPath(const std::string& path) const {
  return ns::Workspace::sharedWorkspace()->iconForFile(path);
}

objc::Ref<ns::Image> Self::iconForFileType(const std::string& fileType) const {
  return ns::Workspace::sharedWorkspace()->iconForFileType(fileType);
}

bool Self::isPathOnSambaShare(const std::string& path) const { return systemFileManager_->isOnSMBShare(path); }

ns::Result<ns::Data> Self::dataContentsOfFileAtPath(const std::string& path, bool uncached) const {
  return ns::readFileData(path, uncached);
}

// Leaves the choice of encoding to ns::readFileText, while the overload below reads with the
// encoding the caller names.
ns::Result<std::string> Self::stringContentsOfFileAtPath(const std::string& path) const {
  return ns::readFileText(path);
}

ns::Result<std::string> Self::stringContentsOfFileAtPath(const std::string& path, ns::StringEncoding encoding) const {
  return ns::readFileText(path, encoding);
}

ns::Result<void> Self::writeContentsOfData(const ns::Data& data, const std::string& path, bool atomically) const {
  return ns::writeDataToFile(data, path, atomically);
}

// Encodes the whole text in memory first. The write itself then goes the same way as
// writeContentsOfData, with newFileMode handed on as well.
ns::Result<void> Self::writeContentsOfString(const std::string& text, const std::string& path, bool atomically,
                                             ns::StringEncoding encoding, mode_t newFileMode) const {
  const auto bytes = ns::encodeString(text, encoding);
  // Text that the encoding cannot express fails here, before the file is opened, so an existing
  // file keeps its contents.
  if (!bytes) return ns::failure(inapplicableEncodingError(path, encoding));
  return ns::writeDataToFile(*bytes, path, atomically, newFileMode);
}

// Creates the file and returns its path, so the name is claimed and not merely suggested. Nothing
// here deletes it later; that is left to the caller.
ns::Result<std::string> Self::createTemporaryFileWithFileExtension(const std::string& extension) const {
  // Accepts .txt and txt alike. Only one leading dot is taken off, so ..txt becomes .txt.
  const std::string trimmed = extension.starts_with('.') ? extension.substr(1) : extension;
  const std::string folder = systemDirectories_->userTemporaryPath();
  for (;;) {
    std::string path = vx_appendingPathComponent(folder, vx_globallyUniqueString());
    // An empty or blank extension leaves the unique name without one.
    if (!vx_isNilOrEmptyOrWhitespace(std::string_view(trimmed))) {
      auto extended = vx_appendingPathExtension(path, trimmed);
      if (!extended) return ns::failure(vx_errorWithDescription("Failed to append path extension to path"));
      path = std::move(*extended);
    }
    // Exclusive and private: a name planted in a shared folder is never opened or followed.
    const auto created = ns::createNewFile(path, 0600);
    if (created) return path;
    const auto underlying = created.error()->underlyingError();
    // Only a name that is already taken leads to another round with a new unique string. Other
    // failures, such as a missing folder or lack of permission, would come back in each round and
    // keep the loop from ending, so they are reported at once.
    if (!underlying || underlying->code() != EEXIST)
      return ns::failure(vx_errorWithDescription("Failed to create temporary file"));
  }
}

// Tests the expression against each path relative to the folder, such as sub/c.txt, and not
// against the full path or the bare file name, so ^ stands for the start of that relative path.
// The results are joined to the folder's path again.
std::vector<std::string> Self::pathsOfFilesAtPath(const std::string& path,
                                                  const ns::RegularExpression& expression) const {
  std::vector<std::string> matching;
  // A folder that cannot be listed yields an empty list, just as one without matches does.
  for (const auto& relative : systemFileManager_->subpathsOfDirectory(path).value_or(std::vector<std::string>{}))
    if (expression.numberOfMatches(relative) > 0) matching.push_back(vx_appendingPathComponent(path, relative));
  return matching;
}

// The three digest methods turn a missing digest into an empty string. An empty file still has a
// full digest of 32 characters here, so an empty result means that the path could not be read as a
// regular file.
std::string Self::md5HashOfFileAtPath(const std::string& path) const {
  return VXObjCFileHash::md5HashOfFileAtPath(path).value_or("");
}

std::string Self::sha1HashOfFileAtPath(const std::string& path) const {
  return VXObjCFileHash::sha1HashOfFileAtPath(path).value_or("");
}

std::string Self::sha512HashOfFileAtPath(const std::string& path) const {
  return VXObjCFileHash::sha512HashOfFileAtPath(path).value_or("");
}
