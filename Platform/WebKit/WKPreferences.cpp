/*
 * Registers the preferences as a class that foreign code can allocate, read and change, and
 * implements copy, which detaches one set of preferences from another.
 */
#include "Platform/WebKit/WKPreferences.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKPreferences, "WKPreferences",
    .alloc = objc::allocate<WKPreferences>,
    .instanceMethods =
        {
            {"init", [](WKPreferences&) {}},
            {"javaScriptEnabled", &WKPreferences::javaScriptEnabled},
            {"setJavaScriptEnabled:", &WKPreferences::setJavaScriptEnabled},
            {"javaScriptCanOpenWindowsAutomatically", &WKPreferences::javaScriptCanOpenWindowsAutomatically},
            {"setJavaScriptCanOpenWindowsAutomatically:", &WKPreferences::setJavaScriptCanOpenWindowsAutomatically},
            {"minimumFontSize", &WKPreferences::minimumFontSize},
            {"setMinimumFontSize:", &WKPreferences::setMinimumFontSize},
            {"_developerExtrasEnabled", &WKPreferences::developerExtrasEnabled},
            {"_setDeveloperExtrasEnabled:", &WKPreferences::setDeveloperExtrasEnabled},
            {"copy", &WKPreferences::copy},
        });

// Starts from a fresh object with the defaults and overwrites all four fields, so later changes to
// either object do not reach the other. A field added to the class must be added here too, or
// copies would silently fall back to its default.
objc::Ref<WKPreferences> WKPreferences::copy() const {
  auto made = make();
  made->javaScriptEnabled_ = javaScriptEnabled_;
  made->canOpenWindows_ = canOpenWindows_;
  made->minimumFontSize_ = minimumFontSize_;
  made->developerExtrasEnabled_ = developerExtrasEnabled_;
  return made;
}

}  // namespace ns
