/*
 * Registers the delegate protocol with the Objective-C bridge so that foreign objects can answer
 * it.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewController.h"

OBJC_PROTOCOL(VXKeySequenceViewControllerDelegate, VX_KEY_SEQUENCE_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
