/*
 * Registers the page preferences class with the Objective-C layer: alloc makes the object, init
 * leaves its defaults alone, and the JavaScript selectors call the C++ accessors directly.
 */
#include "Platform/WebKit/WKWebpagePreferences.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKWebpagePreferences, "WKWebpagePreferences",
    .alloc = objc::allocate<WKWebpagePreferences>,
    .instanceMethods =
        {
            {"init", [](WKWebpagePreferences&) {}},
            {"allowsContentJavaScript", &WKWebpagePreferences::allowsContentJavaScript},
            {"setAllowsContentJavaScript:", &WKWebpagePreferences::setAllowsContentJavaScript},
        });
}  // namespace ns
