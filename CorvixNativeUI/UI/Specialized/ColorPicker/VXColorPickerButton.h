/*
 * Ties a swatch button to a colour picker in a popover, with a selection object as the value that
 * passes between them. The owner sets a selection, or has a plain colour matched against the
 * palettes; the user picks in the picker, which reports back to the button as its delegate.
 * Whether picker_ is nil decides where settings are read: from the button's fields before it
 * exists, from the picker afterwards. The button owns the picker and the popover but holds its own
 * delegate weakly.
 */
#pragma once

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorButton.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerButtonDelegate.h"
#include "CorvixNativeUI/Colors/VXColorPaletteCollection.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewControllerDelegate.h"
#include "Platform/AppKit/Popover.h"

class VXColorPickerViewController;

// A colour button for an automatic, inherited, palette or custom colour: a click opens the colour
// picker beside it, and every pick shows on the swatch and reaches the delegate. Until the first
// click the button keeps the picker's settings; afterwards it forwards them. Main thread only.
class VXColorPickerButton final : public VXColorButton, public VXColorPickerViewControllerDelegate {
 public:
  using VXColorButton::VXColorButton;
  ~VXColorPickerButton() override;
  // A nil collection is accepted here and gives a button with no palettes.
  static objc::Ref<VXColorPickerButton> make(ns::Rect frame = {}, objc::Ref<VXColorPaletteCollection> palettes = nullptr);
  OBJC_OBJECT

  void initWithFrameColorPalettes(ns::Rect frame, objc::Ref<VXColorPaletteCollection> palettes);

  const objc::Ref<VXColorPaletteCollection>& colorPalettes() const { return colorPalettes_; }
  // A nil collection stands for an empty one.
  void setColorPalettes(objc::Ref<VXColorPaletteCollection> palettes);
  // Nil once the delegate has been freed, as the button does not keep it alive.
  objc::Ref<VXColorPickerButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXColorPickerButtonDelegate>& delegate) { delegate_ = delegate; }
  std::uint64_t preferredPopoverEdge() const { return preferredPopoverEdge_; }
  // Any number is stored as given; one above 3 is treated as maxX when the popover opens.
  void setPreferredPopoverEdge(std::uint64_t edge) { preferredPopoverEdge_ = edge; }
  // Nil until a click has opened the picker, which takes an enabled button and an anchor view in a
  // window. The popover below follows the same rule.
  const objc::Ref<VXColorPickerViewController>& colorPickerViewController() const { return picker_; }
  const objc::Ref<ns::Popover>& colorPickerPopover() const { return popover_; }

  bool isAutomaticColorEnabled() const;
  void setIsAutomaticColorEnabled(bool enabled);
  bool isInheritedColorEnabled() const;
  void setIsInheritedColorEnabled(bool enabled);
  // Nil colours raise NSInvalidArgumentException and keep the old ones.
  objc::Ref<ns::Color> automaticColor() const;
  void setAutomaticColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> automaticDarkColor() const;
  void setAutomaticDarkColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> inheritedColor() const;
  void setInheritedColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> inheritedDarkColor() const;
  void setInheritedDarkColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> customColor() const;
  void setCustomColor(const objc::Ref<ns::Color>& color);
  std::string localizedTextAutomatic() const;
  void setLocalizedTextAutomatic(std::string text);
  std::string localizedTextInheritColor() const;
  void setLocalizedTextInheritColor(std::string text);
  std::string localizedTextCustomColor() const;
  void setLocalizedTextCustomColor(std::string text);
  std::string localizedTextSelectCustomColor() const;
  void setLocalizedTextSelectCustomColor(std::string text);

  // The picker's selection if it has one, otherwise the value last set by the owner, which may be
  // nil.
  objc::Ref<VXColorPickerSelection> selection() const;
  void setSelection(const objc::Ref<VXColorPickerSelection>& selection);
  // Returns whether a selection was made. Without the fallback, a colour that matches no palette
  // leaves the current selection standing.
  bool selectMatchingColorPaletteColor(const objc::Ref<ns::Color>& color, std::optional<VXColorContext> context,
                                       bool fallBackToCustomColor);
  // Nil for an automatic or inherited selection as well as for none, so use selection() to tell
  // these apart.
  objc::Ref<ns::Color> selectedColor() const;
  // The context is a raw number and matters only for a palette colour.
  objc::Ref<ns::Color> selectedColorMatchingColorContext(std::uint64_t context) const;

  void commonAfterInit() override;
  void viewDidChangeEffectiveAppearance() override;
  // The model sends no viewDidHide: hiding the button sends it here.
  void setHidden(bool hidden) override;
  void viewDidHide();
  // The sender becomes the popover's anchor if it is a view; otherwise the button is.
  void buttonDidClick(const objc::Value& sender);
  void colorPickerViewControllerDidChangeSelection(const objc::Ref<VXColorPickerViewController>& controller,
                                                   const objc::Ref<VXColorPickerSelection>& selection) override;

 private:
  void updateColorView(const objc::Ref<VXColorPickerSelection>& selection);
  void fitPopover();

  objc::Ref<VXColorPaletteCollection> colorPalettes_ = VXColorPaletteCollection::make();
  objc::Weak<VXColorPickerButtonDelegate> delegate_;
  // Kept as a raw number and checked only when the popover is shown.
  std::uint64_t preferredPopoverEdge_ = static_cast<std::uint64_t>(ns::RectEdge::maxX);
  objc::Ref<VXColorPickerViewController> picker_;
  objc::Ref<ns::Popover> popover_;
  // This field and the colours and texts below are the button's copies of the picker's settings.
  // They fill the picker when it is built; the setters go on writing them afterwards, but the
  // getters then read the picker.
  bool automaticEnabled_ = true;
  bool inheritedEnabled_ = true;
  objc::Ref<ns::Color> automaticColor_ = ns::Color::black();
  objc::Ref<ns::Color> automaticDarkColor_ = ns::Color::white();
  objc::Ref<ns::Color> inheritedColor_ = ns::Color::black();
  objc::Ref<ns::Color> inheritedDarkColor_ = ns::Color::white();
  objc::Ref<ns::Color> customColor_ = ns::Color::black();
  std::string textAutomatic_ = "Automatic";
  std::string textInherit_ = "Use Color from Parent Folder";
  std::string textSelectCustom_ = "Select Custom Color";
  std::string textCustom_ = "Custom Color";
  // The value last set by the owner. Picks by the user are not stored here but read from picker_.
  objc::Ref<VXColorPickerSelection> selection_;
};
