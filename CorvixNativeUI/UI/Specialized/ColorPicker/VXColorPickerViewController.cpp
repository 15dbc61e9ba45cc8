/*
 * Drives the colour grid: section 0 holds the automatic and inherited entries, the following
 * sections one palette each, and the last section the custom entry. The interface file hands over
 * the grid, viewDidLoad registers the cells, and the first viewWillLayout connects the data source
 * and delegate and schedules one delayed reload. A selection set before the grid exists waits in
 * pendingSelection_ for that reload. User choices come in through didSelectItems, the click on the
 * custom entry or changeColor and leave through tell, while setSelection moves the grid's
 * selection without calling tell.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewController.h"

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXColorPickerViewController;
using Path = objc::Ref<ns::IndexPath>;

// Throws before the caller's assignment takes place, so a setter given null keeps its old colour.
// The selector name goes into the message to show which setter was called.
objc::Ref<ns::Color> required(const objc::Ref<ns::Color>& color, const char* selector) {
  if (!color)
    throw ns::Exception("NSInvalidArgumentException",
                        std::string("-[VXColorPickerViewController ") + selector + "]: nil colour");
  return color;
}

// Null both when the value holds no object and when the object is of another type, so callers need
// a single test.
template <class T>
objc::Ref<T> objectAs(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

// Null for an argument that is not a set and for a set without index paths. Further paths in the
// set are ignored.
objc::Ref<ns::IndexPath> firstPath(const objc::Value& paths) {
  if (const auto set = objectAs<ns::Set>(paths)) {
    const auto all = set->objectsOfType<ns::IndexPath>();
    return all.empty() ? nullptr : all.front();
  }
  return nullptr;
}

// Maps selectors to the C++ methods. The two inherited initialisers end in ns::fatal, which leaves
// initWithColorPalettes: as the usable one. The small lambdas drop the collection view argument
// that the C++ methods do not take.
std::vector<objc::MethodDef> methods() {
  return {
      {"initWithColorPalettes:", &C::initWithColorPalettes},
      {"initWithCoder:", [](C&, const objc::Value&) { ns::fatal("init(coder:) has not been implemented"); }},
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXColorPickerViewController: initWithNibName:bundle: is unavailable");
       }},
      {"colorPalettes", &C::colorPalettes},
      {"collectionView", &C::collectionView},
      {"setCollectionView:", &C::setCollectionView},
      {"isAutomaticColorEnabled", &C::isAutomaticColorEnabled},
      {"setIsAutomaticColorEnabled:", &C::setIsAutomaticColorEnabled},
      {"isInheritedColorEnabled", &C::isInheritedColorEnabled},
      {"setIsInheritedColorEnabled:", &C::setIsInheritedColorEnabled},
      {"automaticColor", &C::automaticColor},
      {"setAutomaticColor:", &C::setAutomaticColor},
      {"automaticDarkColor", &C::automaticDarkColor},
      {"setAutomaticDarkColor:", &C::setAutomaticDarkColor},
      {"inheritedColor", &C::inheritedColor},
      {"setInheritedColor:", &C::setInheritedColor},
      {"inheritedDarkColor", &C::inheritedDarkColor},
      {"setInheritedDarkColor:", &C::setInheritedDarkColor},
      {"customColor", &C::customColor},
      {"setCustomColor:", &C::setCustomColor},
      {"localizedTextAutomatic", &C::localizedTextAutomatic},
      {"setLocalizedTextAutomatic:", &C::setLocalizedTextAutomatic},
      {"localizedTextInheritColor", &C::localizedTextInheritColor},
      {"setLocalizedTextInheritColor:", &C::setLocalizedTextInheritColor},
      {"localizedTextCustomColor", &C::localizedTextCustomColor},
      {"setLocalizedTextCustomColor:", &C::setLocalizedTextCustomColor},
      {"localizedTextSelectCustomColor", &C::localizedTextSelectCustomColor},
      {"setLocalizedTextSelectCustomColor:", &C::setLocalizedTextSelectCustomColor},
      {"selection", &C::selection},
      {"setSelection:", &C::setSelection},
      {"changeColor:", &C::changeColor},
      {"numberOfSectionsInCollectionView:", [](C& c, const objc::Value&) { return c.numberOfSections(); }},
      {"collectionView:numberOfItemsInSection:",
       [](C& c, const objc::Value&, std::int64_t section) { return c.numberOfItemsInSection(section); }},
      {"collectionView:itemForRepresentedObjectAtIndexPath:", &C::itemForIndexPath},
      {"collectionView:viewForSupplementaryElementOfKind:atIndexPath:", &C::viewForSupplementaryElement},
      {"collectionView:layout:sizeForItemAtIndexPath:", &C::sizeForItem},
      {"collectionView:layout:referenceSizeForHeaderInSection:", &C::referenceSizeForHeader},
      {"collectionView:didSelectItemsAtIndexPaths:", &C::didSelectItems},
      {"viewWillLayout", &C::viewWillLayout},
  };
}

}  // namespace

// The two protocols go with the data source and layout selectors in the table, through which the
// grid asks for its sections, cells and sizes once viewWillLayout has connected it.
OBJC_CLASS(VXColorPickerViewController, "CorvixNativeUI.VXColorPickerViewController",
           .alloc = objc::allocatorOf<C>(), .superclass = "NSViewController",
           .protocols = {"NSCollectionViewDataSource", "NSCollectionViewDelegateFlowLayout"},
           .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXColorPaletteCollection> palettes, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  // Stored before the view is loaded, because nibName() returns it.
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithColorPalettes(std::move(palettes));
  return controller;
}

void C::initWithColorPalettes(objc::Ref<VXColorPaletteCollection> palettes) {
  NS_MAIN_THREAD_ONLY();
  // Null becomes a new collection, so colorPalettes_ can be dereferenced without a test, as
  // customSection() does. Nothing is reloaded here.
  colorPalettes_ = palettes ? std::move(palettes) : VXColorPaletteCollection::make();
}

// The grid is a shared object and may outlive the controller, so its data source and delegate are
// cleared while the controller's members still exist.
C::~VXColorPickerViewController() {
  hideColorPanel();
  if (collectionView_) {
    collectionView_->setDataSource(objc::Id());
    collectionView_->setDelegate(objc::Id());
  }
}

void C::setIsAutomaticColorEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  automaticEnabled_ = enabled;
  // A full reload, as the switch changes the kind of cell, its size and possibly the height of the
  // first header. The entry keeps its index path and becomes a hidden cell, so the inherited entry
  // stays item 1 either way.
  reloadAll();
}

void C::setIsInheritedColorEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  inheritedEnabled_ = enabled;
  reloadAll();
}

void C::setAutomaticColor(const objc::Ref<ns::Color>& color) {
  automaticColor_ = required(color, "setAutomaticColor:");
  // IndexPath::make takes the item first and the section second: (0, 0) is the automatic entry and
  // (1, 0) the inherited one, both in section 0.
  reloadItem(ns::IndexPath::make(0, 0));
}

void C::setAutomaticDarkColor(const objc::Ref<ns::Color>& color) {
  automaticDarkColor_ = required(color, "setAutomaticDarkColor:");
  reloadItem(ns::IndexPath::make(0, 0));
}

void C::setInheritedColor(const objc::Ref<ns::Color>& color) {
  inheritedColor_ = required(color, "setInheritedColor:");
  reloadItem(ns::IndexPath::make(1, 0));
}

void C::setInheritedDarkColor(const objc::Ref<ns::Color>& color) {
  inheritedDarkColor_ = required(color, "setInheritedDarkColor:");
  reloadItem(ns::IndexPath::make(1, 0));
}

void C::setCustomColor(const objc::Ref<ns::Color>& color) {
  customColor_ = required(color, "setCustomColor:");
  // Item 0 of the last section. With three palettes this is section 4.
  reloadItem(ns::IndexPath::make(0, customSection()));
}

// Works without a grid too: the preferred size is still brought up to date from the stored sizes.
void C::reloadAll() {
  if (collectionView_) collectionView_->reloadData();
  updatePreferredContentSize();
}

// Rebuilds one cell after its colour has changed. Before the grid exists there is nothing to
// redraw, since the cell will read the stored colour when it is made.
void C::reloadItem(const Path& indexPath) {
  NS_MAIN_THREAD_ONLY();
  if (!collectionView_) return;
  // Read before the reload, so that a selection lost by rebuilding the cell can be put back
  // afterwards. It is restored without scrolling, so a colour change does not move the grid.
  const bool selected = collectionView_->isSelected(*indexPath);
  collectionView_->reloadItemsAtIndexPaths(ns::Set::make(std::vector<Path>{indexPath}));
  if (selected) selectIndexPath(indexPath, false);
  updatePreferredContentSize();
}

// Leaves the given path as the sole selection. Without a grid the path is kept for the delayed
// block in viewWillLayout, and a later call replaces it.
void C::selectIndexPath(const Path& indexPath, bool scrollIntoView) {
  if (!collectionView_) {
    pendingSelection_ = indexPath;
    return;
  }
  // Old selections are cleared first, because selection() returns nothing unless exactly one path
  // is selected.
  collectionView_->deselectAll(objc::Value());
  collectionView_->selectItemsAtIndexPaths(ns::Set::make(std::vector<Path>{indexPath}),
                                           scrollIntoView ? scrollPositionNearestHorizontalEdge : 0);
}

// Takes 20 points off the full 225 for each disabled entry. With one disabled the height is 205,
// and 2 more points are added when a layout supplies the width, giving 207. Without a grid or
// layout the size is 230 by 205.
void C::updatePreferredContentSize() {
  double height = viewFullHeight_;
  if (!automaticEnabled_) height -= labeledItemViewHeight_;
  if (!inheritedEnabled_) height -= labeledItemViewHeight_;
  if (collectionView_ && collectionView_->collectionViewLayout())
    setPreferredContentSize({collectionView_->collectionViewLayout()->collectionViewContentSize().width, height + 2});
  else
    setPreferredContentSize({viewWidth_, height});
}

// Palette sections start at 1, so section 1 is palette 0. The pair is either complete or empty,
// which lets callers test the colour alone.
std::pair<objc::Ref<VXColor>, objc::Ref<VXColorPalette>> C::paletteColorAt(const ns::IndexPath& indexPath) const {
  const auto palette = colorPalettes_->userInterfaceColorPaletteAtIndex(indexPath.section() - 1);
  if (!palette) return {};
  const auto color = palette->colorAtIndex(indexPath.item());
  if (!color) return {};
  return {color, palette};
}

// Reads the choice from the grid on every call. It gives null before the grid exists, even while a
// selection is pending, and also for a disabled entry or when the number of selected paths is not
// one.
objc::Ref<VXColorPickerSelection> C::selection() const {
  NS_MAIN_THREAD_ONLY();
  if (!collectionView_) return nullptr;
  const auto selected = collectionView_->selectedIndexPaths();
  if (selected.size() != 1) return nullptr;
  const auto& path = *selected.front();
  if (path.section() < 0 || path.item() < 0) return nullptr;
  if (path.section() == 0) {
    if (path.item() == 0) return automaticEnabled_ ? VXColorPickerSelection::automaticColorSelection() : nullptr;
    return inheritedEnabled_ ? VXColorPickerSelection::inheritColorSelection() : nullptr;
  }
  // Tested before the palette lookup, because the custom section lies one past the last palette
  // section. A new selection object is made on each call from the stored colour.
  if (path.section() == customSection()) return VXColorPickerSelection::selectionWithCustomColor(customColor_);
  const auto [color, palette] = paletteColorAt(path);
  return color ? VXColorPickerSelection::selectionWithColor(color, palette) : nullptr;
}

void C::setSelection(const objc::Ref<VXColorPickerSelection>& selection) {
  NS_MAIN_THREAD_ONLY();
  if (!selection) {
    // Both places are cleared: the grid's selection and a path still waiting for the grid.
    // Otherwise the delayed block could bring back a choice that was just removed.
    if (collectionView_) collectionView_->deselectAll(objc::Value());
    pendingSelection_.reset();
    return;
  }
  switch (selection->selectionType()) {
    case VXColorPickerSelectionType::automatic:
    case VXColorPickerSelectionType::inherit: {
      const bool automatic = selection->selectionType() == VXColorPickerSelectionType::automatic;
      // A request for a disabled entry is ignored and the current selection stays.
      if (!(automatic ? automaticEnabled_ : inheritedEnabled_)) return;
      const auto path = ns::IndexPath::make(automatic ? 0 : 1, 0);
      selectIndexPath(path, true);
      // Selected first, so reloadItem finds the cell selected and selects it again after
      // rebuilding it. Without a grid the path is already pending and this call returns early.
      reloadItem(path);
      return;
    }
    case VXColorPickerSelectionType::colorPaletteColor: {
      const auto& color = selection->colorPaletteColor();
      const auto& palette = selection->colorPalette();
      if (!color || !palette) return;
      const auto section = colorPalettes_->indexOfUserInterfaceColorPalette(palette.get());
      const auto item = palette->indexOfColor(color.get());
      // Both indexes must be in range before anything changes; if not, the current selection
      // stays.
      if (section < 0 || section >= colorPalettes_->numberOfUserInterfaceColorPalettes() || item < 0 ||
          item >= palette->numberOfColors())
        return;
      // Shifted by one for the leading section: colour 3 of palette 0 becomes item 3 in section 1.
      selectIndexPath(ns::IndexPath::make(item, section + 1), true);
      return;
    }
    case VXColorPickerSelectionType::custom:
      if (!selection->customColor()) return;
      // The entry is selected before its colour is stored, so the reload inside setCustomColor
      // keeps it selected.
      selectIndexPath(ns::IndexPath::make(0, customSection()), true);
      setCustomColor(selection->customColor());
      return;
  }
}

// Handles a new colour from the panel. Senders other than a colour panel, and a panel without a
// colour, are ignored. The cell is updated before the delegate hears of it, so a delegate that
// reads customColor() gets the new value.
void C::changeColor(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const auto panel = objectAs<ns::ColorPanel>(sender);
  if (!panel || !panel->color()) return;
  setCustomColor(panel->color());
  tell(VXColorPickerSelection::selectionWithCustomColor(panel->color()));
}

// The single way out to the delegate. The weak reference is locked for the length of the call, and
// without a delegate the change is dropped.
void C::tell(const objc::Ref<VXColorPickerSelection>& selection) {
  if (const auto delegate = this->delegate())
    delegate->colorPickerViewControllerDidChangeSelection(std::static_pointer_cast<C>(self()), selection);
}

void C::hideColorPanel() {
  // A controller that never opened the panel leaves it alone. Asking sharedExists() first keeps
  // shared() from being called merely to hide a panel that is not there.
  if (!colorPanelWasShown_ || !ns::ColorPanel::sharedExists()) return;
  const auto& panel = ns::ColorPanel::shared();
  panel->orderOut();
  // Target and action are cleared so that the shared panel holds no link to a receiver after it
  // has been put away.
  panel->setTarget(objc::Id());
  panel->setAction(std::nullopt);
}

// The custom section is the last one, so its index plus one is the count: two palettes give
// sections 0 to 3, four in all.
std::int64_t C::numberOfSections() const { return customSection() + 1; }

std::int64_t C::numberOfItemsInSection(std::int64_t section) const {
  // Two even when an entry is disabled, because disabled entries are shown as hidden cells and the
  // item numbers must not shift.
  if (section == 0) return 2;
  if (section == customSection()) return 1;
  const auto palette = colorPalettes_->userInterfaceColorPaletteAtIndex(section - 1);
  return palette ? palette->numberOfColors() : 0;
}

// Used for the automatic, inherited and custom entries. A wrong or missing item is fatal, but an
// item without a label or swatch is accepted and that part is left out.
objc::Ref<ns::CollectionViewItem> C::makeLabeledItem(ns::CollectionView& view, const Path& indexPath,
                                                     const std::string& text, const objc::Ref<ns::Color>& color,
                                                     const objc::Ref<ns::Color>& darkColor) {
  const auto item = std::dynamic_pointer_cast<VXColorPickerLabeledViewItem>(view.makeItem(labeledItemIdentifier, indexPath));
  if (!item) ns::fatal("collectionView.makeItem did return nil or not an item of type VXColorPickerLabeledViewItem");
  if (const auto field = item->textField()) field->setStringValue(text);
  if (const auto swatch = item->colorView()) {
    swatch->setColor(color);
    // Set even when null, as it is for the custom entry, so that an item used before does not keep
    // an earlier dark colour.
    swatch->setDarkColor(darkColor);
  }
  return item;
}

// Stands in for a disabled entry. It needs no content, but the type is still checked so that a
// wrongly registered interface file shows up at once.
objc::Ref<ns::CollectionViewItem> C::makeHiddenItem(ns::CollectionView& view, const Path& indexPath) {
  const auto item = std::dynamic_pointer_cast<VXColorPickerHiddenViewItem>(view.makeItem(hiddenItemIdentifier, indexPath));
  if (!item) ns::fatal("collectionView.makeItem did return nil or not an item of type VXColorPickerHiddenViewItem");
  return item;
}

// Both indexes are checked before use and any mismatch is fatal. The data source itself reports
// the counts, so a path outside them means that grid and palettes no longer agree.
objc::Ref<ns::CollectionViewItem> C::makePaletteItem(ns::CollectionView& view, const Path& indexPath) {
  const auto paletteIndex = indexPath->section() - 1;
  if (paletteIndex < 0 || paletteIndex >= colorPalettes_->numberOfUserInterfaceColorPalettes())
    ns::fatal("makeColorPaletteColorCollectionViewItem was asked for color palette item index which does not exist");
  const auto palette = colorPalettes_->userInterfaceColorPaletteAtIndex(paletteIndex);
  if (!palette) ns::fatal("makeColorPaletteColorCollectionViewItem was asked for color palette which does not exist");
  if (indexPath->item() < 0 || indexPath->item() >= palette->numberOfColors())
    ns::fatal("makeColorPaletteColorCollectionViewItem was asked for color palette color item index which does not exist");
  const auto color = palette->colorAtIndex(indexPath->item());
  if (!color) ns::fatal("makeColorPaletteColorCollectionViewItem was asked for color palette color which does not exist");
  const auto item = std::dynamic_pointer_cast<VXColorPickerViewItem>(view.makeItem(itemIdentifier, indexPath));
  // A labelled item could pass the cast to the plain type as well, so it is ruled out by a second
  // cast.
  if (!item || std::dynamic_pointer_cast<VXColorPickerLabeledViewItem>(item))
    ns::fatal("collectionView.makeItem did return nil or not an item of type VXColorPickerViewItem");
  if (const auto swatch = item->colorView()) {
    swatch->setColor(color->color());
    swatch->setDarkColor(color->darkColor());
  }
  item->view()->setToolTip(color->name());
  item->setRepresentedObject(objc::Value(color->fullName()));
  return item;
}

// Chooses the cell by section. In section 0 the enabled flags decide between a labelled and a
// hidden cell, and any item beyond 1 is fatal.
objc::Ref<ns::CollectionViewItem> C::itemForIndexPath(const objc::Ref<ns::CollectionView>& view, const Path& indexPath) {
  NS_MAIN_THREAD_ONLY();
  if (indexPath->section() == 0) {
    if (indexPath->item() == 0)
      return automaticEnabled_ ? makeLabeledItem(*view, indexPath, textAutomatic_, automaticColor_, automaticDarkColor_)
                               : makeHiddenItem(*view, indexPath);
    if (indexPath->item() == 1)
      return inheritedEnabled_ ? makeLabeledItem(*view, indexPath, textInherit_, inheritedColor_, inheritedDarkColor_)
                               : makeHiddenItem(*view, indexPath);
    ns::fatal("collectionView:itemForRepresentedObjectAt: asked for item index != 0 or 1 in section 0 which should not exist");
  }
  if (indexPath->section() == customSection())
    return makeLabeledItem(*view, indexPath, textSelectCustom_, customColor_, nullptr);
  return makePaletteItem(*view, indexPath);
}

objc::Ref<ns::View> C::viewForSupplementaryElement(const objc::Ref<ns::CollectionView>& view, const std::string& kind,
                                                   const Path& indexPath) {
  NS_MAIN_THREAD_ONLY();
  if (kind != ns::CollectionView::elementKindSectionHeader)
    ns::fatal("collectionView:viewForSupplementaryElementOfKind:at: asked for unsupported kind");
  const auto header = view->makeSupplementaryView(kind, headerIdentifier, indexPath);
  // Stays empty for section 0. The empty text is still written to the label, which clears a title
  // left from an earlier use of the header.
  std::string text;
  const auto section = indexPath->section();
  if (section == customSection()) {
    text = textCustom_;
  } else if (section != 0) {
    if (section - 1 < 0 || section - 1 >= colorPalettes_->numberOfUserInterfaceColorPalettes())
      ns::fatal("collectionView.makeSupplementaryView asked for color palette index which does not exist");
    const auto palette = colorPalettes_->userInterfaceColorPaletteAtIndex(section - 1);
    if (!palette) ns::fatal("collectionView.makeSupplementaryView asked for color palette which does not exist");
    text = palette->name();
  }
  // A missing header, or one without subviews, is returned as it is, as there is no label to fill.
  if (!header || header->subviews().empty()) return header;
  if (const auto field = std::dynamic_pointer_cast<ns::TextField>(header->subviews().front())) field->setStringValue(text);
  return header;
}

// Width for a labelled row. For a 230-point grid with scroll insets of 4 and section insets of 8
// this is 230 - 8 - 16 = 206, or 190 while the workaround is on. Grid, flow layout and scroll view
// are used without a test, so the caller must have checked all three.
double C::fullWidth() const {
  const auto layout = std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(collectionView_->collectionViewLayout());
  const auto scroll = collectionView_->enclosingScrollView();
  const auto insets = scroll->contentInsets();
  double width = collectionView_->bounds().size.width - insets.left - insets.right - layout->sectionInset().left -
                 layout->sectionInset().right;
  if (enableWorkaround_) width -= autolayoutWorkaroundNarrowing;
  return width;
}

// Disabled entries shrink to a tiny cell, labelled rows fill the width and swatches take the
// layout's own item size. A missing grid or flow layout gives an empty size.
ns::Size C::sizeForItem(const objc::Ref<ns::CollectionView>&, const objc::Value&, const Path& indexPath) const {
  NS_MAIN_THREAD_ONLY();
  if (!collectionView_) return {};
  const auto layout = std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(collectionView_->collectionViewLayout());
  if (!layout) return {};
  const auto section = indexPath->section();
  const bool hidden = section == 0 && !(indexPath->item() == 0 ? automaticEnabled_ : inheritedEnabled_);
  if (hidden) return {hiddenSide, hiddenSide};
  if (section == 0 || section == customSection()) {
    // fullWidth() reads the scroll view's insets, so a grid outside a scroll view has to stop
    // here.
    if (!collectionView_->enclosingScrollView()) return {};
    return {fullWidth(), labeledItemViewHeight_};
  }
  return layout->itemSize();
}

ns::Size C::referenceSizeForHeader(const objc::Ref<ns::CollectionView>&, const objc::Value&, std::int64_t section) const {
  NS_MAIN_THREAD_ONLY();
  if (!collectionView_) return {};
  const auto layout = std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(collectionView_->collectionViewLayout());
  if (!layout) return {};
  // The first section has no title, so its header is a 5-point strip, and it shrinks to the hidden
  // size when both entries are off.
  if (section == 0) return automaticEnabled_ || inheritedEnabled_ ? ns::Size{1, 5} : ns::Size{hiddenSide, hiddenSide};
  return layout->headerReferenceSize();
}

// Reports a pick in the grid. The panel is closed before the delegate is told, since the choice is
// no longer the custom colour.
void C::didSelectItems(const objc::Ref<ns::CollectionView>&, const objc::Value& indexPaths) {
  NS_MAIN_THREAD_ONLY();
  const auto path = firstPath(indexPaths);
  if (!path) return;
  if (path->section() == 0) {
    if (path->item() != 0 && path->item() != 1) return;
    hideColorPanel();
    tell(path->item() == 0 ? VXColorPickerSelection::automaticColorSelection()
                           : VXColorPickerSelection::inheritColorSelection());
    return;
  }
  // The click handler reports the custom entry; telling the delegate here as well would announce
  // one click twice.
  if (path->section() == customSection()) return;
  hideColorPanel();
  const auto [color, palette] = paletteColorAt(*path);
  if (color) tell(VXColorPickerSelection::selectionWithColor(color, palette));
}

// Opens the colour panel for the custom entry and reports that entry as chosen. Clicks elsewhere
// are left to didSelectItems, and while the panel is visible a further click does nothing.
void C::colorPickerCollectionViewDidClickOnIndexPath(const objc::Ref<VXColorPickerCollectionView>&, const Path& indexPath) {
  NS_MAIN_THREAD_ONLY();
  if (!indexPath || indexPath->section() != customSection() || indexPath->item() != 0) return;
  if (ns::ColorPanel::sharedExists() && ns::ColorPanel::shared()->isVisible()) return;
  const auto& panel = ns::ColorPanel::shared();
  panel->setShowsAlpha(false);
  panel->setMode(colorPanelWheelMode);
  // Set before the panel is ordered front, so it appears with the current custom colour.
  panel->setColor(customColor_);
  // From here on hideColorPanel may close the shared panel on this controller's behalf.
  colorPanelWasShown_ = true;
  panel->orderFront();
  // The colour itself has not changed, but the delegate learns that the custom entry is now the
  // choice.
  tell(VXColorPickerSelection::selectionWithCustomColor(customColor_));
}

// Runs its work once. The flag is set even when there is no grid, so the grid must be in place
// before the first call.
void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  if (didLoad_) return;
  didLoad_ = true;
  if (!collectionView_) return;
  // The identifiers must match those passed to makeItem, where an item that cannot be made is
  // fatal. Registration happens before viewWillLayout connects the data source and the grid starts
  // asking for cells.
  collectionView_->registerNib(ns::Nib::make(itemFileName), itemIdentifier);
  collectionView_->registerNib(ns::Nib::make(labeledItemFileName), labeledItemIdentifier);
  collectionView_->registerNib(ns::Nib::make(hiddenItemFileName), hiddenItemIdentifier);
  collectionView_->registerSupplementaryNib(ns::Nib::make(headerFileName), ns::CollectionView::elementKindSectionHeader,
                                            headerIdentifier);
  collectionView_->setBackgroundColors({ns::Color::clear()});
}

void C::viewWillLayout() {
  NS_MAIN_THREAD_ONLY();
  // Layout can happen many times, but the data source must be connected and the delayed reload
  // scheduled just once.
  if (afterWillLayoutConfigurationDone_) return;
  afterWillLayoutConfigurationDone_ = true;
  if (collectionView_) {
    const objc::Id me = self();
    collectionView_->setDataSource(me);
    collectionView_->setDelegate(me);
  }
  // Held weakly, so the scheduled block neither keeps a closed picker alive nor runs on a
  // destroyed one.
  const objc::Weak<C> weak = std::static_pointer_cast<C>(self());
  ns::Clock::shared().schedule(deferredReloadDelay, [weak] {
    const auto controller = weak.lock();
    if (!controller) return;
    // Cleared before the reload, so that sizeForItem now returns the full width: labelled rows go
    // from 190 to 206 points in the standard grid.
    controller->enableWorkaround_ = false;
    if (controller->collectionView_) controller->collectionView_->reloadData();
    // Applied after the reload, which could otherwise drop it. The exchange empties the slot
    // first, so the path is used once.
    if (const auto pending = std::exchange(controller->pendingSelection_, std::nullopt))
      controller->selectIndexPath(*pending, true);
  });
  updatePreferredContentSize();
}

void C::viewWillDisappear() {
  NS_MAIN_THREAD_ONLY();
  // The panel is shared by the whole application and would stay open after the picker has gone.
  hideColorPanel();
}
