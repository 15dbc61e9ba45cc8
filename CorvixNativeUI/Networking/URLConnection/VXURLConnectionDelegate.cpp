/*
 * Applies the protocol macro to the method list that the delegate's header declares.
 */
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"

#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "Platform/ObjC/Registration.h"

OBJC_PROTOCOL(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL, objc::ForeignAnswers);
