/*
 * Builds a library cell's view in code and keeps its picture, border and selected flag in line
 * with the named image it represents. A new represented object passes its flag to setSelected,
 * which draws the border, writes the flag back and, on selection, notifies the grid's delegate.
 * Loading the view does the same for an object already marked.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewItem.h"

#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/Dispatch/PerformOnMainThread.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using I = VXNamedImageCollectionViewItem;

// The 32-point picture sits 8 points in from each edge of the 48-point cell. The owner is known
// here only as a runtime object, so it gets the image view by message.
objc::Ref<ns::View> buildItemView(const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 48, 48});
  auto imageView = ns::ImageView::make({8, 8, 32, 32});
  view->addSubview(imageView);
  objc::send(objc::Value(owner), "setImageView:", objc::Value(imageView));
  return view;
}

const bool itemView = ns::InterfaceBuilders::addView(I::interfaceFileName, buildItemView);

// Null for a value that holds no object and for an object of another class; callers treat both as
// an empty cell.
objc::Ref<VXNamedImage> namedImageIn(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<VXNamedImage>(*object) : nullptr;
}

}  // namespace

OBJC_CLASS(VXNamedImageCollectionViewItem, "CorvixNativeUI.VXNamedImageCollectionViewItem",
           .alloc = objc::allocate<VXNamedImageCollectionViewItem>,
           .superclass = "NSCollectionViewItem",
           .instanceMethods = {
               // The border settings are set as the item is made, whichever initializer runs.
               {"initWithNibName:bundle:", [](I&, const objc::Value&, const objc::Value&) {}},
               {"initWithCoder:", [](I&, const objc::Value&) {}},
               {"setRepresentedObject:", &I::setRepresentedObject},
               {"setSelected:", [](I& item, bool selected) { item.setSelected(selected); }},
               {"loadView", &I::loadView},
               {"selectedItemBorderColor", &I::selectedItemBorderColor},
               {"selectedItemBorderWidth", &I::selectedItemBorderWidth},
               {"selectedItemCornerRadius", &I::selectedItemCornerRadius},
           });

void VXNamedImageCollectionViewItem::setRepresentedObject(objc::Value object) {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::setRepresentedObject(std::move(object));
  const auto named = namedImageIn(representedObject());
  if (const auto shown = imageView()) shown->setImage(named ? named->image() : nullptr);
  if (!named) return;
  view()->setToolTip(named->title());
  // Passes false on as well, which removes a border left by the icon this cell showed before.
  setSelected(named->isSelected());
}

void VXNamedImageCollectionViewItem::setSelected(bool selected) {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::setSelected(selected);
  const auto& cell = view();
  // The border is drawn by the layer, so the view needs one before the lines below use it.
  if (!cell->wantsLayer()) cell->setWantsLayer(true);
  const auto& layer = cell->layer();
  layer->setCornerRadius(selected ? selectedItemCornerRadius_ : 0);
  layer->setBorderColor(selected ? selectedItemBorderColor_ : nullptr);
  layer->setBorderWidth(selected ? selectedItemBorderWidth_ : 0);
  const auto named = namedImageIn(representedObject());
  if (!named) return;
  // Marked before the report, so the delegate already finds the icon selected.
  named->setIsSelected(selected);
  // Moving from one icon to another thus gives one report, for the new icon.
  if (!selected) return;
  const auto grid = collectionView();
  const objc::Value delegate(grid ? grid->delegate() : nullptr);
  // Waits on the main thread too, so the controller is done when this returns.
  if (objc::respondsToSelector(delegate, "didSelectNamedImage:"))
    ns::performSelectorOnMainThread(delegate, "didSelectNamedImage:", objc::Value(named), true);
}

void VXNamedImageCollectionViewItem::loadView() {
  NS_MAIN_THREAD_ONLY();
  // The base class goes first because setSelected draws on the loaded view.
  ns::CollectionViewItem::loadView();
  if (const auto named = namedImageIn(representedObject()); named && named->isSelected()) setSelected(true);
}
