#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "VXFileManager",
    .alloc = objc::allocate<VXFileManager>,
    .instanceMethods =
        {
            {"systemFileManager", &VXFileManager::systemFileManager},
            {"systemDirectories", &VXFileManager::systemDirectories},
        },
    .classMethods = {{"default", &VXFileManager::defaultManager}},
}};

}  // namespace

const objc::Ref<VXFileManager>& VXFileManager::defaultManager() {
  static const objc::Ref<VXFileManager> instance =
      std::make_shared<VXFileManager>(VXFileManagerSystemDirectories::shared());
  return instance;
}

const objc::Class& VXFileManager::objcClass() const { return registration.cls(); }
