/*
 * Turns the header's method table into the Objective-C protocol registration, accepting foreign
 * answers.
 */
#include "CorvixNativeUI/UI/Specialized/IconChooserButton/VXIconChooserButtonDelegate.h"

#include "CorvixNativeUI/UI/Specialized/IconChooserButton/VXIconChooserButton.h"

OBJC_PROTOCOL(VXIconChooserButtonDelegate, VX_ICON_CHOOSER_BUTTON_DELEGATE_PROTOCOL, objc::ForeignAnswers);
