/*
 * Declares the controller that joins a palette collection, a grid and a weakly held delegate. Its
 * options, colours and texts can be set before the view is loaded, because they live in the
 * controller and the cells read them when they are made. The grid calls the data source and layout
 * methods, which work out everything from the enabled flags and the palette count. The flags at
 * the end record which one-time steps have run.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Colors/VXColorPaletteCollection.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerCollectionView.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelection.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewControllerDelegate.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Dispatch/Clock.h"

// The colour picker popover's content: a grid with the automatic and inherited entries, one
// section per user-interface palette and the custom entry, which opens the shared colour panel.
// Only the user's picks, the custom entry's click and the panel's changes reach the delegate.
class VXColorPickerViewController final : public ns::ViewController, public VXColorPickerCollectionViewDelegate {
 public:
  // These names are the keys under which the interface builders are registered, so a builder and
  // its constant must change together.
  static constexpr const char* interfaceFileName = "VXColorPickerView";
  static constexpr const char* itemFileName = "VXColorPickerViewItem";
  static constexpr const char* labeledItemFileName = "VXColorPickerLabeledViewItem";
  static constexpr const char* headerFileName = "VXColorPickerHeaderView";
  static constexpr const char* hiddenItemFileName = "VXColorPickerHiddenViewItem";
  // The identifiers link registration in viewDidLoad with the later requests for cells and
  // headers.
  static constexpr const char* itemIdentifier = "ColorPickerViewItem";
  static constexpr const char* labeledItemIdentifier = "ColorPickerLabeledViewItem";
  static constexpr const char* headerIdentifier = "ColorPickerHeaderView";
  static constexpr const char* hiddenItemIdentifier = "ColorPickerHiddenViewItem";
  // The wait between the first layout and the reload that ends the narrowed phase and applies a
  // pending selection.
  static constexpr double deferredReloadDelay = 0.15;
  // Taken off the width of labelled rows until the delayed reload.
  static constexpr double autolayoutWorkaroundNarrowing = 16;
  // Width and height of a disabled entry, which remains in the grid as a cell.
  static constexpr double hiddenSide = 0.1;
  // Passed when a new selection should be scrolled into view; zero is passed when the grid should
  // stay where it is.
  static constexpr std::uint64_t scrollPositionNearestHorizontalEdge = 0x200;
  static constexpr std::int64_t colorPanelWheelMode = 6;

  VXColorPickerViewController() = default;
  ~VXColorPickerViewController() override;
  // The view's interface file may be another builder's, for tests.
  static objc::Ref<VXColorPickerViewController> make(objc::Ref<VXColorPaletteCollection> palettes,
                                                     std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT

  void initWithColorPalettes(objc::Ref<VXColorPaletteCollection> palettes);
  // Names the interface file for the view, so the value given to make() decides which builder
  // runs.
  std::optional<std::string> nibName() const override { return interfaceFile_; }

  const objc::Ref<VXColorPaletteCollection>& colorPalettes() const { return colorPalettes_; }
  // Null once the delegate has been destroyed or when none was set.
  objc::Ref<VXColorPickerViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXColorPickerViewControllerDelegate>& delegate) { delegate_ = delegate; }
  objc::Ref<VXColorPickerCollectionView> collectionView() const { return collectionView_; }
  // Only stores the grid. Cells are registered in viewDidLoad and the data source is set at the
  // first layout, so a grid set after those steps gets neither.
  void setCollectionView(const objc::Ref<VXColorPickerCollectionView>& view) { collectionView_ = view; }

  bool isAutomaticColorEnabled() const { return automaticEnabled_; }
  void setIsAutomaticColorEnabled(bool enabled);
  bool isInheritedColorEnabled() const { return inheritedEnabled_; }
  void setIsInheritedColorEnabled(bool enabled);
  const objc::Ref<ns::Color>& automaticColor() const { return automaticColor_; }
  void setAutomaticColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& automaticDarkColor() const { return automaticDarkColor_; }
  void setAutomaticDarkColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& inheritedColor() const { return inheritedColor_; }
  void setInheritedColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& inheritedDarkColor() const { return inheritedDarkColor_; }
  void setInheritedDarkColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Color>& customColor() const { return customColor_; }
  // Null throws and leaves the old colour in place. The delegate is not told.
  void setCustomColor(const objc::Ref<ns::Color>& color);

  const std::string& localizedTextAutomatic() const { return textAutomatic_; }
  // The text setters do not reload the grid; a new text appears when the cell or header is next
  // made.
  void setLocalizedTextAutomatic(std::string text) { textAutomatic_ = std::move(text); }
  const std::string& localizedTextInheritColor() const { return textInherit_; }
  void setLocalizedTextInheritColor(std::string text) { textInherit_ = std::move(text); }
  const std::string& localizedTextCustomColor() const { return textCustom_; }
  void setLocalizedTextCustomColor(std::string text) { textCustom_ = std::move(text); }
  const std::string& localizedTextSelectCustomColor() const { return textSelectCustom_; }
  void setLocalizedTextSelectCustomColor(std::string text) { textSelectCustom_ = std::move(text); }

  bool enableWorkaroundForAutolayoutBug() const { return enableWorkaround_; }
  // Filled when a selection is made before the grid exists, and empty again after the delayed
  // block has used it.
  const std::optional<objc::Ref<ns::IndexPath>>& indexPathToSelectAfterLoadingView() const { return pendingSelection_; }

  // Null when there is no single valid choice. The automatic and inherit results are shared
  // objects; the palette and custom results are made for the call.
  objc::Ref<VXColorPickerSelection> selection() const;
  // Null clears the selection. A disabled entry, an unknown palette or colour, or a custom
  // selection without a colour changes nothing.
  void setSelection(const objc::Ref<VXColorPickerSelection>& selection);
  void changeColor(const objc::Value& sender);

  // The grid's data source and delegate.
  std::int64_t numberOfSections() const;
  std::int64_t numberOfItemsInSection(std::int64_t section) const;
  // Ends the process for a path that the reported counts do not allow.
  objc::Ref<ns::CollectionViewItem> itemForIndexPath(const objc::Ref<ns::CollectionView>& view,
                                                     const objc::Ref<ns::IndexPath>& indexPath);
  // Section headers are the one kind supported; another kind ends the process.
  objc::Ref<ns::View> viewForSupplementaryElement(const objc::Ref<ns::CollectionView>& view, const std::string& kind,
                                                  const objc::Ref<ns::IndexPath>& indexPath);
  ns::Size sizeForItem(const objc::Ref<ns::CollectionView>& view, const objc::Value& layout,
                       const objc::Ref<ns::IndexPath>& indexPath) const;
  ns::Size referenceSizeForHeader(const objc::Ref<ns::CollectionView>& view, const objc::Value& layout,
                                  std::int64_t section) const;
  // The paths arrive as a set in an untyped value, and the first one is used.
  void didSelectItems(const objc::Ref<ns::CollectionView>& view, const objc::Value& indexPaths);
  void colorPickerCollectionViewDidClickOnIndexPath(const objc::Ref<VXColorPickerCollectionView>& view,
                                                    const objc::Ref<ns::IndexPath>& indexPath) override;

  void viewDidLoad() override;
  void viewWillLayout() override;
  void viewWillDisappear() override;

 private:
  // Section 0 is taken by the two fixed entries and palettes fill 1 to n, so the custom entry is
  // section n + 1. With no palettes it is section 1.
  std::int64_t customSection() const { return colorPalettes_->numberOfUserInterfaceColorPalettes() + 1; }
  void reloadItem(const objc::Ref<ns::IndexPath>& indexPath);
  void reloadAll();
  // Replaces the current selection, or remembers the path when there is no grid yet.
  void selectIndexPath(const objc::Ref<ns::IndexPath>& indexPath, bool scrollIntoView);
  void updatePreferredContentSize();
  void hideColorPanel();
  void tell(const objc::Ref<VXColorPickerSelection>& selection);
  // Requires a grid with a flow layout inside a scroll view.
  double fullWidth() const;
  objc::Ref<ns::CollectionViewItem> makeLabeledItem(ns::CollectionView& view, const objc::Ref<ns::IndexPath>& indexPath,
                                                    const std::string& text, const objc::Ref<ns::Color>& color,
                                                    const objc::Ref<ns::Color>& darkColor);
  objc::Ref<ns::CollectionViewItem> makeHiddenItem(ns::CollectionView& view, const objc::Ref<ns::IndexPath>& indexPath);
  objc::Ref<ns::CollectionViewItem> makePaletteItem(ns::CollectionView& view, const objc::Ref<ns::IndexPath>& indexPath);
  // The palette colour at the path, or nothing.
  std::pair<objc::Ref<VXColor>, objc::Ref<VXColorPalette>> paletteColorAt(const ns::IndexPath& indexPath) const;

  std::string interfaceFile_ = interfaceFileName;
  // Never null, as the initialiser replaces a null argument; the section arithmetic relies on
  // this.
  objc::Ref<VXColorPaletteCollection> colorPalettes_ = VXColorPaletteCollection::make();
  bool automaticEnabled_ = true;
  bool inheritedEnabled_ = true;
  objc::Ref<ns::Color> automaticColor_ = ns::Color::black();
  objc::Ref<ns::Color> automaticDarkColor_ = ns::Color::white();
  objc::Ref<ns::Color> inheritedColor_ = ns::Color::black();
  objc::Ref<ns::Color> inheritedDarkColor_ = ns::Color::white();
  objc::Ref<ns::Color> customColor_ = ns::Color::black();
  std::string textAutomatic_ = "Automatic";
  std::string textInherit_ = "Use Color from Parent Folder";
  std::string textCustom_ = "Custom Color";
  std::string textSelectCustom_ = "Select Custom Color";
  // Weak, so that a delegate that owns the picker does not form a cycle with it.
  objc::Weak<VXColorPickerViewControllerDelegate> delegate_;
  bool didLoad_ = false;
  // Set at the first layout and never reset, so the grid is connected once in the controller's
  // life.
  bool afterWillLayoutConfigurationDone_ = false;
  // Stays set after the first opening, so later calls to hideColorPanel still act.
  bool colorPanelWasShown_ = false;
  // True until the delayed reload, which is the one place that clears it.
  bool enableWorkaround_ = true;
  std::optional<objc::Ref<ns::IndexPath>> pendingSelection_;
  // Used as the preferred width while there is no grid or layout to measure.
  double viewWidth_ = 230;
  // Height with both fixed entries shown; it is lowered for each one that is disabled.
  double viewFullHeight_ = 225;
  // Serves both as the row height in sizeForItem and as the amount taken off the full height,
  // which keeps the two in step.
  double labeledItemViewHeight_ = 20;
  // Null until the interface file's builder hands over the grid, so code that can run earlier has
  // to test it.
  objc::Ref<VXColorPickerCollectionView> collectionView_;
};
