#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXFileManager,
         .instanceMethods = {
              {"systemFileManager", &VXFileManager::systemFileManager},
              {"systemDirectories", &VXFileManager::systemDirectories},
          },
         .classMethods = {{"default", &VXFileManager::defaultManager}});

const objc::Ref<VXFileManager>& VXFileManager::defaultManager() {
  static const objc::Ref<VXFileManager> instance =
      std::make_shared<VXFileManager>(VXFileManagerSystemDirectories::shared());
  return instance;
}

