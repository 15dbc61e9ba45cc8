/*
 * Defines the delegate protocol's run-time side where the viewer, only forward-declared in the
 * header, is complete.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerViewController.h"

OBJC_PROTOCOL(VXLogViewerViewControllerDelegate, VX_LOG_VIEWER_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
