#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class FontPanel;

// The application's font manager (NSFontManager), which the font panel reports font changes
// through: a pick in the panel is sent as "changeFont:" to the target, or along the responder
// chain without one, and the receiver asks convertFont: for its font with the change applied.
// Target and delegate are held weakly.
class FontManager final : public objc::Object {
 public:
  // What the user picked in the panel: a family, a size, or both.
  struct Change {
    std::optional<std::string> family;
    std::optional<double> size;
  };

  static const objc::Ref<FontManager>& shared();
  OBJC_OBJECT

  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }

  // The shared font panel; made when asked to create it.
  objc::Ref<FontPanel> fontPanel(bool create) const;

  const objc::Ref<Font>& selectedFont() const { NS_MAIN_THREAD_ONLY(); return selectedFont_; }
  bool isMultiple() const { NS_MAIN_THREAD_ONLY(); return multiple_; }
  // A nil font keeps the one selected.
  void setSelectedFont(const objc::Ref<Font>& font, bool isMultiple);
  // The font with the last pick applied; the font itself before any pick, nil for nil.
  objc::Ref<Font> convertFont(const objc::Ref<Font>& font) const;

  // What the user does in the panel.
  void pick(Change change);

 private:
  objc::Weak<objc::Object> delegate_;
  objc::Weak<objc::Object> target_;
  objc::Ref<Font> selectedFont_;
  bool multiple_ = false;
  Change change_;
};

}  // namespace ns
