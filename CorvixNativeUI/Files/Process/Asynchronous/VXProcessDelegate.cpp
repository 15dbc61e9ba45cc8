/*
 * Hands the delegate's method list to the runtime's protocol macro.
 */
#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcessDelegate.h"

#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcess.h"

OBJC_PROTOCOL(VXProcessDelegate, VX_PROCESS_DELEGATE_PROTOCOL, objc::ForeignAnswers);
