/*
 * Carries a font pick from the panel to the code that owns the text. A pick is stored and
 * announced as an action, and the receiver calls back into convertFont to apply it to its own
 * font. The methods here, apart from the shared accessor, are for the main thread.
 */
#include "Platform/AppKit/FontManager.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/FontPanel.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(FontManager, "NSFontManager",
           .instanceMethods = {objc::unavailableInit(),
                               {"delegate", &FontManager::delegate},
                               {"setDelegate:", &FontManager::setDelegate},
                               {"target", &FontManager::target},
                               {"setTarget:", &FontManager::setTarget},
                               {"fontPanel:", &FontManager::fontPanel},
                               {"selectedFont", &FontManager::selectedFont},
                               {"isMultiple", &FontManager::isMultiple},
                               {"setSelectedFont:isMultiple:", &FontManager::setSelectedFont},
                               {"convertFont:", &FontManager::convertFont}},
           .classMethods = {{"sharedFontManager", [] { return FontManager::shared(); }}});

const objc::Ref<FontManager>& FontManager::shared() {
  static const objc::Ref<FontManager> manager = std::make_shared<FontManager>();
  return manager;
}

objc::Ref<FontPanel> FontManager::fontPanel(bool create) const {
  NS_MAIN_THREAD_ONLY();
  return FontPanel::shared(create);
}

void FontManager::setSelectedFont(const objc::Ref<Font>& font, bool isMultiple) {
  NS_MAIN_THREAD_ONLY();
  if (!font) return;
  selectedFont_ = font;
  multiple_ = isMultiple;
}

objc::Ref<Font> FontManager::convertFont(const objc::Ref<Font>& font) const {
  NS_MAIN_THREAD_ONLY();
  if (!font) return nullptr;
  // A pick without a size keeps the font's own size.
  const double size = change_.size.value_or(font->pointSize());
  if (change_.family) {
    const auto& face = font->face();
    // Bold starts at 200 on fontconfig's scale, so a face of weight 180 is matched as regular. A
    // family that is not installed leaves the font unchanged, even if a size was picked too.
    if (auto converted = Font::family(*change_.family, face.weight >= 200, face.slant != 0, size)) return converted;
    return font;
  }
  if (!change_.size) return font;
  auto resized = Font::named(font->fontName(), size);
  return resized ? resized : font;
}

void FontManager::pick(Change change) {
  NS_MAIN_THREAD_ONLY();
  const auto keep = self();
  // Stored before the action is sent, because the receiver calls convertFont while handling it.
  // The whole change is replaced, so picking only a size drops an earlier family.
  change_ = std::move(change);
  Application::shared()->sendAction(objc::Selector("changeFont:"), objc::Value(target()), objc::Value(self()));
}

}  // namespace ns
