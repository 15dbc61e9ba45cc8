/*
 * Registers the delegate protocol with the runtime, turning foreign replies that are not images
 * into nil.
 */
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewViewController.h"

OBJC_PROTOCOL(VXTabPreviewViewControllerDelegate, VX_TAB_PREVIEW_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              VXTabPreviewViewControllerDelegateForeignAnswers);
