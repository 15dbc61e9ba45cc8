/*
 * Declares the calls by which the overview controller reports to its delegate. A single macro list
 * holds each method's name, selector and argument types, and it feeds the class members, the
 * foreign adapter and the registration in the source file. A method added or changed in the list
 * therefore reaches all three.
 */
#pragma once

#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewItem.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/Set.h"
#include "Platform/ObjC/Protocol.h"

// Declared and not included, because the controller's header includes this one; the list needs the
// type only by reference.
class VXOverviewCollectionViewController;

// What the overview grid tells the managed program: the tiles the user selected (a set of
// VXOverviewItem), a plain click on one, the user's zoom changes, and its context menu to fill
// for the selected items and its closing.
#define VX_OVERVIEW_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                          \
  X(C, void, overviewCollectionViewControllerDidSelectItems, "overviewCollectionViewController:didSelectItems:", , \
    const objc::Ref<VXOverviewCollectionViewController>&, const objc::Ref<ns::Set>&)                           \
  X(C, void, overviewCollectionViewControllerDidClickItem, "overviewCollectionViewController:didClickItem:", ,     \
    const objc::Ref<VXOverviewCollectionViewController>&, const objc::Ref<VXOverviewItem>&)                    \
  X(C, void, overviewCollectionViewControllerDidChangeZoomLevel,                                                 \
    "overviewCollectionViewController:didChangeZoomLevel:", , const objc::Ref<VXOverviewCollectionViewController>&, \
    double)                                                                                                        \
  X(C, void, overviewCollectionViewControllerAddMenuItemsToContextMenu,                                          \
    "overviewCollectionViewController:addMenuItemsToContextMenu:forItems:", ,                                      \
    const objc::Ref<VXOverviewCollectionViewController>&, const objc::Ref<ns::Menu>&, const objc::Ref<ns::Set>&)   \
  X(C, void, overviewCollectionViewControllerContextMenuDidClose,                                                \
    "overviewCollectionViewController:contextMenuDidClose:", , const objc::Ref<VXOverviewCollectionViewController>&, \
    const objc::Ref<ns::Menu>&)

// The controller holds its delegate weakly and checks for null before each call, so whoever sets a
// delegate must keep it alive.
class VXOverviewCollectionViewControllerDelegate {
 public:
  // Lets an implementer be destroyed correctly through a pointer to this class.
  virtual ~VXOverviewCollectionViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_OVERVIEW_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXOverviewCollectionViewControllerDelegate, VX_OVERVIEW_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
