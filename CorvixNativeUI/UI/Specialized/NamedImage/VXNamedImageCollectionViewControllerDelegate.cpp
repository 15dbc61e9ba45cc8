/*
 * Registers the icon library's delegate protocol from the header's list, with the controller's
 * full type included.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewController.h"

OBJC_PROTOCOL(VXNamedImageCollectionViewControllerDelegate, VX_NAMED_IMAGE_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
