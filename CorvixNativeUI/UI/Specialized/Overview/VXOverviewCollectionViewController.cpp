/*
 * Runs the zoomable tile grid: it builds the view, feeds the grid from items_ and turns user input
 * into delegate calls. loadView has the outlets filled, viewDidLoad configures them, and layout
 * supplies the height proportion that the tile sizes need. Zoom changes meet in setZoomLevel,
 * which keeps the level, the slider and the tile size in step; the slider and the pinch also
 * switch the automatic fitting off. Index paths from the grid are checked against items_ before
 * they are used.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXOverviewCollectionViewController;

// Maps selectors to the members. A nil list or tooltip arrives as an empty optional and becomes an
// empty list or string, because the setters take plain values.
std::vector<objc::MethodDef> controllerMethods() {
  return {
      {"init", &C::init},
      {"initWithCoder:", [](C& c, const objc::Value&) { c.init(); }},
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         // Ends the program; other nib names are chosen through make.
         ns::fatal("VXOverviewCollectionViewController: use of unimplemented initializer 'init(nibName:bundle:)'");
       }},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"items", &C::items},
      {"setItems:", [](C& c, const std::optional<std::vector<objc::Value>>& items) { c.setItems(items.value_or(std::vector<objc::Value>{})); }},
      {"zoomLevel", &C::zoomLevel},
      {"setZoomLevel:", &C::setZoomLevel},
      {"automaticallyAdjustZoomLevel", &C::automaticallyAdjustZoomLevel},
      {"setAutomaticallyAdjustZoomLevel:", &C::setAutomaticallyAdjustZoomLevel},
      {"allowsMultipleSelection", &C::allowsMultipleSelection},
      {"setAllowsMultipleSelection:", &C::setAllowsMultipleSelection},
      {"automaticallyAdjustZoomLevelTooltipString", &C::automaticallyAdjustZoomLevelTooltipString},
      {"setAutomaticallyAdjustZoomLevelTooltipString:",
       [](C& c, const std::optional<std::string>& text) { c.setAutomaticallyAdjustZoomLevelTooltipString(text.value_or("")); }},
      {"zoomLevelThatFitsItemsInAvailableSpace", &C::zoomLevelThatFitsItemsInAvailableSpace},
      {"clearSelection", &C::clearSelection},
      {"sliderZoom_action:", &C::sliderZoom_action},
      {"checkBoxAutomaticallyAdjustZoomLevel_action:", &C::checkBoxAutomaticallyAdjustZoomLevel_action},
      {"collectionView:numberOfItemsInSection:", &C::numberOfItemsInSection},
      {"collectionView:itemForRepresentedObjectAtIndexPath:", &C::itemForRepresentedObjectAtIndexPath},
      {"collectionView:didSelectItemsAtIndexPaths:", &C::didSelectItemsAtIndexPaths},
      {"menuNeedsUpdate:", &C::menuNeedsUpdate},
      {"menuDidClose:", &C::menuDidClose},
      {"collectionView", &C::collectionView},
      {"setCollectionView:", &C::setCollectionView},
      {"sliderZoom", &C::sliderZoom},
      {"setSliderZoom:", &C::setSliderZoom},
      {"checkBoxAutomaticallyAdjustZoomLevel", &C::checkBoxAutomaticallyAdjustZoomLevel},
      {"setCheckBoxAutomaticallyAdjustZoomLevel:", &C::setCheckBoxAutomaticallyAdjustZoomLevel},
  };
}

// The grid in a scroll view above a bar with the zoom slider and the automatic-zoom check box.
objc::Ref<ns::View> buildOverviewView(const objc::Id& owner) {
  // The frames divide 800 by 600 points: the scroll view takes the upper 568 and leaves a bar of
  // 32 for the controls. The scroll view alone is told to grow in both directions.
  auto view = ns::View::make({0, 0, 800, 600});
  auto scroll = ns::ScrollView::make({0, 32, 800, 568});
  scroll->setAutoresizingMask(ns::View::widthSizable | ns::View::heightSizable);
  auto grid = VXOverviewCollectionView::make({0, 0, 800, 568});
  grid->setSelectable(true);
  const auto layout = ns::CollectionViewFlowLayout::make();
  layout->setSectionInset(C::Layout::sectionInset);
  layout->setMinimumInteritemSpacing(C::Layout::interitemSpacing);
  layout->setMinimumLineSpacing(C::Layout::lineSpacing);
  grid->setCollectionViewLayout(layout);
  scroll->setDocumentView(grid);
  auto slider = ns::Slider::make({590, 6, 160, 20});
  slider->setTarget(owner);
  slider->setAction("sliderZoom_action:");
  auto box = ns::Button::makeWithTitle("", owner, "checkBoxAutomaticallyAdjustZoomLevel_action:", ns::ButtonType::switchButton);
  box->setFrame({760, 6, 24, 20});
  for (const auto& subview : std::vector<objc::Ref<ns::View>>{scroll, slider, box}) view->addSubview(subview);
  // The outlets are set by selector because the owner is known here only as an object. The
  // controller holds them weakly, so the view tree has to keep them alive.
  const objc::Value o(owner);
  objc::send(o, "setCollectionView:", grid);
  objc::send(o, "setSliderZoom:", slider);
  objc::send(o, "setCheckBoxAutomaticallyAdjustZoomLevel:", box);
  return view;
}

// Registers the builder during static initialization, under the name that loadView asks for by
// default.
const bool builderAdded = ns::InterfaceBuilders::addView(C::interfaceFileName, buildOverviewView);

// Infinity passes because clamping turns it into 0 or 1. NaN must be stopped, as std::clamp would
// hand it back unchanged.
bool isNumberOrInfinity(double value) { return !std::isnan(value); }

}  // namespace

VX_CLASS(VXOverviewCollectionViewController, .superclass = "NSViewController", .instanceMethods = controllerMethods());

// init leaves the nib names alone. They are stored after it and must be in place before the view
// is first loaded.
objc::Ref<C> C::make(std::string nibName, std::string itemNibName) {
  auto controller = std::make_shared<C>();
  controller->init();
  controller->nibName_ = std::move(nibName);
  controller->itemNibName_ = std::move(itemNibName);
  return controller;
}

// Resets the state but not the outlets or nib names. With heightMultiplier_ at 0, a tile is only
// as tall as its 28 point footer until a layout gives the proportion.
void C::init() {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  items_.clear();
  zoomLevel_ = initialZoomLevel;
  automaticallyAdjustZoomLevel_ = true;
  allowsMultipleSelection_ = false;
  tooltip_ = "Automatically adjust Zoom Level";
  heightMultiplier_ = 0.0;
  didLoad_ = false;
}

objc::Ref<ns::Image> C::requiredImage(const ns::Bundle& bundle, const std::string& name) {
  auto image = vx_imageWithNamed(name, bundle, true);
  if (!image) ns::fatal("Failed to retrieve image named \"" + name + "\"");
  return image;
}

// Both images load on the first call, whichever one is asked for, so a missing one ends the
// program then.
const objc::Ref<ns::Image>& C::autoAdjustImage(bool on) {
  static const auto off = requiredImage(*vx_frameworkBundle(), imageAutoAdjustOff);
  static const auto filled = requiredImage(*vx_frameworkBundle(), imageAutoAdjustOn);
  return on ? filled : off;
}

// self() goes in as the owner whose outlets the builder sets, so they are filled before
// viewDidLoad reads them.
void C::loadView() {
  NS_MAIN_THREAD_ONLY();
  auto built = ns::InterfaceBuilders::buildView(nibName_, self());
  if (!built) ns::fatal("Failed to load nib named " + nibName_);
  setView(built);
}

// Runs its body once; later calls return at the flag until init clears it. The slider and the
// check box may be missing, but the grid may not.
void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  if (didLoad_) return;
  didLoad_ = true;
  const auto nib = ns::Nib::make(itemNibName_);
  if (!nib) ns::fatal("Failed to load nib named " + itemNibName_);
  const auto grid = collectionView();
  // Registered before the data source is set, because itemForRepresentedObjectAtIndexPath makes
  // its tiles by this identifier.
  if (grid) grid->registerNib(nib, itemIdentifier);
  if (const auto slider = sliderZoom()) {
    slider->setMinValue(0.0);
    slider->setMaxValue(1.0);
    slider->setDoubleValue(zoomLevel_);
  }
  if (const auto box = checkBoxAutomaticallyAdjustZoomLevel()) box->setToolTip(tooltip_);
  syncCheckBox();
  if (!grid) ns::fatal("collectionView is nil in configureCollectionView");
  grid->setBackgroundColors({ns::Color::clear()});
  const auto menu = ns::Menu::make();
  // Otherwise AppKit would decide by itself which items are enabled, over what the delegate set on
  // them.
  menu->setAutoenablesItems(false);
  menu->setDelegate(self());
  grid->setMenu(menu);
  grid->setAllowsMultipleSelection(allowsMultipleSelection_);
  grid->setDataSource(self());
  grid->setDelegate(self());
  applyItemSize();
}

// The proportion comes from the superview's frame when there is one: 800 by 600 gives 0.75. A new
// proportion changes the tiles' height at the current level.
void C::viewDidLayout() {
  NS_MAIN_THREAD_ONLY();
  const auto& own = view();
  const auto area = own->superview() ? own->superview()->frame() : own->frame();
  // A frame not laid out yet, or collapsed, keeps the last proportion.
  const double ratio = area.size.height / area.size.width;
  if (area.size.width > 0 && std::isfinite(ratio)) heightMultiplier_ = ratio;
  applyItemSize();
}

ns::Size C::itemSize(double level) const {
  const double width = baseItemSize_ * (level <= 0.1 ? 1.0 : 10.0 * level);
  return {width, width * heightMultiplier_ + baseItemSizeFooter_};
}

// Does nothing without a grid or with another kind of layout. A level set before the view loads is
// not lost, since viewDidLoad calls this again.
void C::applyItemSize() {
  const auto grid = collectionView();
  if (const auto flow = grid ? std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(grid->collectionViewLayout()) : nullptr)
    flow->setItemSize(itemSize(zoomLevel_));
}

// After init, the level changes only here. The slider is set from the clamped value, so 1.7 is
// both stored and shown as 1.
void C::setZoomLevel(double level) {
  NS_MAIN_THREAD_ONLY();
  if (!isNumberOrInfinity(level)) return;
  zoomLevel_ = std::clamp(level, 0.0, 1.0);
  if (const auto slider = sliderZoom()) slider->setDoubleValue(zoomLevel_);
  applyItemSize();
}

// The image is picked from the state just set on the box, so the two agree.
void C::syncCheckBox() {
  const auto box = checkBoxAutomaticallyAdjustZoomLevel();
  if (!box) return;
  box->setState(automaticallyAdjustZoomLevel_ ? ns::ControlState::on : ns::ControlState::off);
  box->setImage(autoAdjustImage(box->state() == ns::ControlState::on));
}

// Switching on refits at once through setZoomLevel; switching off keeps the current level, which
// userChangedZoom relies on.
void C::setAutomaticallyAdjustZoomLevel(bool adjust) {
  NS_MAIN_THREAD_ONLY();
  automaticallyAdjustZoomLevel_ = adjust;
  syncCheckBox();
  if (adjust) setZoomLevel(zoomLevelThatFitsItemsInAvailableSpace());
}

void C::setAutomaticallyAdjustZoomLevelTooltipString(std::string tooltip) {
  NS_MAIN_THREAD_ONLY();
  tooltip_ = std::move(tooltip);
  if (const auto box = checkBoxAutomaticallyAdjustZoomLevel()) box->setToolTip(tooltip_);
}

// Asks the grid and not items_, so the count is 0 while there is no grid, even if items are
// already set.
std::int64_t C::tilesShown() const {
  const auto grid = collectionView();
  return grid ? grid->numberOfItemsInSection(0) : 0;
}

// Shared end of the slider and the pinch. The automatic fitting is switched off so that the next
// setItems does not replace the user's level. The delegate gets the stored level, which is already
// clamped.
void C::userChangedZoom(double level) {
  setZoomLevel(level);
  setAutomaticallyAdjustZoomLevel(false);
  if (const auto d = delegate())
    d->overviewCollectionViewControllerDidChangeZoomLevel(std::static_pointer_cast<C>(self()), zoomLevel_);
}

void C::sliderZoom_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  const auto slider = sliderZoom();
  // Without tiles the slider changes nothing, and the automatic fitting stays as it was.
  if (!slider || tilesShown() < 1) return;
  userChangedZoom(slider->doubleValue());
}

// Flips the stored flag instead of reading the box. The delegate is not told, even when switching
// on changes the level.
void C::checkBoxAutomaticallyAdjustZoomLevel_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  setAutomaticallyAdjustZoomLevel(!automaticallyAdjustZoomLevel_);
  syncCheckBox();
}

// Adds the pinch to the level: 0.28 and 0.1 give 0.38, while 0.05 and -0.2 stop at 0. Enlarging at
// level 1 is dropped early, so it does not switch the automatic fitting off.
void C::magnifyWithEvent(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || tilesShown() < 1) return;
  const double m = event->magnification();
  if (std::isnan(m) || m == 0 || (m > 0 && zoomLevel_ >= 1.0)) return;
  const double level = zoomLevel_ + m;
  userChangedZoom(m < 0 && !(level > 0) ? 0.0 : level);
}

double C::zoomLevelThatFitsItemsInAvailableSpace() const {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  const auto flow = grid ? std::dynamic_pointer_cast<ns::CollectionViewFlowLayout>(grid->collectionViewLayout()) : nullptr;
  if (!flow) return initialZoomLevel;
  const auto n = double(items_.size());
  const auto inset = flow->sectionInset();
  const double lineSpacing = flow->minimumLineSpacing();
  const double itemSpacing = flow->minimumInteritemSpacing();
  const auto scroll = grid->enclosingScrollView();
  // Without a scroll view the area is zero, so no level fits and the search runs to its end.
  const ns::Size area = scroll ? scroll->bounds().size : ns::Size{0, 0};
  const double availableWidth = area.width - inset.left - inset.right;
  const double availableHeight = area.height - inset.top - inset.bottom;
  double z = 1.0;
  for (; z > 0.1; z -= 0.01) {
    // Width and height repeat the formulas of itemSize and must change together with them, or the
    // fitted level would not match the tiles drawn.
    const double w = baseItemSize_ * (z <= 0.1 ? 1.0 : 10.0 * z);
    // The factor leaves 5 percent of slack on each column and row.
    const double columnWidth = (itemSpacing + w) * 1.05;
    const double rowHeight = (w * heightMultiplier_ + baseItemSizeFooter_ + lineSpacing) * 1.05;
    // Wider arrangements only need more width, so the search stops at the first too wide.
    for (int columns = 1; columns <= 1000 && availableWidth > columns * columnWidth; ++columns) {
      // n is a double, so the division keeps its fraction and a part-filled row counts as a whole
      // one: 7 items in 3 columns take 3 rows.
      const double rows = std::ceil(n / columns);
      if (availableHeight > rows * rowHeight) return z;
    }
  }
  // Nothing fitted. The level is now at most 0.1, where itemSize gives the smallest width, 96.
  return z;
}

void C::clearSelection() {
  NS_MAIN_THREAD_ONLY();
  if (const auto grid = collectionView()) grid->deselectAll({});
}

// Converts into a local list first, so an exception halfway leaves items_ and the grid untouched.
void C::setItems(const std::vector<objc::Value>& values) {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<VXOverviewItem>> items;
  for (const auto& value : values) {
    const objc::Id* object = value.object();
    auto item = object ? std::dynamic_pointer_cast<VXOverviewItem>(*object) : nullptr;
    if (!item)
      throw ns::Exception("NSInvalidArgumentException",
                          "-[VXOverviewCollectionViewController setItems:]: an entry is no VXOverviewItem");
    items.push_back(std::move(item));
  }
  setItems(items);
}

// The comparison is by object identity and order, so the same items in another order reload the
// grid. Both branches end with a new fit when the automatic zoom is on.
void C::setItems(const std::vector<objc::Ref<VXOverviewItem>>& items) {
  NS_MAIN_THREAD_ONLY();
  if (items == items_) {
    // Tiles are refreshed only while the grid shows as many as there are items; otherwise their
    // indexes might not match.
    if (tilesShown() == std::int64_t(items_.size()))
      for (std::int64_t i = 0; i < std::int64_t(items_.size()); ++i) refreshTile(i);
  } else {
    items_ = items;
    const auto grid = collectionView();
    if (grid) grid->reloadData();
    // Counted after reloadData, so the controls are hidden or shown by the new number of tiles.
    const bool hide = !grid || tilesShown() == 0;
    if (const auto slider = sliderZoom()) slider->setHidden(hide);
    if (const auto box = checkBoxAutomaticallyAdjustZoomLevel()) box->setHidden(hide);
  }
  if (automaticallyAdjustZoomLevel_) setZoomLevel(zoomLevelThatFitsItemsInAvailableSpace());
}

// A tile the grid can hand out is updated in place, which avoids a reload; for any other the grid
// is asked to reload that one path.
void C::refreshTile(std::int64_t index) {
  const auto grid = collectionView();
  if (!grid || index < 0 || index >= std::int64_t(items_.size()) || tilesShown() < index + 1) return;
  const auto path = ns::IndexPath::make(index, 0);
  if (const auto tile = std::dynamic_pointer_cast<VXOverviewCollectionViewItem>(grid->itemAtIndexPath(path)))
    update(*tile, *items_[std::size_t(index)]);
  else
    grid->reloadItemsAtIndexPaths(ns::Set::make(std::vector{path}));
}

// Tiles can be reused for other items, so both branches set the icon and the progress indicator
// fully and leave nothing from the previous item.
void C::update(VXOverviewCollectionViewItem& tile, const VXOverviewItem& item) const {
  if (const auto field = tile.textField()) field->setStringValue(item.label());
  if (const auto screenshot = tile.metalImageView()) screenshot->setImage(item.screenshot());
  const auto icon = tile.iconImageView();
  const auto progress = tile.progressIndicator();
  if (!item.isLoading()) {
    if (progress) {
      progress->stopAnimation({});
      progress->setHidden(true);
    }
    if (icon) icon->setImage(item.icon());
  } else {
    if (icon) icon->setImage(nullptr);
    if (progress) {
      progress->startAnimation({});
      progress->setHidden(false);
    }
  }
  const auto& color = item.color();
  // No color and black both count as unmarked.
  const bool marked = color && !ns::Color::black()->isEqual(objc::Value(color));
  if (const auto pill = tile.pillView()) {
    // A selected tile hides its pill even when the item is marked.
    pill->setHidden(!marked || tile.isSelected());
    const auto tint = marked ? color->withAlphaComponent(VXOverviewCollectionViewItem::selectionAlpha) : nullptr;
    pill->setBorderColor(tint);
    pill->setBackgroundColor(tint);
  }
}

// The section is ignored, since all items sit in section 0.
std::int64_t C::numberOfItemsInSection(const objc::Ref<ns::CollectionView>&, std::int64_t) const {
  return std::int64_t(items_.size());
}

objc::Ref<ns::CollectionViewItem> C::itemForRepresentedObjectAtIndexPath(const objc::Ref<ns::CollectionView>& view,
                                                                        const objc::Ref<ns::IndexPath>& indexPath) {
  NS_MAIN_THREAD_ONLY();
  const auto tile = std::dynamic_pointer_cast<VXOverviewCollectionViewItem>(view->makeItem(itemIdentifier, indexPath));
  if (!tile) ns::fatal("collectionView.makeItem failed to create item of VXOverviewCollectionViewItem");
  // An index beyond items_ still returns a tile, but one that is not filled in.
  if (indexPath && indexPath->item() >= 0 && indexPath->item() < std::int64_t(items_.size())) {
    const auto& item = items_[std::size_t(indexPath->item())];
    tile->setRepresentedObject(objc::Value(item->identifier()));
    update(*tile, *item);
  }
  return tile;
}

// Skips null paths and those beyond items_, so the set may hold fewer entries than were passed in.
objc::Ref<ns::Set> C::itemsAt(const std::vector<objc::Ref<ns::IndexPath>>& indexPaths) const {
  std::vector<objc::Ref<VXOverviewItem>> found;
  for (const auto& path : indexPaths)
    if (path && path->item() >= 0 && path->item() < std::int64_t(items_.size()))
      found.push_back(items_[std::size_t(path->item())]);
  return ns::Set::make(found);
}

// Reports the items of the paths handed in, not the grid's whole selection, which menuNeedsUpdate
// reads instead.
void C::didSelectItemsAtIndexPaths(const objc::Ref<ns::CollectionView>&, const objc::Ref<ns::Set>& indexPaths) {
  NS_MAIN_THREAD_ONLY();
  const auto d = delegate();
  if (!d) return;
  const auto paths = indexPaths ? indexPaths->objectsOfType<ns::IndexPath>() : std::vector<objc::Ref<ns::IndexPath>>{};
  d->overviewCollectionViewControllerDidSelectItems(std::static_pointer_cast<C>(self()), itemsAt(paths));
}

// Reached from the grid's mouseUp, which finds this controller as its delegate.
void C::collectionViewDidClickItemAtIndexPath(const objc::Ref<VXOverviewCollectionView>&,
                                              const objc::Ref<ns::IndexPath>& indexPath) {
  NS_MAIN_THREAD_ONLY();
  if (!indexPath || indexPath->item() < 0 || indexPath->item() >= std::int64_t(items_.size())) return;
  if (const auto d = delegate())
    d->overviewCollectionViewControllerDidClickItem(std::static_pointer_cast<C>(self()),
                                                    items_[std::size_t(indexPath->item())]);
}

// Fills the grid's own menu only. The selection is up to date by now, because the grid's
// menuForEvent changes it before it returns the menu.
void C::menuNeedsUpdate(const objc::Ref<ns::Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  if (!grid || !menu || menu != grid->menu()) return;
  const auto selected = itemsAt(grid->selectedIndexPaths());
  // The same menu serves each opening, so old entries go first; with nothing selected it stays
  // empty.
  menu->removeAllItems();
  if (selected->count() == 0) return;
  if (const auto d = delegate())
    d->overviewCollectionViewControllerAddMenuItemsToContextMenu(std::static_pointer_cast<C>(self()), menu, selected);
}

// Other menus are ignored by the same test as in menuNeedsUpdate.
void C::menuDidClose(const objc::Ref<ns::Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  if (!grid || !menu || menu != grid->menu()) return;
  if (const auto d = delegate()) d->overviewCollectionViewControllerContextMenuDidClose(std::static_pointer_cast<C>(self()), menu);
}
