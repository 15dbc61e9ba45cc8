#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/WebKit/WKPreferences.h"
#include "Platform/WebKit/WKUserContentController.h"
#include "Platform/WebKit/WKWebpagePreferences.h"
#include "Platform/WebKit/WKWebsiteDataStore.h"

namespace ns {

class WKWebView;

// What a web view is made with. A view keeps a copy; the copy shares the preferences, the
// user-content controller and the data store.
class WKWebViewConfiguration final : public objc::Object {
 public:
  static objc::Ref<WKWebViewConfiguration> make() { return std::make_shared<WKWebViewConfiguration>(); }
  OBJC_OBJECT
  objc::Ref<WKWebViewConfiguration> copy() const;

  const objc::Ref<WKPreferences>& preferences() const { return preferences_; }
  void setPreferences(objc::Ref<WKPreferences> preferences);
  const objc::Ref<WKUserContentController>& userContentController() const { return userContent_; }
  void setUserContentController(objc::Ref<WKUserContentController> controller);
  const objc::Ref<WKWebpagePreferences>& defaultWebpagePreferences() const { return webpagePreferences_; }
  void setDefaultWebpagePreferences(objc::Ref<WKWebpagePreferences> preferences);
  const objc::Ref<WKWebsiteDataStore>& websiteDataStore() const { return dataStore_; }
  void setWebsiteDataStore(objc::Ref<WKWebsiteDataStore> store);
  const std::optional<std::string>& applicationNameForUserAgent() const { return applicationName_; }
  void setApplicationNameForUserAgent(std::optional<std::string> name) { applicationName_ = std::move(name); }
  // Linux has no AirPlay; the switch is kept for callers that set it.
  bool allowsAirPlayForMediaPlayback() const { return allowsAirPlay_; }
  void setAllowsAirPlayForMediaPlayback(bool allows) { allowsAirPlay_ = allows; }
  std::uint64_t mediaTypesRequiringUserActionForPlayback() const { return mediaTypesRequiringUserAction_; }
  void setMediaTypesRequiringUserActionForPlayback(std::uint64_t types) { mediaTypesRequiringUserAction_ = types; }

  // The page whose window.open made this configuration: a view made with it shares that page's
  // engine process, as the engine requires of new windows.
  objc::Ref<WKWebView> relatedWebView() const { return related_.lock(); }
  void setRelatedWebView(const objc::Ref<WKWebView>& view) { related_ = view; }

 private:
  objc::Ref<WKPreferences> preferences_ = WKPreferences::make();
  objc::Ref<WKUserContentController> userContent_ = WKUserContentController::make();
  objc::Ref<WKWebpagePreferences> webpagePreferences_ = WKWebpagePreferences::make();
  objc::Ref<WKWebsiteDataStore> dataStore_ = WKWebsiteDataStore::defaultDataStore();
  std::optional<std::string> applicationName_;
  bool allowsAirPlay_ = true;
  std::uint64_t mediaTypesRequiringUserAction_ = 0;
  objc::Weak<WKWebView> related_;
};

}  // namespace ns
