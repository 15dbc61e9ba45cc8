/*
 * Turns a press and release on one item into a click for the delegate, and restores the selection
 * after an appearance change. mouseDown remembers the item under the pointer and mouseUp compares
 * it with the item under the release; both then pass the event on to the base class.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerCollectionView.h"

#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Set.h"
#include "Platform/ObjC/Registration.h"

using C = VXColorPickerCollectionView;

OBJC_CLASS(VXColorPickerCollectionView, "CorvixNativeUI.VXColorPickerCollectionView", .alloc = ::objc::allocatorOf<C>(),
           .superclass = "NSCollectionView",
           .instanceMethods = {
               {"mouseDown:", &C::mouseDown},
               {"mouseUp:", &C::mouseUp},
               {"viewDidChangeEffectiveAppearance", &C::viewDidChangeEffectiveAppearance},
           });

// Null means no item: the point lies between cells or the path has a negative part.
objc::Ref<ns::IndexPath> C::itemIndexPathAt(const ns::Event& event) {
  auto path = indexPathForItemAtPoint(convertPointFromView(event.locationInWindow(), nullptr));
  return path && path->section() >= 0 && path->item() >= 0 ? path : nullptr;
}

void C::mouseDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  // Cleared first, so a press that hits no item cannot be paired with an older one.
  indexPathWhenMouseWentDown_ = nullptr;
  if (event && event->type() == ns::Event::Type::leftMouseDown) indexPathWhenMouseWentDown_ = itemIndexPathAt(*event);
  ns::CollectionView::mouseDown(event);
}

void C::mouseUp(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (event && event->type() == ns::Event::Type::leftMouseUp && indexPathWhenMouseWentDown_) {
    const auto released = itemIndexPathAt(*event);
    // A delegate that does not adopt the click interface gives null here and is not told.
    auto* delegate = dynamic_cast<VXColorPickerCollectionViewDelegate*>(this->delegate().get());
    // The paths are compared by value, as each lookup may return a different object.
    if (released && delegate && *released == *indexPathWhenMouseWentDown_)
      delegate->colorPickerCollectionViewDidClickOnIndexPath(std::static_pointer_cast<C>(self()), released);
  }
  ns::CollectionView::mouseUp(event);
}

void C::viewDidChangeEffectiveAppearance() {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionView::viewDidChangeEffectiveAppearance();
  // Taken before deselectAll() empties the selection.
  const auto selected = selectedIndexPaths();
  // Deselected first: the model keeps items across a reload, and the cells draw their rings anew
  // only when their selection is set again.
  deselectAll(objc::Value());
  reloadData();
  selectItemsAtIndexPaths(ns::Set::make(selected), 0);
}
