#pragma once

#include <string>

#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Object.h"

// Where the standard folders of the user and of the system are, as paths computed when asked:
// nothing is cached, so a change of the environment shows at the next call.
class VXFileManagerSystemDirectories : public objc::Object {
 public:
  VXFileManagerSystemDirectories() = default;
  static objc::Ref<VXFileManagerSystemDirectories> make() { return std::make_shared<VXFileManagerSystemDirectories>(); }
  // The folders of the shared file manager, made once on first use.
  static const objc::Ref<VXFileManagerSystemDirectories>& shared();

  OBJC_OBJECT

  // The first folder the file manager reports; the empty text when it reports none.
  virtual std::string systemApplicationsPath() const;
  virtual std::string systemApplicationSupportPath() const;
  virtual std::string userHomePath() const;
  virtual std::string userDocumentsPath() const;
  virtual std::string userDesktopPath() const;
  virtual std::string userDownloadsPath() const;
  virtual std::string userPicturesPath() const;
  virtual std::string userLibraryPath() const;
  virtual std::string userApplicationSupportPath() const;
  virtual std::string userCachesPath() const;
  // The process's temporary folder as the platform gives it (with its trailing "/"); "/tmp" when empty.
  virtual std::string userTemporaryPath() const;

  // The base folder (read through the property above, so a subclass's folder is used) joined with
  // the name as one path component.
  std::string systemApplicationSupportPathForApplicationNamed(const std::string& name) const;
  std::string userApplicationSupportPathForApplicationNamed(const std::string& name) const;
  // Nothing is tested or created.
  std::string userApplicationCachesPathForApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const;
  // With the flag, the Caches folder and the subfolder are created when missing, and an item that
  // is not a folder is an error; without it, the joined path whatever is there.
  ns::Result<std::string> userApplicationCachesPathForApplicationWithBundleIdentifier(
      const std::string& bundleIdentifier, bool createIfNecessary) const;

 private:
  objc::Ref<ns::FileManager> systemFileManager_ = ns::FileManager::defaultManager();
};
