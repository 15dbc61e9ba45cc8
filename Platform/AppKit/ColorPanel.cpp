/*
 * Runs the one shared colour panel: its window, its toolbar of pickers, the current colour and the
 * news of a change. A table links each toolbar item to a mode, and both directions of that link go
 * through it. Setting the colour only tells the observers, while picking a colour also updates the
 * active colour wells and sends the panel's action. The panel is created and built on first
 * request, and the changing calls belong on the main thread.
 */
#include "Platform/AppKit/ColorPanel.h"

#include <array>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorSwatch.h"
#include "Platform/AppKit/ColorWell.h"

namespace ns {
namespace {

struct Picker {
  const char* identifier;
  const char* toolTip;
  ColorPanel::Mode mode;
};

// The order here is the order of the toolbar's items, and the first entry is the one selected when
// the panel is built. A mode without an entry is still valid for setMode but has no item to
// select.
constexpr std::array pickers{
    Picker{"NSColorPickerWheel", "Color Wheel", ColorPanel::wheel},
    Picker{"NSColorPickerSliders", "Color Sliders", ColorPanel::rgb},
    Picker{"NSColorPickerList", "Color Palettes", ColorPanel::colorList},
    Picker{"NSColorPickerCustomPalette", "Image Palettes", ColorPanel::customPalette},
    Picker{"NSColorPickerCrayon", "Pencils", ColorPanel::crayon},
};

// The single place that holds the panel. Keeping it apart from shared() lets sharedExists() look
// without creating one.
objc::Ref<ColorPanel>& sharedPanel() {
  static objc::Ref<ColorPanel> panel;
  return panel;
}

std::vector<objc::MethodDef> colorPanelMethods() {
  using P = ColorPanel;
  return {
      {"color", &P::color},
      {"setColor:", &P::setColor},
      {"showsAlpha", &P::showsAlpha},
      {"setShowsAlpha:", &P::setShowsAlpha},
      {"target", &P::target},
      {"setTarget:", &P::setTarget},
      {"action", &P::action},
      {"setAction:", &P::setAction},
      {"mode", &P::mode},
      {"setMode:", &P::setMode},
      {"toolbar", &P::toolbar},
      {"setToolbar:", &P::setToolbar},
      {"_selectModeOfItem:", &P::selectModeOfItem},
      {"addObserver:forKeyPath:options:context:", &P::addObserver},
      {"removeObserver:forKeyPath:", &P::removeObserver},
  };
}

}  // namespace

OBJC_CLASS(ColorPanel, "NSColorPanel", .superclass = "NSWindow", .instanceMethods = colorPanelMethods(),
           .classMethods = {
               {"sharedColorPanel", [] { return ColorPanel::shared(); }},
               {"sharedColorPanelExists", &ColorPanel::sharedExists},
           });

const objc::Ref<ColorPanel>& ColorPanel::shared() {
  auto& panel = sharedPanel();
  if (!panel) {
    // Building is a separate step from construction because build() passes self() to the toolbar
    // items as their target, which needs the panel to be held by a reference already.
    panel = std::make_shared<ColorPanel>();
    panel->initWithContentRect({{0, 0}, contentSize}, titled | closable | resizable | utilityWindow);
    panel->setLevel(floatingLevel);
    panel->setTitle("Colors");
    panel->build();
  }
  return panel;
}

bool ColorPanel::sharedExists() {
  return sharedPanel() != nullptr;
}

// Splits the content by height: the swatches take the first 40 and the picker the rest, starting
// at 40. The swatch is inset by 6 on each side, which leaves 28 of the 40 for its height and takes
// 12 off the width.
void ColorPanel::build() {
  const auto content = View::make({{0, 0}, contentSize});
  const auto picker = View::make({0, 40, contentSize.width, contentSize.height - 40});
  picker->setIdentifier("picker");
  const auto swatchBox = View::make({0, 0, contentSize.width, 40});
  swatchBox->setIdentifier("swatches");
  swatchBox->addSubview(std::make_shared<ColorSwatch>(Rect{6, 6, contentSize.width - 12, 28}));
  content->addSubview(picker);
  content->addSubview(swatchBox);
  setContentView(content);

  toolbar_ = Toolbar::make("NSColorPanelToolbar");
  std::vector<objc::Ref<ToolbarItem>> items;
  for (const auto& entry : pickers) {
    const auto item = ToolbarItem::make(entry.identifier);
    item->setToolTip(std::string(entry.toolTip));
    item->setLabel(entry.toolTip);
    item->setImage(Image::make({32, 32}));
    item->setTarget(self());
    item->setAction("_selectModeOfItem:");
    items.push_back(item);
  }
  toolbar_->setItems(std::move(items));
  toolbar_->setSelectedItemIdentifier(std::string(pickers.front().identifier));
}

void ColorPanel::setColor(const objc::Ref<Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (!color) return;
  // The old colour is kept for the notification, which goes out after the new one is in place, so
  // an observer reading the panel sees the new colour. Setting an equal colour still notifies.
  const auto old = std::exchange(color_, color);
  observers_.didChange(objc::Value(self()), "color", objc::Value(old), objc::Value(color_));
}

void ColorPanel::setMode(std::int64_t mode) {
  NS_MAIN_THREAD_ONLY();
  // Modes outside the range from gray to crayon are ignored and the current mode stays.
  if (mode < gray || mode > crayon) return;
  mode_ = mode;
  // Before build() has made the toolbar the mode is only stored.
  if (!toolbar_) return;
  // A mode missing from the table leaves the toolbar's selection as it was.
  for (const auto& entry : pickers)
    if (entry.mode == mode) toolbar_->setSelectedItemIdentifier(std::string(entry.identifier));
}

std::optional<std::int64_t> ColorPanel::modeOfItem(const std::string& identifier) {
  for (const auto& entry : pickers)
    if (identifier == entry.identifier) return entry.mode;
  return std::nullopt;
}

// Called by the toolbar items. It goes through setMode, so a click and a mode set from code end in
// the same state; an item with an unknown identifier changes nothing.
void ColorPanel::selectModeOfItem(const objc::Ref<ToolbarItem>& item) {
  NS_MAIN_THREAD_ONLY();
  if (!item) return;
  if (const auto mode = modeOfItem(item->itemIdentifier())) setMode(*mode);
}

void ColorPanel::addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                             const objc::Value& context) {
  NS_MAIN_THREAD_ONLY();
  observers_.add(observer, keyPath, options, context);
}

void ColorPanel::removeObserver(const objc::Value& observer, const std::string& keyPath) {
  NS_MAIN_THREAD_ONLY();
  observers_.remove(observer, keyPath);
}

// Applies a colour chosen in the panel. The order is fixed: first the panel's own colour and its
// observers, then each active well with its own action, and last the panel's action, so receivers
// of that action find the panel and wells up to date.
void ColorPanel::pick(const objc::Ref<Color>& color) {
  NS_MAIN_THREAD_ONLY();
  if (!color) return;
  // Observers and action targets run arbitrary code, so this reference keeps the panel alive until
  // the last send, where it is the sender.
  const auto keep = self();
  setColor(color);
  for (const auto& well : ColorWell::activeWells()) {
    well->setColor(color);
    well->sendAction(well->action(), well->target());
  }
  // The target is held weakly; if it is gone the action is sent with nil as its target. Without an
  // action of its own the panel sends changeColor:.
  const auto target = target_.lock();
  Application::shared()->sendAction(objc::Selector(action_.value_or("changeColor:")),
                                    target ? objc::Value(target) : objc::Value(), objc::Value(keep));
}

}  // namespace ns
