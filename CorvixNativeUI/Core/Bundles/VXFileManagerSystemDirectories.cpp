/*
 * Answers where the standard folders are by asking the file manager, the home directory or the
 * temporary directory at each call, and offers the same methods to the runtime by selector. Most
 * getters pass a folder kind and a domain to firstFolder, which takes the first result or gives
 * the empty text. The joining methods call those virtual getters and append a name, so an
 * overridden base folder carries through. Only the caches method with a creation flag can touch
 * the disk, and it reports failures as a result instead of an empty text.
 */
#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "Platform/ObjC/Registration.h"

using Self = VXFileManagerSystemDirectories;

VX_CLASS(VXFileManagerSystemDirectories,
         .instanceMethods = {
              {"systemApplicationsPath", &Self::systemApplicationsPath},
              {"systemApplicationSupportPath", &Self::systemApplicationSupportPath},
              {"systemApplicationSupportPathForApplicationNamed:", &Self::systemApplicationSupportPathForApplicationNamed},
              {"userHomePath", &Self::userHomePath},
              {"userDocumentsPath", &Self::userDocumentsPath},
              {"userDesktopPath", &Self::userDesktopPath},
              {"userDownloadsPath", &Self::userDownloadsPath},
              {"userPicturesPath", &Self::userPicturesPath},
              {"userLibraryPath", &Self::userLibraryPath},
              {"userApplicationSupportPath", &Self::userApplicationSupportPath},
              {"userCachesPath", &Self::userCachesPath},
              {"userTemporaryPath", &Self::userTemporaryPath},
              {"userApplicationSupportPathForApplicationNamed:", &Self::userApplicationSupportPathForApplicationNamed},
              {"userApplicationCachesPathForApplicationWithBundleIdentifier:",
               [](const Self& self, const std::string& identifier) {
                 // Two overloads share this name, so a plain member pointer would be ambiguous;
                 // the argument count picks the one that only joins.
                 return self.userApplicationCachesPathForApplicationWithBundleIdentifier(identifier);
               }},
              {"userApplicationCachesPathForApplicationWithBundleIdentifier:createIfNecessary:error:",
               [](const Self& self, const std::string& identifier, bool create) {
                 // The selector's error: part has no parameter here: the failure inside the
                 // returned result supplies the error, and the sender then gets nil.
                 return self.userApplicationCachesPathForApplicationWithBundleIdentifier(identifier, create);
               }},
          });

const objc::Ref<VXFileManagerSystemDirectories>& VXFileManagerSystemDirectories::shared() {
  // A function-local static is initialized once, even when several threads make the first call
  // together.
  static const objc::Ref<VXFileManagerSystemDirectories> instance = make();
  return instance;
}

namespace {

std::string firstFolder(const ns::FileManager& manager, ns::SearchPathDirectory directory, std::uint64_t domain) {
  const auto urls = manager.urls(directory, domain);
  // The order of the file manager's list decides; later folders are ignored.
  return urls.empty() ? std::string() : urls.front()->path();
}

}  // namespace

std::string Self::systemApplicationsPath() const {
  // Uses the local domain, while the application support getter below uses the system domain.
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::applications, ns::LocalDomainMask);
}

std::string Self::systemApplicationSupportPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::applicationSupport, ns::SystemDomainMask);
}

std::string Self::userHomePath() const { return ns::homeDirectory(); }

std::string Self::userDocumentsPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::documents, ns::UserDomainMask);
}

std::string Self::userDesktopPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::desktop, ns::UserDomainMask);
}

std::string Self::userDownloadsPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::downloads, ns::UserDomainMask);
}

std::string Self::userPicturesPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::pictures, ns::UserDomainMask);
}

std::string Self::userLibraryPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::library, ns::UserDomainMask);
}

std::string Self::userApplicationSupportPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::applicationSupport, ns::UserDomainMask);
}

std::string Self::userCachesPath() const {
  return firstFolder(*systemFileManager_, ns::SearchPathDirectory::caches, ns::UserDomainMask);
}

std::string Self::userTemporaryPath() const {
  const std::string path = ns::temporaryDirectory();
  // The replacement has no trailing "/", unlike the platform's own value, so callers should join
  // components and not concatenate texts.
  return path.empty() ? "/tmp" : path;
}

std::string Self::systemApplicationSupportPathForApplicationNamed(const std::string& name) const {
  // An empty base leaves just the name, which is a relative path: "" and "App" give "App".
  return vx_appendingPathComponent(systemApplicationSupportPath(), name);
}

std::string Self::userApplicationSupportPathForApplicationNamed(const std::string& name) const {
  return vx_appendingPathComponent(userApplicationSupportPath(), name);
}

std::string Self::userApplicationCachesPathForApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const {
  return vx_appendingPathComponent(userCachesPath(), bundleIdentifier);
}

ns::Result<std::string> Self::userApplicationCachesPathForApplicationWithBundleIdentifier(
    const std::string& bundleIdentifier, bool createIfNecessary) const {
  // Asks the file manager directly and not userCachesPath(), so a subclass's caches folder applies
  // only to the one-argument form. The flag is passed on so that a missing Caches folder is
  // created before the subfolder.
  const auto caches = systemFileManager_->url(ns::SearchPathDirectory::caches, ns::UserDomainMask, createIfNecessary);
  if (!caches) return ns::failure(caches.error());
  const std::string base = (*caches)->path();
  // Joining onto an empty base would give the bare identifier, and the folder would then be
  // created relative to the working directory.
  if (base.empty()) return ns::failure(vx_errorWithDescription("Failed to get application caches folder: The path is empty"));
  const std::string path = vx_appendingPathComponent(base, bundleIdentifier);
  // Returns before any look at the item itself, so without the flag a plain file at this path is
  // no error.
  if (!createIfNecessary) return path;
  bool isDirectory = false;
  if (systemFileManager_->fileExists(path, isDirectory)) {
    // An existing folder is a success, which makes repeated calls harmless.
    if (isDirectory) return path;
    return ns::failure(
        vx_errorWithDescription("Failed to get application caches folder: The path exists but isn't a directory"));
  }
  // Reached only when nothing exists at the path; the file manager's own error is handed on
  // unchanged.
  if (auto made = systemFileManager_->createDirectory(path, true); !made) return ns::failure(made.error());
  return path;
}
