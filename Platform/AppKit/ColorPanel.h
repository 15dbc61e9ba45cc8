#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// The application's one colour panel (NSColorPanel), a floating window. Its toolbar's buttons
// switch the picker (mode); its content holds the pickers and, a few levels down, the strip of
// saved colours ("NSColorSwatch"). Its colour is observable under "color".
class ColorPanel final : public Window {
 public:
  enum Mode : std::int64_t {
    gray = 0,
    rgb = 1,
    cmyk = 2,
    hsb = 3,
    customPalette = 4,
    colorList = 5,
    wheel = 6,
    crayon = 7,
  };
  static constexpr Size contentSize{226, 318};

  ColorPanel() = default;
  OBJC_OBJECT

  static const objc::Ref<ColorPanel>& shared();
  static bool sharedExists();

  objc::Ref<Color> color() const { NS_MAIN_THREAD_ONLY(); return color_; }
  // Tells the "color" observers; a nil colour is refused (the colour stays).
  void setColor(const objc::Ref<Color>& color);
  std::int64_t mode() const { NS_MAIN_THREAD_ONLY(); return mode_; }
  // A mode outside the panel's list is refused.
  void setMode(std::int64_t mode);
  const objc::Ref<Toolbar>& toolbar() const { NS_MAIN_THREAD_ONLY(); return toolbar_; }
  void setToolbar(const objc::Ref<Toolbar>& toolbar) { NS_MAIN_THREAD_ONLY(); toolbar_ = toolbar; }

  // A toolbar button's action: the mode of the button's picker.
  void selectModeOfItem(const objc::Ref<ToolbarItem>& item);

  void addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                   const objc::Value& context);
  void removeObserver(const objc::Value& observer, const std::string& keyPath);

  // Whether the pickers offer opacity; kept as data.
  bool showsAlpha() const { NS_MAIN_THREAD_ONLY(); return showsAlpha_; }
  void setShowsAlpha(bool shows) { NS_MAIN_THREAD_ONLY(); showsAlpha_ = shows; }
  // Where a pick is sent: the action (changeColor: when none is set) to the target, or along the
  // key window's responder chain without one. The target is held weakly.
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return action_; }
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); action_ = std::move(action); }

  // What the user does: picks a colour in the panel. The panel takes it, and so does every active
  // plain colour well, which then sends its action; then the panel sends its own.
  void pick(const objc::Ref<Color>& color);

 private:
  void build();
  static std::optional<std::int64_t> modeOfItem(const std::string& identifier);

  objc::Ref<Color> color_ = Color::white();
  std::int64_t mode_ = wheel;
  bool showsAlpha_ = true;
  objc::Weak<objc::Object> target_;
  std::optional<std::string> action_;
  objc::Ref<Toolbar> toolbar_;
  KeyValueObservers observers_;
};

}  // namespace ns
