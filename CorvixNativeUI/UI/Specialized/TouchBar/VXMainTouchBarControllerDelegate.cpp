/*
 * Defines the delegate protocol's runtime side once, from the method list in its header.
 */
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarController.h"

OBJC_PROTOCOL(VXMainTouchBarControllerDelegate, VX_MAIN_TOUCH_BAR_CONTROLLER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
