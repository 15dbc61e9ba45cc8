#include "Platform/AppKit/FontManager.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(FontManager, "NSFontManager",
           .instanceMethods = {objc::unavailableInit(),
                               {"delegate", &FontManager::delegate},
                               {"setDelegate:", &FontManager::setDelegate}},
           .classMethods = {{"sharedFontManager", [] { return FontManager::shared(); }}});

const objc::Ref<FontManager>& FontManager::shared() {
  static const objc::Ref<FontManager> manager = std::make_shared<FontManager>();
  return manager;
}

}  // namespace ns
