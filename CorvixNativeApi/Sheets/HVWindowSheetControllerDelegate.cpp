/*
 * Defines the delegate protocol for the runtime from its header's method list.
 */
#include "CorvixNativeApi/Sheets/HVWindowSheetControllerDelegate.h"

OBJC_PROTOCOL(HVWindowSheetControllerDelegate, HV_WINDOW_SHEET_CONTROLLER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
