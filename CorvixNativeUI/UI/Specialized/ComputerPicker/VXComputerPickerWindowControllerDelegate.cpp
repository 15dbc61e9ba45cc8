/*
 * Defines the delegate protocol from the selector list in its header, which only forward declares
 * the controller included here.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowController.h"

OBJC_PROTOCOL(VXComputerPickerWindowControllerDelegate, VX_COMPUTER_PICKER_WINDOW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
