#include "CorvixNativeUI/UI/Generic/Web/VXWebBrowserView.h"

#include "Platform/ObjC/Registration.h"

// Its initializers are VXWebView's.
VX_CLASS(VXWebBrowserView, .superclass = "VXWebView");
