#pragma once

#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/ObjC/Object.h"

// The framework's file-system facade over the platform's file manager. No mutable state.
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

 private:
  objc::Ref<ns::FileManager> systemFileManager_ = ns::FileManager::defaultManager();
  objc::Ref<VXFileManagerSystemDirectories> systemDirectories_ = VXFileManagerSystemDirectories::make();
};
