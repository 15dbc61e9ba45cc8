/*
 * Registers the controller's delegate protocol from the header's member list, with the
 * controller's full type included.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewCollectionViewController.h"

OBJC_PROTOCOL(VXOverviewCollectionViewControllerDelegate, VX_OVERVIEW_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
