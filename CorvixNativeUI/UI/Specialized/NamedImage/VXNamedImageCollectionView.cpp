/*
 * Registers the icon grid and picks out Command-F before the inherited key handling sees it. Other
 * keys go on to ns::CollectionView.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionView.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

OBJC_CLASS(VXNamedImageCollectionView, "CorvixNativeUI.VXNamedImageCollectionView",
           .alloc = objc::allocate<VXNamedImageCollectionView>,
           .superclass = "NSCollectionView",
           .instanceMethods = {
               {"acceptsFirstResponder", [](const VXNamedImageCollectionView&) { return true; }},
               {"keyDown:", &VXNamedImageCollectionView::keyDown},
           });

void VXNamedImageCollectionView::keyDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const objc::Value d(delegate());
  // A delegate that doesn't answer the find action leaves Command-F to the superclass, so the key
  // isn't swallowed.
  if (event && (event->modifierFlags() & ns::Event::command) && event->characters() == "f" &&
      objc::respondsToSelector(d, "performFindPanelAction:")) {
    objc::send<void>(d, "performFindPanelAction:", objc::Value(self()));
    return;
  }
  ns::CollectionView::keyDown(event);
}
