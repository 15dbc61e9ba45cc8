/*
 * Builds and duplicates the settings object a web view is made with, and exposes it to the
 * Objective-C style runtime by selector. The setters swap null for a default, so the four object
 * fields start non-null and stay so, and readers need no check. The related view has no selector
 * in the table, so it is reached from C++ only.
 */
#include "Platform/WebKit/WKWebViewConfiguration.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
namespace {

using C = WKWebViewConfiguration;


}  // namespace

OBJC_CLASS(WKWebViewConfiguration, "WKWebViewConfiguration",
    .alloc = objc::allocate<C>,
    .instanceMethods =
        {
            {"init", [](C&) {}},
            {"copy", &C::copy},
            {"preferences", &C::preferences},
            {"setPreferences:", &C::setPreferences},
            {"userContentController", &C::userContentController},
            {"setUserContentController:", &C::setUserContentController},
            {"defaultWebpagePreferences", &C::defaultWebpagePreferences},
            {"setDefaultWebpagePreferences:", &C::setDefaultWebpagePreferences},
            {"websiteDataStore", &C::websiteDataStore},
            {"setWebsiteDataStore:", &C::setWebsiteDataStore},
            {"applicationNameForUserAgent", &C::applicationNameForUserAgent},
            {"setApplicationNameForUserAgent:", &C::setApplicationNameForUserAgent},
            {"allowsAirPlayForMediaPlayback", &C::allowsAirPlayForMediaPlayback},
            {"setAllowsAirPlayForMediaPlayback:", &C::setAllowsAirPlayForMediaPlayback},
            {"mediaTypesRequiringUserActionForPlayback", &C::mediaTypesRequiringUserActionForPlayback},
            {"setMediaTypesRequiringUserActionForPlayback:", &C::setMediaTypesRequiringUserActionForPlayback},
        });

// Starts from a fresh default object and overwrites its fields one by one, so a field added to the
// class must be added here too or copies silently keep its default. Webpage preferences are shared
// by pointer as well, while the name, switch and media mask become independent.
objc::Ref<WKWebViewConfiguration> WKWebViewConfiguration::copy() const {
  auto made = make();
  made->preferences_ = preferences_;
  made->userContent_ = userContent_;
  made->webpagePreferences_ = webpagePreferences_;
  made->dataStore_ = dataStore_;
  made->applicationName_ = applicationName_;
  made->allowsAirPlay_ = allowsAirPlay_;
  made->mediaTypesRequiringUserAction_ = mediaTypesRequiringUserAction_;
  // Copies a weak reference, so the copy does not keep the related view alive.
  made->related_ = related_;
  return made;
}

// Nil restores the default, as the platform's properties do not take nil.
void WKWebViewConfiguration::setPreferences(objc::Ref<WKPreferences> preferences) {
  preferences_ = preferences ? std::move(preferences) : WKPreferences::make();
}

// Replaces the pointer in this configuration alone: a copy made earlier keeps the former
// controller.
void WKWebViewConfiguration::setUserContentController(objc::Ref<WKUserContentController> controller) {
  userContent_ = controller ? std::move(controller) : WKUserContentController::make();
}

void WKWebViewConfiguration::setDefaultWebpagePreferences(objc::Ref<WKWebpagePreferences> preferences) {
  webpagePreferences_ = preferences ? std::move(preferences) : WKWebpagePreferences::make();
}

void WKWebViewConfiguration::setWebsiteDataStore(objc::Ref<WKWebsiteDataStore> store) {
  // Unlike the other setters, null here takes the store from defaultDataStore() rather than
  // calling make().
  dataStore_ = store ? std::move(store) : WKWebsiteDataStore::defaultDataStore();
}

}  // namespace ns
