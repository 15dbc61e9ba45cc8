#pragma once

#include <string>

#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Object.h"

// Where the standard folders of the user and of the system are, as paths computed when asked.
class VXFileManagerSystemDirectories : public objc::Object {
 public:
  VXFileManagerSystemDirectories() = default;
  static objc::Ref<VXFileManagerSystemDirectories> make() { return std::make_shared<VXFileManagerSystemDirectories>(); }
  // The folders of the shared file manager, made once on first use.
  static const objc::Ref<VXFileManagerSystemDirectories>& shared();

  OBJC_OBJECT

  // The first folder the file manager reports; the empty text when it reports none.
  virtual std::string userApplicationSupportPath() const;
  virtual std::string systemApplicationSupportPath() const;
  // The base folder (read through the property above, so a subclass's folder is used) joined with
  // the name as one path component.
  std::string userApplicationSupportPathForApplicationNamed(const std::string& name) const;
  std::string systemApplicationSupportPathForApplicationNamed(const std::string& name) const;

 private:
  objc::Ref<ns::FileManager> systemFileManager_ = ns::FileManager::defaultManager();
};
