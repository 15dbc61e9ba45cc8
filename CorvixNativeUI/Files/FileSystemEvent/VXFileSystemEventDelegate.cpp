/*
 * Registers the delegate protocol from the method list its C++ interface uses.
 */
#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventDelegate.h"

#include "Platform/ObjC/Registration.h"

OBJC_PROTOCOL(VXFileSystemEventDelegate, VX_FILE_SYSTEM_EVENT_DELEGATE_PROTOCOL, objc::ForeignAnswers);
