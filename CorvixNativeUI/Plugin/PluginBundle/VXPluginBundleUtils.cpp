/*
 * Classifies plug-in bundles and packs or unpacks them as ZIP or disk image packages. Both
 * unpacking paths build the new content in a hidden folder inside the destination and then move it
 * into place with a rename, so an unfinished bundle does not appear under its final name. ZIP
 * packages go through the compressor, while disk images are attached, checked entry by entry,
 * copied and released again. Both packing paths check the source folder before they write
 * anything. The registration table offers the same operations by selector.
 */
#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/Compression/ZIPArchiveListing.h"
#include "Platform/ObjC/Registration.h"

namespace {

namespace fs = std::filesystem;
using Self = VXPluginBundleUtils;

constexpr std::array<unsigned char, 4> headerDMGUDIFLZFSE{0x62, 0x76, 0x78, 0x32};
constexpr std::array<unsigned char, 4> headerDMGUDIFLZMA{0xFD, 0x37, 0x7A, 0x58};
constexpr std::array<unsigned char, 3> headerDMGUDIFLBZIP2{0x42, 0x5A, 0x68};
constexpr std::array<unsigned char, 4> headerZIP{0x50, 0x4B, 0x03, 0x04};

ns::ErrorRef error(const std::string& description) { return vx_errorWithDescription(description); }

ns::ErrorRef systemError(const std::string& what, const fs::path& path, int code) {
  return error(fmt::format("{} \"{}\": {}", what, path.string(), std::strerror(code)));
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A fresh hidden folder inside `folder`, for work that must not show until it is complete.
ns::Result<fs::path> makeWorkFolder(const fs::path& folder, const std::string& name) {
  // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
  // modifiable string and holds the real path afterwards. The folder lies inside the destination
  // so that the later rename stays on one file system.
  std::string pattern = (folder / ("." + name + ".corvix-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return ns::failure(systemError("Failed to create a folder in", folder, errno));
  return fs::path(pattern);
}

// Puts `fresh` at `target` in one step; an item already there ends up at `fresh` and is removed.
ns::Result<void> swapIn(const fs::path& fresh, const fs::path& target) {
  // lstat looks at the item itself, so a link at the target, even a dangling one, counts as
  // existing and is exchanged rather than followed.
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) != 0) {
    if (::rename(fresh.c_str(), target.c_str()) != 0) return ns::failure(systemError("Failed to move into", target, errno));
    return {};
  }
  // A plain rename cannot replace a folder that has content. The exchange swaps both names
  // atomically, so the target name refers to the old or the new item at any moment and is never
  // missing.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    return ns::failure(systemError("Failed to replace", target, errno));
  // The new item is already in place, so trouble with removing the old one is not reported.
  // Callers delete the surrounding work folder afterwards, which covers leftovers too.
  std::error_code ignored;
  fs::remove_all(fresh, ignored);
  return {};
}

// The bundle's items as archive entries named from the volume's root, or why it must not be copied.
ns::Result<void> checkBundleTree(const fs::path& bundle, const VXZIPExtractionLimits& limits) {
  const auto refuse = [](const std::string& sentence) { return ns::failure(error("Failed to copy plugin bundle. " + sentence)); };
  // Names are taken relative to the bundle's parent, so they begin with the bundle's own name:
  // /mnt/X.plugin/Contents/a becomes X.plugin/Contents/a.
  const fs::path root = bundle.parent_path();
  std::vector<ZIPArchiveEntry> entries{{bundle.filename().string()}};
  std::map<std::string, std::string> targets;
  std::uint64_t total = 0;
  std::error_code walkError;
  // The iterator does not descend into linked folders. An error ends the loop through walkError
  // and is reported after it.
  for (fs::recursive_directory_iterator it(bundle, walkError), end; !walkError && it != end; it.increment(walkError)) {
    // symlink_status describes a link itself. A status that follows links would pass a link off as
    // the file or folder it points to.
    const auto status = it->symlink_status();
    const std::string name = it->path().lexically_relative(root).string();
    // Tested before the item is added, and the bundle folder is already counted. With a limit of
    // 3, the bundle and two items pass and the third item is refused.
    if (entries.size() >= limits.maximumEntries) return refuse(fmt::format("It holds more than {} entries.", limits.maximumEntries));
    if (fs::is_symlink(status)) {
      std::error_code readError;
      targets[name] = fs::read_symlink(it->path(), readError).string();
      entries.push_back({name, true});
    } else if (fs::is_regular_file(status)) {
      const auto size = it->file_size(walkError);
      // The single size is compared first, so an oversized file is never added to the total. With
      // the default limits the sum stays below 4 GiB plus 2 GiB, far from overflowing 64 bits. A
      // size that cannot be read comes back as the largest value and is refused here as well.
      if (size > limits.maximumEntryBytes || (total += size) > limits.maximumTotalBytes)
        return refuse(fmt::format("Its entries hold more than {} bytes.", limits.maximumTotalBytes));
      entries.push_back({name});
    } else if (fs::is_directory(status)) {
      entries.push_back({name});
    } else {
      return refuse(fmt::format("The entry \"{}\" is not a file, folder or link.", name));
    }
  }
  if (walkError) return ns::failure(systemError("Failed to read", bundle, walkError.value()));
  // Links can be judged only now, when the names and link targets of the whole tree are known.
  if (const auto refusal = refusalOfZIPArchiveEntries(entries, targets, true)) return refuse(*refusal);
  return {};
}

}  // namespace

VX_CLASS(VXPluginBundleUtils,
         .instanceMethods = {
             {"kindOfPluginBundleAtPath:", &Self::kindOfPluginBundleAtPath},
             {"isPackagedPluginBundleKind:",
              [](const Self& self, std::int64_t kind) {
                // The number comes from the runtime side, so it is checked before it becomes an
                // enum value. 4 is no kind and gives false, as do the known kinds 0 and 1.
                const auto known = makeVXPluginBundleKind(kind);
                return known && self.isPackagedPluginBundleKind(*known);
              }},
             {"isPackagedPluginBundleAtPath:",
              [](const objc::Value& self, const std::string& path) {
                // Both steps are messages to the receiver, so its own answers to the two selectors
                // decide the result.
                const auto kind = objc::send<std::int64_t>(self, "kindOfPluginBundleAtPath:", path);
                return objc::send<bool>(self, "isPackagedPluginBundleKind:", kind);
              }},
             {"createZIPBundleAtPath:withSourceDirectoryPath:error:", &Self::createZIPBundleAtPath},
             {"extractZIPBundleAtPath:toDirectoryAtPath:error:", &Self::extractZIPBundleAtPath},
             {"createDMGBundleAtPath:withSourceDirectoryPath:volumeName:error:", &Self::createDMGBundleAtPath},
             {"extractDMGBundleAtPath:toDirectoryAtPath:error:", &Self::extractDMGBundleAtPath},
         },
         .classMethods = {
             {"shared", &Self::shared},
             {"dmgPackageExtension", [] { return std::string(Self::dmgPackageExtension); }},
             {"zipPackageExtension", [] { return std::string(Self::zipPackageExtension); }},
             {"uncompressedBundleExtension", [] { return std::string(Self::uncompressedBundleExtension); }},
         });

// The compressor gets the same limits that are kept for the disk image check, which holds both
// package forms to one set of bounds.
VXPluginBundleUtils::VXPluginBundleUtils(objc::Ref<VXHDIUtil> hdiUtil, VXZIPExtractionLimits limits)
    : zipCompressor_(VXZIPCompressor::make(VXZIPCompressorOptions::defaultOptions(), {}, limits)),
      hdiUtil_(std::move(hdiUtil)),
      limits_(limits) {}

const objc::Ref<VXPluginBundleUtils>& VXPluginBundleUtils::shared() {
  // Built on the first call; the language makes this initialization happen once even when threads
  // race for it.
  static const objc::Ref<VXPluginBundleUtils> instance = std::make_shared<VXPluginBundleUtils>();
  return instance;
}

VXZIPExtractionLimits VXPluginBundleUtils::defaultLimits() {
  // The shifts give 4 GiB (4,294,967,296 bytes) for a whole package and 2 GiB for a single file.
  return {.maximumEntries = 100'000,
          .maximumTotalBytes = 4ull << 30,
          .maximumEntryBytes = 2ull << 30,
          .linksStayInTopLevelFolder = true};
}

// The order decides conflicts: a folder is an uncompressed bundle whatever its name, then a
// package extension wins over the content, and the content is read only when neither has settled
// the kind.
VXPluginBundleKind VXPluginBundleUtils::kindOfPluginBundleAtPath(const std::string& path) const {
  bool isFolder = false;
  if (path.empty() || !files_->itemExistsAtPath(path, isFolder)) return VXPluginBundleKind::unknown;
  if (isFolder) return VXPluginBundleKind::uncompressed;
  // The extension arrives with its dot, so X.PKD gives ".PKD" and ends up as "pkd". A file named
  // just ".pkd" has no extension by the library's rules and is judged by its content.
  std::string extension = fs::path(path).extension().string();
  if (extension.starts_with('.')) extension.erase(0, 1);
  extension = lowered(extension);
  if (extension == dmgPackageExtension) return VXPluginBundleKind::dmgPackage;
  if (extension == zipPackageExtension) return VXPluginBundleKind::zipPackage;

  // Non-blocking, so a FIFO or a device answers at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return VXPluginBundleKind::unknown;
  struct stat status {};
  std::array<unsigned char, 4> bytes{};
  ssize_t count = -1;
  // Asking the open descriptor rather than the path ensures that the item checked is the item
  // read. The count stays -1 for anything but a regular file.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) count = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  // Four bytes are required even though one header has three, so a file consisting of just that
  // header is unknown.
  if (count < 4) return VXPluginBundleKind::unknown;
  // Compares over the header's own length, so the three-byte header leaves the fourth byte open.
  const auto startsWith = [&](const auto& header) { return std::equal(header.begin(), header.end(), bytes.begin()); };
  if (startsWith(headerDMGUDIFLZFSE) || startsWith(headerDMGUDIFLZMA) || startsWith(headerDMGUDIFLBZIP2))
    return VXPluginBundleKind::dmgPackage;
  if (startsWith(headerZIP)) return VXPluginBundleKind::zipPackage;
  return VXPluginBundleKind::unknown;
}

bool VXPluginBundleUtils::isPackagedPluginBundleKind(VXPluginBundleKind kind) const {
  return kind == VXPluginBundleKind::zipPackage || kind == VXPluginBundleKind::dmgPackage;
}

bool VXPluginBundleUtils::isPackagedPluginBundleAtPath(const std::string& path) const {
  return isPackagedPluginBundleKind(kindOfPluginBundleAtPath(path));
}

// Shared gate of both packing methods. It passes only a folder whose listing shows one item, with
// the bundle extension and at least one listed item inside.
ns::Result<void> VXPluginBundleUtils::verifySourceDirectoryPathForBundleCreation(const std::string& path) const {
  bool isFolder = false;
  if (!files_->itemExistsAtPath(path, isFolder) || !isFolder) return ns::failure(error("Source Directory does not exist"));
  const auto items = files_->pathsOfItemsAtPath(path, VXDirectoryEnumerationOptions::filesAndDirectoriesShallowOptions());
  if (!items) return ns::failure(items.error());
  if (items->size() != 1)
    return ns::failure(error(std::string("There must be exactly one item in the source directory named PLUGIN_ID.") +
                             uncompressedBundleExtension));
  // This comparison respects case, unlike the one for package extensions: X.PLUGIN is refused.
  if (fs::path(items->front()).extension() != std::string(".") + uncompressedBundleExtension)
    return ns::failure(error(fmt::format(
        "The plugin bundle in the source directory does not have the correct extension (\"{}\")", uncompressedBundleExtension)));
  const auto contents =
      files_->pathsOfItemsAtPath(items->front(), VXDirectoryEnumerationOptions::filesAndDirectoriesShallowOptions());
  if (!contents) return ns::failure(contents.error());
  if (contents->empty()) return ns::failure(error("The plugin bundle within the source directory is empty"));
  return {};
}

ns::Result<void> VXPluginBundleUtils::createZIPBundleAtPath(const std::string& path,
                                                            const std::string& sourceDirectoryPath) const {
  if (auto checked = verifySourceDirectoryPathForBundleCreation(sourceDirectoryPath); !checked) return checked;
  // The whole source folder is packed, not just the bundle, so a hidden file beside the bundle
  // that the check let pass ends up in the package.
  return zipCompressor_->compressItemsAtPath(sourceDirectoryPath, path);
}

// The destination must already exist; it is not created. A failure to decompress skips the move
// loop, but the work folder is still removed.
ns::Result<void> VXPluginBundleUtils::extractZIPBundleAtPath(const std::string& path, const std::string& destination) const {
  bool isFolder = false;
  if (destination.empty() || !files_->itemExistsAtPath(destination, isFolder) || !isFolder)
    return ns::failure(error(fmt::format("The specified path \"{}\" does not exist.", destination)));
  // Unpacked out of sight first: a refused or failed archive leaves nothing behind.
  const auto work = makeWorkFolder(destination, "unpack");
  if (!work) return ns::failure(work.error());
  auto result = zipCompressor_->decompressFileAtPath(path, work->string());
  std::error_code walkError;
  // Moves each top-level item separately. The first failed move ends the loop, and items moved
  // before it stay in place.
  for (fs::directory_iterator it(*work, walkError), end; result && !walkError && it != end; it.increment(walkError))
    result = swapIn(it->path(), fs::path(destination) / it->path().filename());
  std::error_code ignored;
  fs::remove_all(*work, ignored);
  return result;
}

ns::Result<void> VXPluginBundleUtils::createDMGBundleAtPath(const std::string& path, const std::string& sourceDirectoryPath,
                                                            const std::string& volumeName) const {
  if (auto checked = verifySourceDirectoryPathForBundleCreation(sourceDirectoryPath); !checked) return checked;
  // A path with the package extension is reached by way of an image name: out/X.pkd is created as
  // out/X.dmg and renamed at the end. Any other path, such as out/X.image, goes to the tool
  // unchanged.
  const bool moveAfterwards = lowered(files_->extensionOfItemAtPath(path)) == dmgPackageExtension;
  std::string imagePath = path;
  if (moveAfterwards) {
    imagePath = files_->pathByReplacingExtension(path, "dmg");
    if (imagePath.empty())
      return ns::failure(error(fmt::format("The package path \"{}\" gives no image path.", path)));
  } else if (path.empty()) {
    return ns::failure(error(fmt::format("The package path \"{}\" gives no image path.", path)));
  }
  const auto options = VXHDIUtilCreateOptions::make();
  options->setVolumeName(volumeName);
  if (auto created = hdiUtil_->createDMGAtPath(imagePath, sourceDirectoryPath, options); !created) return created;
  if (!moveAfterwards) return {};
  // Takes just the file name, because the image already lies in the folder of the requested path.
  const auto renamed = files_->renameItemAtPath(imagePath, files_->fileNameForItemAtPath(path));
  if (!renamed) return ns::failure(renamed.error());
  return {};
}

// Blocks the calling thread; the default of 0.75 means 750 milliseconds.
void VXPluginBundleUtils::pause() const {
  std::this_thread::sleep_for(std::chrono::duration<double>(sleepTimeForAttachAndDetachRetries));
}

// The mount point may come back empty even on success, so the caller has to check it.
ns::Result<std::string> VXPluginBundleUtils::attachDMG(const std::string& path,
                                                       const objc::Ref<VXHDIUtilAttachOptions>& options) const {
  const auto attached = hdiUtil_->attachDMGFileAtPath(path, options);
  if (!attached) return ns::failure(attached.error());
  return (*attached)->mountPoint();
}

ns::Result<void> VXPluginBundleUtils::detachDMG(const std::string& mountPoint, bool useEjectInsteadOfDetach,
                                                bool force) const {
  if (useEjectInsteadOfDetach) {
    const auto options = VXHDIUtilEjectOptions::make();
    options->setForce(force);
    return hdiUtil_->ejectVolumeAtMountPoint(mountPoint, options);
  }
  const auto options = VXHDIUtilDetachOptions::make();
  options->setForce(force);
  return hdiUtil_->detachVolumeAtMountPoint(mountPoint, options);
}

// The error of the failed detach is dropped; when both attempts fail, the caller sees that of the
// eject.
ns::Result<void> VXPluginBundleUtils::release(const std::string& mountPoint) const {
  if (detachDMG(mountPoint, false, true)) return {};
  pause();
  return detachDMG(mountPoint, true, true);
}

ns::Result<void> VXPluginBundleUtils::installCopy(const std::string& bundle, const std::string& destination) const {
  // Comes before the work folder is made, so a refused bundle causes no write in the destination.
  if (auto checked = checkBundleTree(bundle, limits_); !checked) return checked;
  const std::string name = fs::path(bundle).filename().string();
  const auto work = makeWorkFolder(destination, name);
  if (!work) return ns::failure(work.error());
  // The copy crosses from the mounted volume to the destination's file system and may stop
  // halfway. Doing it in the hidden folder leaves the installed bundle untouched until the final
  // swap.
  auto result = files_->systemFileManager()->copyItem(bundle, (*work / name).string());
  if (result) result = swapIn(*work / name, fs::path(destination) / name);
  std::error_code ignored;
  fs::remove_all(*work, ignored);
  return result;
}

// Attaches the image read-only, installs the single bundle found on it and releases the volume.
// Once the mount point is known to be a folder, each path leads through the release at the end.
ns::Result<void> VXPluginBundleUtils::extractDMGBundleAtPath(const std::string& path, const std::string& destination) const {
  const auto options = VXHDIUtilAttachOptions::make();
  options->setNoBrowse(true);
  options->setNoAutoOpen(true);
  options->setReadOnly(true);
  // One retry after a pause; if that fails too, the second error is returned.
  auto mountPoint = attachDMG(path, options);
  if (!mountPoint) {
    pause();
    mountPoint = attachDMG(path, options);
    if (!mountPoint) return ns::failure(mountPoint.error());
  }
  if (mountPoint->empty()) return ns::failure(error("Failed to parse hdiutil output (mount-point missing or empty)"));
  bool isFolder = false;
  if (!files_->itemExistsAtPath(*mountPoint, isFolder) || !isFolder) {
    // Nothing of the image is read, but it is not left attached either.
    (void)release(*mountPoint);
    return ns::failure(error(fmt::format("Mount point does not exist at \"{}\"", *mountPoint)));
  }

  // From here on failures are stored instead of returned, because an early return would leave the
  // image attached.
  ns::Result<void> copied;
  const auto items = files_->pathsOfItemsAtPath(
      *mountPoint, VXDirectoryEnumerationOptions::make(uncompressedBundleExtension, false, true, false, false));
  if (!items)
    copied = ns::failure(items.error());
  else if (items->size() != 1 || items->front().empty())
    copied = ns::failure(error("Failed to find plugin bundle in mount point"));
  else
    copied = installCopy(items->front(), destination);

  // A failed release takes precedence over the copy's result, so the call can report an error
  // although the new bundle is already installed.
  if (auto released = release(*mountPoint); !released) return released;
  return copied;
}
