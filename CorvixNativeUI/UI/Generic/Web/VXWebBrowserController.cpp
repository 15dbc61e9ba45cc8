/*
 * Registers the class with the runtime, with an initializer that does nothing.
 */
#include "CorvixNativeUI/UI/Generic/Web/VXWebBrowserController.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXWebBrowserController, .instanceMethods = {{"init", [](VXWebBrowserController&) {}}});
