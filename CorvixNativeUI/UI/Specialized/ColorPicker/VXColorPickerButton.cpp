/*
 * Opens a colour picker in a popover on a click, and keeps the swatch, the picker and the delegate
 * in step. The picker is built by the first click that can open it: until then the settings live
 * in the button's fields, and afterwards the setters write to both places while the getters ask
 * the picker. Values from the owner enter through setSelection, which passes them to the picker
 * and repaints the swatch. Picks by the user come back through
 * colorPickerViewControllerDidChangeSelection, which repaints, tells the delegate and then closes
 * the popover unless the pick is a custom colour.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButton.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewController.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using B = VXColorPickerButton;

// Used on the right-hand side of the setters' assignments, so a nil throws before the field or the
// picker is touched. The selector serves only to name the caller in the message.
objc::Ref<ns::Color> required(const objc::Ref<ns::Color>& color, const char* selector) {
  if (!color)
    throw ns::Exception("NSInvalidArgumentException",
                        std::string("-[VXColorPickerButton ") + selector + "]: the colour must not be nil");
  return color;
}

// The result always holds a value. Matching without a context is a separate selector, which passes
// nullopt itself.
std::optional<VXColorContext> contextFrom(std::uint64_t raw) {
  // An unknown context stands for the main colour, as the colour's own look-up does.
  return raw == static_cast<std::uint64_t>(VXColorContext::dark) ? VXColorContext::dark : VXColorContext::light;
}

// Whether the grid's selection stands for the value the owner set.
bool represents(const VXColorPickerSelection* shown, const VXColorPickerSelection& wanted) {
  // No selection in the grid, or one of another kind, cannot stand for the wanted value.
  if (!shown || shown->selectionType() != wanted.selectionType()) return false;
  switch (wanted.selectionType()) {
    case VXColorPickerSelectionType::colorPaletteColor:
      // Compares the objects and not their colour values, so an equal colour held in another
      // object counts as different. The custom case below does the same.
      return shown->colorPaletteColor() == wanted.colorPaletteColor();
    case VXColorPickerSelectionType::custom:
      return shown->customColor() == wanted.customColor();
    case VXColorPickerSelectionType::automatic:
    case VXColorPickerSelectionType::inherit:
      // These two kinds carry no colour of their own in the selection, so the same kind is enough.
      return true;
  }
  return false;
}

}  // namespace

// Makes the C++ methods reachable by selector. The two matching selectors need lambdas, because
// they share one C++ method and differ in whether they give it a context.
VX_CLASS(VXColorPickerButton, .superclass = "VXColorButton",
         .instanceMethods = {
             {"initWithFrame:colorPalettes:", &B::initWithFrameColorPalettes},
             {"colorPalettes", &B::colorPalettes},
             {"setColorPalettes:", &B::setColorPalettes},
             {"delegate", &B::delegate},
             {"setDelegate:", &B::setDelegate},
             {"preferredPopoverEdge", &B::preferredPopoverEdge},
             {"colorPickerViewController", &B::colorPickerViewController},
             {"colorPickerPopover", &B::colorPickerPopover},
             {"setPreferredPopoverEdge:", &B::setPreferredPopoverEdge},
             {"isAutomaticColorEnabled", &B::isAutomaticColorEnabled},
             {"setIsAutomaticColorEnabled:", &B::setIsAutomaticColorEnabled},
             {"isInheritedColorEnabled", &B::isInheritedColorEnabled},
             {"setIsInheritedColorEnabled:", &B::setIsInheritedColorEnabled},
             {"automaticColor", &B::automaticColor},
             {"setAutomaticColor:", &B::setAutomaticColor},
             {"automaticDarkColor", &B::automaticDarkColor},
             {"setAutomaticDarkColor:", &B::setAutomaticDarkColor},
             {"inheritedColor", &B::inheritedColor},
             {"setInheritedColor:", &B::setInheritedColor},
             {"inheritedDarkColor", &B::inheritedDarkColor},
             {"setInheritedDarkColor:", &B::setInheritedDarkColor},
             {"customColor", &B::customColor},
             {"setCustomColor:", &B::setCustomColor},
             {"localizedTextAutomatic", &B::localizedTextAutomatic},
             {"setLocalizedTextAutomatic:", &B::setLocalizedTextAutomatic},
             {"localizedTextInheritColor", &B::localizedTextInheritColor},
             {"setLocalizedTextInheritColor:", &B::setLocalizedTextInheritColor},
             {"localizedTextCustomColor", &B::localizedTextCustomColor},
             {"setLocalizedTextCustomColor:", &B::setLocalizedTextCustomColor},
             {"localizedTextSelectCustomColor", &B::localizedTextSelectCustomColor},
             {"setLocalizedTextSelectCustomColor:", &B::setLocalizedTextSelectCustomColor},
             {"selection", &B::selection},
             {"setSelection:", &B::setSelection},
             {"selectMatchingColorPaletteColor:fallBackToCustomColor:",
              [](B& b, const objc::Ref<ns::Color>& color, bool fallBack) {
                // No context was given, so the palette look-up receives nullopt and not a default
                // of light or dark.
                return b.selectMatchingColorPaletteColor(color, std::nullopt, fallBack);
              }},
             {"selectMatchingColorPaletteColor:matchColorContext:fallBackToCustomColor:",
              [](B& b, const objc::Ref<ns::Color>& color, std::uint64_t context, bool fallBack) {
                // The context arrives as a raw number and is turned into an enumerator before the
                // look-up sees it.
                return b.selectMatchingColorPaletteColor(color, contextFrom(context), fallBack);
              }},
             {"selectedColor", &B::selectedColor},
             {"selectedColorMatchingColorContext:", &B::selectedColorMatchingColorContext},
             {"commonAfterInit", &B::commonAfterInit},
             {"viewDidChangeEffectiveAppearance", &B::viewDidChangeEffectiveAppearance},
             {"setHidden:", &B::setHidden},
             {"viewDidHide", &B::viewDidHide},
             {"buttonDidClick:", &B::buttonDidClick},
         });

// Construction and initialisation are separate steps, so a Ref already owns the button when its
// initialisers run.
objc::Ref<B> B::make(ns::Rect frame, objc::Ref<VXColorPaletteCollection> palettes) {
  auto button = std::make_shared<B>();
  button->initWithFrameColorPalettes(frame, std::move(palettes));
  return button;
}

void B::initWithFrameColorPalettes(ns::Rect frame, objc::Ref<VXColorPaletteCollection> palettes) {
  initWithFrame(frame);
  // Runs after the frame initialiser and replaces the empty collection the field starts with.
  setColorPalettes(std::move(palettes));
}

// Both delegates are cleared before the popover closes, so closing it cannot call back into a
// button that is being destroyed. Either member is still nil if no click ever opened the picker.
B::~VXColorPickerButton() {
  if (picker_) picker_->setDelegate(nullptr);
  if (popover_) {
    popover_->setDelegate(nullptr);
    popover_->close();
  }
}

void B::setColorPalettes(objc::Ref<VXColorPaletteCollection> palettes) {
  NS_MAIN_THREAD_ONLY();
  // The field is never left nil by this setter, which lets selectMatchingColorPaletteColor use it
  // without a check.
  colorPalettes_ = palettes ? std::move(palettes) : VXColorPaletteCollection::make();
}

// From here on each getter of a picker setting asks the picker once it exists, so the value the
// picker holds wins over the button's field. Before that, the field answers with its default or
// with what the owner set.
bool B::isAutomaticColorEnabled() const { return picker_ ? picker_->isAutomaticColorEnabled() : automaticEnabled_; }
bool B::isInheritedColorEnabled() const { return picker_ ? picker_->isInheritedColorEnabled() : inheritedEnabled_; }
objc::Ref<ns::Color> B::automaticColor() const { return picker_ ? picker_->automaticColor() : automaticColor_; }
objc::Ref<ns::Color> B::automaticDarkColor() const { return picker_ ? picker_->automaticDarkColor() : automaticDarkColor_; }
objc::Ref<ns::Color> B::inheritedColor() const { return picker_ ? picker_->inheritedColor() : inheritedColor_; }
objc::Ref<ns::Color> B::inheritedDarkColor() const { return picker_ ? picker_->inheritedDarkColor() : inheritedDarkColor_; }
objc::Ref<ns::Color> B::customColor() const { return picker_ ? picker_->customColor() : customColor_; }
std::string B::localizedTextAutomatic() const { return picker_ ? picker_->localizedTextAutomatic() : textAutomatic_; }
std::string B::localizedTextInheritColor() const { return picker_ ? picker_->localizedTextInheritColor() : textInherit_; }
std::string B::localizedTextCustomColor() const { return picker_ ? picker_->localizedTextCustomColor() : textCustom_; }
std::string B::localizedTextSelectCustomColor() const {
  return picker_ ? picker_->localizedTextSelectCustomColor() : textSelectCustom_;
}

// Does nothing until both the picker and the popover exist. It is called wherever the picker's
// preferred size may have changed, as the popover is given its size explicitly here.
void B::fitPopover() {
  if (picker_ && popover_) popover_->setContentSize(picker_->preferredContentSize());
}

void B::setIsAutomaticColorEnabled(bool enabled) {
  automaticEnabled_ = enabled;
  if (picker_) picker_->setIsAutomaticColorEnabled(enabled);
  // Turning a choice on or off can change the size the picker asks for, so an existing popover is
  // fitted again.
  fitPopover();
}

void B::setIsInheritedColorEnabled(bool enabled) {
  inheritedEnabled_ = enabled;
  if (picker_) picker_->setIsInheritedColorEnabled(enabled);
  fitPopover();
}

// This setter and the four colour setters after it share one order: check, store in the field,
// then forward to the picker if there is one.
void B::setAutomaticColor(const objc::Ref<ns::Color>& color) {
  automaticColor_ = required(color, "setAutomaticColor:");
  if (picker_) picker_->setAutomaticColor(color);
}

void B::setAutomaticDarkColor(const objc::Ref<ns::Color>& color) {
  automaticDarkColor_ = required(color, "setAutomaticDarkColor:");
  if (picker_) picker_->setAutomaticDarkColor(color);
}

void B::setInheritedColor(const objc::Ref<ns::Color>& color) {
  inheritedColor_ = required(color, "setInheritedColor:");
  if (picker_) picker_->setInheritedColor(color);
}

void B::setInheritedDarkColor(const objc::Ref<ns::Color>& color) {
  inheritedDarkColor_ = required(color, "setInheritedDarkColor:");
  if (picker_) picker_->setInheritedDarkColor(color);
}

// This is the picker's setting and leaves selection_ alone; a custom selection carries its own
// colour, and that one is painted on the swatch.
void B::setCustomColor(const objc::Ref<ns::Color>& color) {
  customColor_ = required(color, "setCustomColor:");
  if (picker_) picker_->setCustomColor(color);
}

void B::setLocalizedTextAutomatic(std::string text) {
  // The field takes a copy first, because the text is moved into the picker on the next line and
  // must not be read after that. The other text setters keep the same order.
  textAutomatic_ = text;
  if (picker_) picker_->setLocalizedTextAutomatic(std::move(text));
}

void B::setLocalizedTextInheritColor(std::string text) {
  textInherit_ = text;
  if (picker_) picker_->setLocalizedTextInheritColor(std::move(text));
}

void B::setLocalizedTextCustomColor(std::string text) {
  textCustom_ = text;
  if (picker_) picker_->setLocalizedTextCustomColor(std::move(text));
}

void B::setLocalizedTextSelectCustomColor(std::string text) {
  textSelectCustom_ = text;
  if (picker_) picker_->setLocalizedTextSelectCustomColor(std::move(text));
}

// The picker is asked first, because picks by the user stay there and are not written to
// selection_. The owner's value answers when there is no picker yet, or when the picker has
// nothing selected.
objc::Ref<VXColorPickerSelection> B::selection() const {
  NS_MAIN_THREAD_ONLY();
  if (picker_)
    if (auto picked = picker_->selection()) return picked;
  return selection_;
}

void B::setSelection(const objc::Ref<VXColorPickerSelection>& selection) {
  NS_MAIN_THREAD_ONLY();
  // Stored even when a picker exists, so that selection() can still return a value the grid is
  // unable to show.
  selection_ = selection;
  if (picker_) {
    picker_->setSelection(selection);
    // A value the grid cannot show must not leave an earlier pick standing in its place.
    if (selection && picker_->collectionView() && !represents(picker_->selection().get(), *selection))
      picker_->collectionView()->deselectAll(objc::Value());
  }
  updateColorView(selection);
}

// Turns a selection into one colour for the current appearance and paints it. The calls are
// qualified with VXColorButton because this overload hides the base method of the same name, which
// takes the colour.
void B::updateColorView(const objc::Ref<VXColorPickerSelection>& selection) {
  // Without a selection there is no colour to paint, and the swatch keeps the one it has.
  if (!selection) return;
  const auto appearance = effectiveAppearance();
  // A missing appearance counts as light.
  const bool dark = appearance && vx_isDark(*appearance);
  switch (selection->selectionType()) {
    case VXColorPickerSelectionType::automatic:
      // Read through the getters, so the picker's value is used once there is a picker and the
      // field before that.
      VXColorButton::updateColorView(dark ? automaticDarkColor() : automaticColor());
      return;
    case VXColorPickerSelectionType::inherit:
      VXColorButton::updateColorView(dark ? inheritedDarkColor() : inheritedColor());
      return;
    case VXColorPickerSelectionType::colorPaletteColor:
      // The palette colour is resolved for the appearance at hand; if the selection holds none,
      // the swatch is left as it is. The custom case treats a missing colour the same way.
      if (const auto& color = selection->colorPaletteColor())
        VXColorButton::updateColorView(color->colorForAppearance(appearance.get()));
      return;
    case VXColorPickerSelectionType::custom:
      if (const auto& color = selection->customColor()) VXColorButton::updateColorView(color);
      return;
  }
}

void B::viewDidChangeEffectiveAppearance() {
  NS_MAIN_THREAD_ONLY();
  VXColorButton::viewDidChangeEffectiveAppearance();
  // Automatic, inherited and palette colours can differ between light and dark, so the swatch is
  // painted again from the current selection. A custom colour comes out the same in both.
  updateColorView(selection());
}

// Searches the button's own palettes and goes through setSelection for either result, so the
// picker and the swatch follow. A colour found in no palette becomes a custom selection and
// returns true with the fallback on; with it off, the method returns false and changes nothing.
bool B::selectMatchingColorPaletteColor(const objc::Ref<ns::Color>& color, std::optional<VXColorContext> context,
                                        bool fallBackToCustomColor) {
  NS_MAIN_THREAD_ONLY();
  // Has to come before the look-up, which dereferences the colour.
  if (!color)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXColorPickerButton selectMatchingColorPaletteColor:]: the colour must not be nil");
  // A match counts only if it can also name its palette, since the selection is made from both.
  // Otherwise the code goes on to the fallback.
  if (const auto match = colorPalettes_->colorMatchingColor(*color, context))
    if (const auto palette = match->colorPalette()) {
      setSelection(VXColorPickerSelection::selectionWithColor(match, palette));
      return true;
    }
  if (!fallBackToCustomColor) return false;
  setSelection(VXColorPickerSelection::selectionWithCustomColor(color));
  return true;
}

objc::Ref<ns::Color> B::selectedColor() const {
  NS_MAIN_THREAD_ONLY();
  const auto current = selection();
  if (!current) return nullptr;
  // Gives the palette colour's color() whatever the appearance, while the swatch shows the variant
  // for the current one.
  if (current->selectionType() == VXColorPickerSelectionType::colorPaletteColor)
    return current->colorPaletteColor() ? current->colorPaletteColor()->color() : nullptr;
  if (current->selectionType() == VXColorPickerSelectionType::custom) return current->customColor();
  return nullptr;
}

objc::Ref<ns::Color> B::selectedColorMatchingColorContext(std::uint64_t context) const {
  NS_MAIN_THREAD_ONLY();
  const auto current = selection();
  // Only palette colours are resolved by context here. The other kinds go to selectedColor, so a
  // custom colour is returned unchanged for any context.
  if (current && current->selectionType() == VXColorPickerSelectionType::colorPaletteColor)
    return current->colorPaletteColor() ? current->colorPaletteColor()->colorForContext(context) : nullptr;
  return selectedColor();
}

void B::setHidden(bool hidden) {
  VXColorButton::setHidden(hidden);
  // Only hiding sends the message; showing the button again does not open the popover again.
  if (hidden) objc::send<void>(objc::Value(self()), "viewDidHide");
}

void B::viewDidHide() {
  NS_MAIN_THREAD_ONLY();
  if (popover_) popover_->close();
}

// The first click that gets past the checks builds the picker and the popover; later clicks show
// the same two again, so the picker keeps its state between openings.
void B::buttonDidClick(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const auto* object = sender.object();
  auto anchor = object ? std::dynamic_pointer_cast<ns::View>(*object) : nullptr;
  // A sender that is nil or not a view cannot anchor the popover, so the button itself does.
  if (!anchor) anchor = std::static_pointer_cast<ns::View>(self());
  // A popover needs a window to stand beside.
  if (!anchor->window() || !isEnabled()) return;
  // Hands the new picker everything the owner set while there was none. A setting added to the
  // button needs a line here too, or values set before the first click would be lost.
  if (!picker_) {
    auto picker = VXColorPickerViewController::make(colorPalettes_);
    picker->setDelegate(std::static_pointer_cast<B>(self()));
    picker->setLocalizedTextAutomatic(textAutomatic_);
    picker->setLocalizedTextInheritColor(textInherit_);
    picker->setLocalizedTextCustomColor(textCustom_);
    picker->setLocalizedTextSelectCustomColor(textSelectCustom_);
    // picker_ is still nil at this point, so these getters return the button's own fields.
    picker->setIsAutomaticColorEnabled(isAutomaticColorEnabled());
    picker->setIsInheritedColorEnabled(isInheritedColorEnabled());
    picker->setAutomaticColor(automaticColor_);
    picker->setAutomaticDarkColor(automaticDarkColor_);
    picker->setInheritedColor(inheritedColor_);
    picker->setInheritedDarkColor(inheritedDarkColor_);
    picker->setCustomColor(customColor_);
    picker->setSelection(selection_);
    // Assigned only after the picker is fully set up, because the getters and selection() switch
    // over to it as soon as it is not nil.
    picker_ = picker;
  }
  if (!popover_) {
    popover_ = ns::Popover::make();
    popover_->setContentViewController(picker_);
    popover_->setBehavior(ns::Popover::Behavior::semitransient);
    popover_->setContentSize(picker_->preferredContentSize());
  }
  // Settings may have changed the picker's size since the popover was made or last shown.
  fitPopover();
  // The edge is a raw number that callers can set freely, and only 0 to 3 name an edge. For
  // example, 1 gives minY, while 7 falls back to maxX.
  const auto edge = preferredPopoverEdge_ <= 3 ? static_cast<ns::RectEdge>(preferredPopoverEdge_) : ns::RectEdge::maxX;
  // The empty rectangle stands for the whole bounds of the anchor.
  popover_->show({}, anchor, edge);
  // The picker knows its size once the popover has laid it out.
  fitPopover();
}

void B::colorPickerViewControllerDidChangeSelection(const objc::Ref<VXColorPickerViewController>&,
                                                    const objc::Ref<VXColorPickerSelection>& selection) {
  NS_MAIN_THREAD_ONLY();
  // The swatch is painted before the delegate is told, so a delegate that looks at the button
  // finds it already showing the pick.
  updateColorView(selection);
  // The delegate may drop the last reference to the button, and popover_ is still read after it
  // returns, so the button is kept alive until the end of the call.
  const auto keep = self();
  if (const auto d = delegate()) d->colorPickerButtonDidChangeSelection(std::static_pointer_cast<B>(keep), selection);
  // An automatic, inherited or palette pick finishes the choice and closes the popover. A custom
  // colour leaves it open, so further picks can follow.
  if (selection && selection->selectionType() != VXColorPickerSelectionType::custom && popover_) popover_->close();
}
