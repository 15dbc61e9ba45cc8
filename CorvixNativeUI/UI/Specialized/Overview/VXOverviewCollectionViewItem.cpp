/*
 * Builds the overview tile's views in code, registers that builder under the tile's interface name
 * and runs the tile's states. A tile goes from loading, which gives it a layer and empty outlets,
 * through selection and back, and is emptied when the grid reuses it. Selection takes its colours
 * from the pill at that moment, so the pill's colours must be set before the tile is selected.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewItem.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using T = VXOverviewCollectionViewItem;

// The colour must not be null; the caller checks that first.
bool isClearOrBlack(const objc::Ref<ns::Color>& color) {
  const objc::Value value(color);
  return ns::Color::clear()->isEqual(value) || ns::Color::black()->isEqual(value);
}

// The screenshot fills the tile above a 28-point footer with the name; the icon and the spinner
// sit at the footer's left, the pill at its right.
objc::Array buildTile(const objc::Id&) {
  // The tile's outlets are weak references, so the subviews live on after this function only
  // because the view holds them and the tile holds the view. A part left out of the subview list
  // would leave its outlet null.
  const auto tile = T::make();
  auto view = ns::View::make({0, 0, 268.8, 179.2});
  // A margin of 4 points surrounds the screenshot above the footer: 32 is 28 + 4, and 32 + 143.2
  // ends 4 below the top at 179.2.
  auto screenshot = VXMetalImageView::make({4, 32, 260.8, 143.2});
  auto icon = ns::ImageView::make({6, 6, 16, 16});
  auto progress = ns::ProgressIndicator::make({6, 6, 16, 16});
  progress->setStyle(ns::ProgressIndicator::Style::spinning);
  auto name = ns::TextField::makeLabel("");
  name->setFrame({26, 6, 210, 17});
  auto pill = VXPillView::make({242, 8, 20, 12});
  for (const auto& subview : std::vector<objc::Ref<ns::View>>{screenshot, icon, progress, name, pill})
    view->addSubview(subview);
  const objc::Value t(tile);
  objc::send(t, "setView:", view);
  objc::send(t, "setTextField:", name);
  objc::send(t, "setMetalImageView:", screenshot);
  objc::send(t, "setIconImageView:", icon);
  objc::send(t, "setProgressIndicator:", progress);
  objc::send(t, "setPillView:", pill);
  return {objc::Value(tile)};
}

// Runs at start-up, so the name is known before a nib with it is loaded.
const bool builderAdded = ns::InterfaceBuilders::addObjects(T::interfaceFileName, buildTile);

}  // namespace

// The two initialisers do nothing: a tile made through them has no outlets until an interface file
// connects some. Selectors used on tiles but not listed, such as setView: and setTextField:, come
// from the superclass.
OBJC_CLASS(VXOverviewCollectionViewItem, "CorvixNativeUI.VXOverviewCollectionViewItem",
           .alloc = objc::allocatorOf<VXOverviewCollectionViewItem>(), .superclass = "NSCollectionViewItem",
           .instanceMethods = {
               {"initWithNibName:bundle:", [](T&, const objc::Value&, const objc::Value&) {}},
               {"initWithCoder:", [](T&, const objc::Value&) {}},
               {"viewDidLoad", &T::viewDidLoad},
               {"metalImageView", &T::metalImageView},
               {"setMetalImageView:", &T::setMetalImageView},
               {"iconImageView", &T::iconImageView},
               {"setIconImageView:", &T::setIconImageView},
               {"progressIndicator", &T::progressIndicator},
               {"setProgressIndicator:", &T::setProgressIndicator},
               {"pillView", &T::pillView},
               {"setPillView:", &T::setPillView},
           });

// Clear doesn't depend on system settings, so one shared object serves all tiles, unlike the
// selection colour.
const objc::Ref<ns::Color>& T::deselectedColor() {
  static const objc::Ref<ns::Color> clear = ns::Color::clear();
  return clear;
}

objc::Ref<ns::Color> T::defaultSelectionColor() {
  return ns::Color::system("selectedContentBackgroundColor")->withAlphaComponent(selectionAlpha);
}

void T::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  if (didLoad_) return;
  // Set before view() is called, so that a nested call caused by loading the view returns at once.
  didLoad_ = true;
  const auto& own = view();
  // A view has no layer of its own accord, so one is requested before it is fetched.
  own->setWantsLayer(true);
  const auto layer = own->layer();
  layer->setCornerRadius(cornerRadius);
  layer->setBorderWidth(borderWidth);
  layer->setBorderColor(deselectedColor());
  layer->setBackgroundColor(deselectedColor());
  if (const auto screenshot = metalImageView()) screenshot->setImage(nullptr);
  if (const auto icon = iconImageView()) icon->setImage(nullptr);
  if (const auto progress = progressIndicator()) {
    progress->stopAnimation({});
    progress->setHidden(true);
  }
}

// A missing, clear or black fill can't serve as a tint and gives way to the system's colour.
objc::Ref<ns::Color> T::selectedBackgroundColor() const {
  const auto pill = pillView();
  const auto fill = pill ? pill->backgroundColor() : nullptr;
  return fill && !isClearOrBlack(fill) ? fill : defaultSelectionColor();
}

// Just a missing or black border falls back here. A pill clear in both colours therefore gives a
// system tint with a clear outline.
objc::Ref<ns::Color> T::selectedBorderColor() const {
  const auto pill = pillView();
  const auto border = pill ? pill->borderColor() : nullptr;
  return border && !ns::Color::black()->isEqual(objc::Value(border)) ? border : defaultSelectionColor();
}

// The colours are read once per call, so changing the pill of a selected tile has no effect until
// this runs again. Deselecting shows the pill even if it has no colour; whoever fills the tile
// must hide it for unmarked items.
void T::setSelected(bool selected) {
  NS_MAIN_THREAD_ONLY();
  const auto& own = view();
  own->setWantsLayer(true);
  const auto layer = own->layer();
  layer->setBackgroundColor(selected ? selectedBackgroundColor() : deselectedColor());
  layer->setBorderColor(selected ? selectedBorderColor() : deselectedColor());
  if (const auto pill = pillView()) pill->setHidden(selected);
  ns::CollectionViewItem::setSelected(selected);
}

// Leaves the layer clear and the pill visible but without colours, so that an earlier session's
// marks can't tint the next one. The name isn't cleared here and has to be set by whoever fills
// the tile.
void T::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::prepareForReuse();
  setSelected(false);
  if (const auto screenshot = metalImageView()) screenshot->setImage(nullptr);
  if (const auto icon = iconImageView()) icon->setImage(nullptr);
  if (const auto pill = pillView()) {
    pill->setBackgroundColor(nullptr);
    pill->setBorderColor(nullptr);
  }
  if (const auto progress = progressIndicator()) {
    progress->stopAnimation({});
    progress->setHidden(true);
  }
}
