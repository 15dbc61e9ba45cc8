/*
 * Generates the Objective-C protocol code for the notes delegate from the header's method list.
 */
#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewController.h"

OBJC_PROTOCOL(VXNotesViewControllerDelegate, VX_NOTES_VIEW_CONTROLLER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
