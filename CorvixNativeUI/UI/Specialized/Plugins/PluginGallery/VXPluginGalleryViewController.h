/*
 * Presents a web page of plug-ins and turns the page's requests into installs, updates and
 * uninstalls. A request arrives as JSON through the script proxy and is decoded into install
 * infos. Confirmed single downloads wait in a queue, and the page itself is navigated to each one,
 * so the navigation policy callbacks are also where a package download is recognised. A URL
 * connection then fetches the package, reporting to this same object as its delegate. The queue,
 * the silent batch, the current connection and the progress sheet are shared state that these
 * asynchronous callbacks have to leave consistent for the next download.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Alerts/ProgressPanel/VXProgressPanelController.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/VXPluginGalleryJavaScriptProxy.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/VXPluginInstallInfo.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/VXPluginGalleryViewControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/InstallWindow/VXPluginInstallWindowController.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/WebKit/WKNavigationDelegate.h"

// The plug-in gallery: our own page from the framework's "PluginGallery" folder in a web view,
// talking to native code through the script bridge. Its requests are confirmed one plug-in at a
// time; packages come only from the plug-in repository over HTTPS, one download at a time behind a
// progress sheet, and reach the delegate only after the package check. The view shows nothing but
// the gallery folder: links that lead elsewhere go to the browser or are cancelled.
class VXPluginGalleryViewController : public ns::ViewController,
                                            public ns::WKNavigationDelegate,
                                            public VXURLConnectionDelegate,
                                            public VXPluginGalleryJavaScriptProxyDelegate {
 public:
  using Operation = VXPluginInstallWindowController::Operation;
  static constexpr const char* interfaceFileName = "VXPluginGalleryView";
  // Notification names are matched as exact strings, so a changed character would not fail to
  // compile; the observer would just stop being called.
  static constexpr const char* appleColorPreferencesChangedNotificationName = "AppleColorPreferencesChangedNotification";
  static constexpr double revealDelaySeconds = 1.0;
  // In seconds. The limit belongs to one navigation only: if it was set while pageNavigationWait_
  // was 4 and the counter is 5 when the ten seconds are up, it no longer applies.
  static constexpr double pageNavigationTimeoutSeconds = 10.0;
  // A function instead of a constexpr constant like those above, because a vector of strings
  // allocates and cannot be a constexpr static member. It returns a reference, so the list behind
  // it must outlive every caller.
  static const std::vector<std::string>& pluginPackageMimeTypes();

  // Leaves every reference null. initWithLogger has to run before the controller is used;
  // localized(), for one, dereferences the localizer without a check.
  VXPluginGalleryViewController() = default;
  ~VXPluginGalleryViewController() override;
  OBJC_OBJECT

  // Nil for any object raises NSInvalidArgumentException.
  void initWithLogger(const objc::Ref<VXLogger>& logger, const objc::Ref<VXLocalizer>& localizer,
                      const objc::Ref<VXFileManager>& fileManager, const objc::Ref<ns::Image>& pluginFallbackIcon,
                      const std::string& appVersionString, const objc::Ref<ns::URL>& featuresAllPluginsWebsiteURL,
                      const objc::Ref<ns::URL>& pluginsBaseURL, bool enableURLConnectionLogging);

  // This getter and the other reference-returning ones below hand out the member itself, not a
  // copy, so the result must not be kept beyond the controller's life.
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  const objc::Ref<ns::Image>& pluginFallbackIcon() const { return pluginFallbackIcon_; }
  const std::string& appVersionString() const { return appVersionString_; }
  const objc::Ref<ns::URL>& featuresAllPluginsWebsiteURL() const { return featuresAllPluginsWebsiteURL_; }
  const objc::Ref<ns::URL>& pluginsBaseURL() const { return pluginsBaseURL_; }
  bool enableURLConnectionLogging() const { return enableURLConnectionLogging_; }
  // Locks the weak reference and yields null once the delegate is gone. Take the result once into
  // a local, test it and use that; a second call may give a different answer.
  objc::Ref<VXPluginGalleryViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXPluginGalleryViewControllerDelegate>& delegate) { delegate_ = delegate; }
  objc::Ref<ns::ProgressIndicator> progressIndicator() const { return progressIndicator_.lock(); }
  void setProgressIndicator(const objc::Ref<ns::ProgressIndicator>& indicator) { progressIndicator_ = indicator; }
  // Null until setWebView is called and again after the view is released, so a late callback must
  // test it before touching the page.
  objc::Ref<VXWebView> webView() const { return webView_.lock(); }
  void setWebView(const objc::Ref<VXWebView>& view) { webView_ = view; }

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void viewDidLoad() override;
  void viewDidAppear() override;
  void appleColorPreferencesDidChange(const objc::Value& notification);
  // Virtual so that a subclass can replace the subscription. A call made from this class's
  // destructor still reaches this class's version, because the derived part is already gone by
  // then.
  virtual void subscribeToAppleColorPreferenceChanges();
  virtual void unsubscribeFromAppleColorPreferenceChanges();

  // The gallery folder and the page's address with its arguments.
  std::filesystem::path htmlDirectoryPath() const;
  std::string urlArguments() const;
  objc::Ref<ns::URL> htmlFileURL() const;

  // WebKit expects the decision handler to be called exactly once on every path, early returns
  // included; leaving it uncalled raises an exception.
  void decidePolicyForNavigationAction(const WebViewRef& webView, const objc::Ref<ns::WKNavigationAction>& action,
                                       ActionDecision decide) override;
  // Runs once the response headers are known, which is the first point where the MIME type can
  // tell a package from a page. The handler has the same exactly-once rule as the one for actions.
  void decidePolicyForNavigationResponse(const WebViewRef& webView,
                                         const objc::Ref<ns::WKNavigationResponse>& response,
                                         ResponseDecision decide) override;
  void didFinishNavigation(const WebViewRef& webView, const objc::Ref<ns::WKNavigation>& navigation) override;
  void didFailNavigation(const WebViewRef& webView, const objc::Ref<ns::WKNavigation>& navigation,
                         const ns::ErrorRef& error) override;
  // Covers failures before any content is committed, while didFailNavigation covers those after
  // it. A load cancelled by the response policy also ends here, so a call does not always mean a
  // network problem.
  void didFailProvisionalNavigation(const WebViewRef& webView, const objc::Ref<ns::WKNavigation>& navigation,
                                    const ns::ErrorRef& error) override;

  void progressDidChange(const VXURLConnectionRef& connection, double progress) override;
  std::int64_t validateServerTrust(const VXURLConnectionRef& connection,
                                   const objc::Ref<VXSecurityTrust>& trust) override;
  void didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                 bool wasCanceled) override;

  std::string pluginServiceBaseURL(VXPluginGalleryJavaScriptProxy& proxy) override;
  std::string featuresAllPluginsURL(VXPluginGalleryJavaScriptProxy& proxy) override;
  std::string installedPluginInfosJSON(VXPluginGalleryJavaScriptProxy& proxy) override;
  void evaluateJavaScriptAsync(VXPluginGalleryJavaScriptProxy& proxy, const std::string& script) override;
  // Unlike the asynchronous variant, this one returns the script's result, and the optional keeps
  // "no result" apart from an empty string.
  std::optional<std::string> evaluateJavaScript(VXPluginGalleryJavaScriptProxy& proxy,
                                                const std::string& script) override;
  void updatePluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json) override;
  void installPluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json, bool silent) override;
  void uninstallPluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json) override;
  void showAlert(VXPluginGalleryJavaScriptProxy& proxy, const std::string& title, const std::string& message,
                 const std::string& defaultButton) override;

  // The application bundle whose team must have signed a package; the main bundle by default.
  void setPackageCheckApplication(objc::Ref<ns::Bundle> application) { packageCheckApplication_ = std::move(application); }
  // Tests: the bridge, the running download and the progress sheet.
  const objc::Ref<VXPluginGalleryJavaScriptProxy>& javaScriptProxy() const { return javaScriptProxy_; }
  const VXURLConnectionRef& currentURLConnection() const { return currentURLConnection_; }
  const objc::Ref<VXProgressPanelController>& progressPanelController() const { return progressPanelController_; }

 private:
  bool showPluginInstallDialog(Operation operation, const objc::Ref<VXPluginInstallInfo>& info);
  void reload();
  void showWebView();
  bool setWebViewAlphaValue(double alpha);
  bool isInsideGalleryFolder(const ns::URL& url) const;
  bool isPackageAddress(const ns::URL& url) const;
  void openOutside(const objc::Ref<ns::URL>& url);
  void log(const std::string& message, VXLogLevel level, const std::string& details = "") const;

  VXURLConnectionRef createURLConnection(const objc::Ref<ns::URL>& url);
  void destroyURLConnection();
  void didClickCancel(const objc::Ref<VXProgressPanelController>& panel);
  void showProgressPanel(const objc::Ref<VXProgressPanelController>& panel);
  void endProgressPanel();
  void pluginDownloadProgressDidChange(double percentage);
  void pluginDownloadDidFinish(const VXURLConnectionRef& connection, const objc::Ref<ns::URL>& url,
                               const VXOptionalData& data, const VXConstErrorRef& error, bool wasCanceled);
  std::optional<std::string> storeDownload(const objc::Ref<ns::URL>& url, const ns::Data& data);
  // Ends a silent batch or the queue of confirmed installs; the files never handed over are deleted.
  void endDownloads();
  void navigateToNextQueuedDownload();

  // Takes the list by value, so it can be consumed without changing the caller's vector; the info
  // objects inside are still shared.
  void installOrUpdatePlugins(std::vector<objc::Ref<VXPluginInstallInfo>> infos, Operation operation);
  void installOrUpdatePlugin(const objc::Ref<ns::URL>& downloadURL);
  // An empty optional and an empty vector are different results: the first means there is no list
  // at all, the second a list with no plug-ins. Test the optional before looping.
  std::optional<std::vector<objc::Ref<VXPluginInstallInfo>>> decodePluginInstallInfos(const std::string& json);
  bool beginRequest(const char* what);
  void showAlertWithStyle(std::uint64_t style, const std::string& title, const std::string& message,
                          const std::string& button);
  std::string localized(const std::string& key) const { return localizer_->localize(key); }

  objc::Ref<VXLogger> logger_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXFileManager> fileManager_;
  objc::Ref<ns::Image> pluginFallbackIcon_;
  std::string appVersionString_;
  objc::Ref<ns::URL> featuresAllPluginsWebsiteURL_;
  objc::Ref<ns::URL> pluginsBaseURL_;
  bool enableURLConnectionLogging_ = false;
  // Weak, like the two view references below, so the controller neither keeps these objects alive
  // nor forms an ownership cycle with them.
  objc::Weak<VXPluginGalleryViewControllerDelegate> delegate_;
  objc::Weak<ns::ProgressIndicator> progressIndicator_;
  objc::Weak<VXWebView> webView_;
  objc::Ref<VXLogCategory> logCategory_;
  objc::Ref<ns::Bundle> packageCheckApplication_;

  bool didLoad_ = false;
  bool didAppear_ = false;
  bool webViewShown_ = false;
  // Tells a navigation stopped on purpose, because its response was a download, from a real load
  // failure, since WebKit reports both through the provisional failure callback.
  bool webViewJustCanceledNavigationBecauseDownload_ = false;
  objc::Id colorObserver_;
  bool handlingRequest_ = false;
  objc::Ref<VXPluginGalleryJavaScriptProxy> javaScriptProxy_;
  // Has three states: no value means no silent batch, a filled queue means work left, and an empty
  // queue is a batch with nothing left to start. With three plug-ins, taking the third leaves size
  // 0 but still a value, so has_value() and empty() must not be swapped.
  std::optional<std::deque<objc::Ref<VXPluginInstallInfo>>> pluginsToInstallSilently_;
  std::optional<std::vector<std::string>> pluginPathsForInstalling_;
  objc::Ref<VXProgressPanelController> progressPanelController_;
  VXURLConnectionRef currentURLConnection_;
  // Confirmed single downloads not started yet, and whether the page was sent to one that has not
  // answered with a package yet.
  std::deque<objc::Ref<ns::URL>> queuedDownloads_;
  bool awaitingDownload_ = false;
  // Counts the page's navigations; a bound on the wait for one lapses once it has moved on.
  std::uint64_t pageNavigationWait_ = 0;
};
