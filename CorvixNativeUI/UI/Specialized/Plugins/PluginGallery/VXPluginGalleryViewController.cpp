/*
 * Shows the plug-in gallery page in a web view and carries out its install, update and uninstall
 * requests. A request arrives as JSON through the script proxy, is decoded, filtered to the
 * repository's host and confirmed. Single packages then go back through the page, whose navigation
 * is caught in the response policy and replaced by a URL connection; silent batches start
 * connections directly. Finished data is stored, checked and handed to the delegate. The awaiting
 * flag, queue, batch list and current connection together allow one set of downloads at a time,
 * and state changes belong on the main queue.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/VXPluginGalleryViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Data/UserDefaults/VXUserDefaultsDataStore.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/JavaScriptString.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginGalleryPage.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/PluginPackageFiles.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/VXPluginPackageCheck.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ControlAccentColor.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Platform/ObjC/Exception.h"

namespace {

namespace fs = std::filesystem;
using C = VXPluginGalleryViewController;
using InstallInfos = std::vector<objc::Ref<VXPluginInstallInfo>>;

// The numbers follow AppKit's NSAlertStyle, since the delegate receives the style as a plain
// integer.
constexpr std::uint64_t alertWarning = 0, alertInformational = 1, alertCritical = 2;
constexpr const char* notVerifiedKey = "The Plugin could not be verified and was not installed.";

std::string lowerCased(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Fills in 443 for https and 80 for http, so an address with a spelt-out default port matches a
// base that leaves it out.
std::optional<std::int64_t> effectivePort(const ns::URL& url) {
  if (const auto port = url.port()) return port;
  const auto scheme = lowerCased(url.scheme().value_or(""));
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return std::nullopt;
}

// Compares whole path components, not text: with the folder /r/g, the file /r/g/a.html is inside,
// while /r/g2/a.html and /r/g itself are not.
bool isInside(const fs::path& file, const fs::path& folder) {
  // Dots are folded first, so /r/g/../x becomes /r/x and does not count as inside. This works on
  // the text alone and follows no links.
  const auto normalFile = file.lexically_normal(), normalFolder = folder.lexically_normal();
  const auto [end, rest] = std::mismatch(normalFolder.begin(), normalFolder.end(), normalFile.begin(), normalFile.end());
  // The file must have something left after the folder's components. A folder written with a
  // closing slash ends in an empty component, which is allowed to differ.
  return rest != normalFile.end() && (end == normalFolder.end() || (std::next(end) == normalFolder.end() && end->empty()));
}

std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("Use of unimplemented initializer 'init(nibName:bundle:)' for class 'VXPluginGalleryViewController'");
       }},
      {"initWithLogger:localizer:fileManager:pluginFallbackIcon:appVersionString:featuresAllPluginsWebsiteURL:"
       "pluginsBaseURL:enableURLConnectionLogging:",
       &C::initWithLogger},
      {"logger", &C::logger},
      {"localizer", &C::localizer},
      {"fileManager", &C::fileManager},
      {"pluginFallbackIcon", &C::pluginFallbackIcon},
      {"appVersionString", &C::appVersionString},
      {"featuresAllPluginsWebsiteURL", &C::featuresAllPluginsWebsiteURL},
      {"pluginsBaseURL", &C::pluginsBaseURL},
      {"enableURLConnectionLogging", &C::enableURLConnectionLogging},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"progressIndicator", &C::progressIndicator},
      {"setProgressIndicator:", &C::setProgressIndicator},
      {"webView", &C::webView},
      {"setWebView:", &C::setWebView},
      {"viewDidLoad", &C::viewDidLoad},
      {"viewDidAppear", &C::viewDidAppear},
      {"appleColorPreferencesDidChange:", &C::appleColorPreferencesDidChange},
  };
  // The connection delegate's methods are added from the protocol's own list, so the Objective-C
  // class answers them along with the selectors above.
  for (auto& method : OBJC_PROTOCOL_METHODS(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL))
    methods.push_back(std::move(method));
  return methods;
}

}  // namespace

OBJC_PROTOCOL(VXPluginGalleryViewControllerDelegate, VX_PLUGIN_GALLERY_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);

VX_CLASS(VXPluginGalleryViewController, .superclass = "NSViewController",
         .protocols = {"WKNavigationDelegate", "VXURLConnectionDelegate"}, .instanceMethods = controllerMethods());

// Entries must be lower case, because the response policy lower-cases the received type before it
// searches here.
const std::vector<std::string>& C::pluginPackageMimeTypes() {
  static const std::vector<std::string> types = {"application/x-gzip", "application/zip",
                                                 "application/x-zip-compressed", "application/octet-stream",
                                                 "application/x-apple-diskimage"};
  return types;
}

void C::initWithLogger(const objc::Ref<VXLogger>& logger, const objc::Ref<VXLocalizer>& localizer,
                       const objc::Ref<VXFileManager>& fileManager, const objc::Ref<ns::Image>& pluginFallbackIcon,
                       const std::string& appVersionString, const objc::Ref<ns::URL>& featuresAllPluginsWebsiteURL,
                       const objc::Ref<ns::URL>& pluginsBaseURL, bool enableURLConnectionLogging) {
  // Checked before any field is set, as later code follows these pointers without testing them.
  // The version text is not checked and may be empty.
  if (!logger || !localizer || !fileManager || !pluginFallbackIcon || !featuresAllPluginsWebsiteURL || !pluginsBaseURL)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPluginGalleryViewController initWithLogger:localizer:fileManager:pluginFallbackIcon:"
                        "appVersionString:featuresAllPluginsWebsiteURL:pluginsBaseURL:enableURLConnectionLogging:]: "
                        "every object is required");
  logger_ = logger;
  localizer_ = localizer;
  fileManager_ = fileManager;
  pluginFallbackIcon_ = pluginFallbackIcon;
  appVersionString_ = appVersionString;
  featuresAllPluginsWebsiteURL_ = featuresAllPluginsWebsiteURL;
  pluginsBaseURL_ = pluginsBaseURL;
  enableURLConnectionLogging_ = enableURLConnectionLogging;
  logCategory_ = VXLogCategory::make("PluginGallery");
}

// Outside callers are detached first: the colour observer, the script proxy and the connection.
// Only then is the download state cleared, so none of them can call into a half-destroyed
// controller.
C::~VXPluginGalleryViewController() {
  unsubscribeFromAppleColorPreferenceChanges();
  if (javaScriptProxy_) {
    javaScriptProxy_->setDelegate({});
    javaScriptProxy_->removeScriptMessageHandlers();
  }
  destroyURLConnection();
  // Nothing of a running download outlives the gallery: its sheet ends and its files go.
  endDownloads();
  if (const auto web = webView()) vx_decomission(*web);
}

void C::log(const std::string& message, VXLogLevel level, const std::string& details) const {
  logger_->log(message, level, logCategory_, details);
}

// The page.

fs::path C::htmlDirectoryPath() const {
  const auto& bundle = vx_frameworkBundle();
  const auto resources = bundle ? bundle->resourcePath() : fs::path();
  if (resources.empty()) ns::fatal("Failed to get bundle resource path");
  // Links are resolved because navigations are later compared with this folder component by
  // component; a page path in resolved form would not match an unresolved one. If resolving fails,
  // the plain path is used.
  std::error_code error;
  const auto resolved = fs::canonical(resources, error);
  return (error ? resources : resolved) / "PluginGallery";
}

// Read afresh for each load, so a reload after a colour change hands the page the new accent
// colour and the current language.
std::string C::urlArguments() const {
  const auto language = VXUserDefaultsDataStore::standard()->container()->vx_currentLanguage();
  return plugingallery::pageQuery(appVersionString_, plugingallery::languageArgument(language),
                                  plugingallery::accentColorArgument(*ns::controlAccentColor()));
}

objc::Ref<ns::URL> C::htmlFileURL() const { return plugingallery::pageURL(htmlDirectoryPath(), urlArguments()); }

void C::reload() {
  log("Loading plugin gallery web view", VXLogLevel::debug);
  // The second argument is the folder the page may read from, so its scripts, styles and images
  // load as well.
  if (const auto web = webView()) web->loadFileURL(htmlFileURL(), ns::URL::fileURLWithPath(htmlDirectoryPath()));
}

void C::viewDidLoad() {
  // A second run would replace the proxy and overwrite the colour observer's token, after which
  // the first observer could no longer be removed.
  if (didLoad_) return;
  didLoad_ = true;
  const auto spinner = progressIndicator();
  if (!spinner) ns::fatal("VXPluginGalleryViewController: the outlet progressIndicator is not connected");
  spinner->startAnimation(self());
  const auto web = webView();
  if (web) {
    web->setDrawsBackground(false);
    web->hideAllKnownMenuItemsExcept({"WKMenuItemIdentifierInspectElement"});
    // Proxy and navigation delegate are in place before reload() below, so the page's first
    // messages and the end of its first load are not missed.
    javaScriptProxy_ = VXPluginGalleryJavaScriptProxy::make(logger_, web->configuration()->userContentController());
    javaScriptProxy_->setPageFolder(htmlDirectoryPath());
    javaScriptProxy_->setDelegate(std::dynamic_pointer_cast<VXPluginGalleryJavaScriptProxyDelegate>(self()));
    web->setNavigationDelegate(std::dynamic_pointer_cast<ns::WKNavigationDelegate>(self()));
  }
  reload();
  subscribeToAppleColorPreferenceChanges();
}

void C::viewDidAppear() {
  ns::ViewController::viewDidAppear();
  if (didAppear_) return;
  didAppear_ = true;
  // A fallback for a slow page: the view is revealed after the delay or when a navigation
  // finishes, whichever comes first. The weak reference keeps the timer from holding a closed
  // gallery alive.
  ns::Clock::shared().schedule(revealDelaySeconds, [weak = objc::Weak<objc::Object>(self())] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock())) self->showWebView();
  });
}

// Answers whether there was a web view to change. Without one the spinner keeps running and false
// comes back, so showWebView() leaves its flag unset and a later call can try again.
bool C::setWebViewAlphaValue(double alpha) {
  bool shown = false;
  vx_syncOnMain([&] {
    const auto web = webView();
    if (!web) return;
    if (const auto spinner = progressIndicator()) {
      spinner->stopAnimation(self());
      spinner->setAlphaValue(0.0);
    }
    // Sent to the animator rather than the view itself, so the page fades in instead of jumping
    // into sight.
    objc::send(web->animator(), "setAlphaValue:", alpha);
    shown = true;
  });
  return shown;
}

void C::showWebView() {
  if (!webViewShown_ && setWebViewAlphaValue(1.0)) webViewShown_ = true;
}

void C::subscribeToAppleColorPreferenceChanges() {
  // A token rather than the controller itself, so that the destructor can still remove it.
  colorObserver_ = ns::DistributedNotificationCenter::defaultCenter()->addObserver(
      appleColorPreferencesChangedNotificationName, {},
      [weak = objc::Weak<objc::Object>(self())](const objc::Ref<ns::Notification>& notification) {
        if (const auto self = std::static_pointer_cast<C>(weak.lock()))
          self->appleColorPreferencesDidChange(objc::Value(notification));
      });
}

void C::unsubscribeFromAppleColorPreferenceChanges() {
  if (!colorObserver_) return;
  ns::DistributedNotificationCenter::defaultCenter()->removeObserver(objc::Value(colorObserver_),
                                                                     appleColorPreferencesChangedNotificationName);
  colorObserver_ = nullptr;
}

void C::appleColorPreferencesDidChange(const objc::Value&) {
  // Before the page has been revealed a colour change is passed over, which avoids restarting the
  // first load while the user still waits for it.
  if (didAppear_ && webViewShown_) reload();
}

// Navigation: the view shows the gallery folder and nothing else.

bool C::isInsideGalleryFolder(const ns::URL& url) const {
  return url.isFileURL() && isInside(url.path(), htmlDirectoryPath());
}

// Requires https, and the host and effective port of the plug-in base. The host must be present,
// so a hostless address cannot match through the empty default.
bool C::isPackageAddress(const ns::URL& url) const {
  return lowerCased(url.scheme().value_or("")) == "https" && url.host() &&
         lowerCased(*url.host()) == lowerCased(pluginsBaseURL_->host().value_or("")) &&
         effectivePort(url) == effectivePort(*pluginsBaseURL_);
}

void C::openOutside(const objc::Ref<ns::URL>& url) {
  const auto scheme = lowerCased(url->scheme().value_or(""));
  // Anything but http, https and mailto is only logged, so the page cannot have the workspace open
  // files or start other applications through their own schemes.
  if (scheme != "http" && scheme != "https" && scheme != "mailto") {
    log("Ignored a link that is neither a web nor a mail address", VXLogLevel::warning,
        VXURLConnection::loggableURL(url->absoluteString()));
    return;
  }
  // Queued rather than called directly, so the web view gets its policy answer before another
  // application comes to the front.
  dispatch::Queue::main().async([url] { ns::Workspace::sharedWorkspace()->openURL(*url); });
}

// Each path answers decide exactly once, as WebKit requires. Gallery files and package addresses
// go on inside the view; web links of the main frame open outside, and other navigations are
// cancelled.
void C::decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                        ActionDecision decide) {
  const auto& request = action->request();
  const auto url = request ? request->url() : nullptr;
  // No target frame means that the page asked for a new window. There is none to give, so the
  // address is opened outside and the navigation cancelled.
  if (!action->targetFrame()) {
    if (!url) return decide(ns::WKNavigationAction::Policy::allow);
    openOutside(url);
    return decide(ns::WKNavigationAction::Policy::cancel);
  }
  if (url && (isInsideGalleryFolder(*url) || isPackageAddress(*url))) {
    // The page did navigate; that load's own end finishes the wait.
    ++pageNavigationWait_;
    return decide(ns::WKNavigationAction::Policy::allow);
  }
  // Limited to the main frame, so an embedded frame cannot open browser windows by itself; its
  // navigation is just cancelled.
  if (url && action->targetFrame()->isMainFrame()) {
    const auto scheme = lowerCased(url->scheme().value_or(""));
    if (scheme == "http" || scheme == "https") openOutside(url);
  }
  log("Cancelled a navigation away from the plugin gallery", VXLogLevel::warning,
      url ? VXURLConnection::loggableURL(url->absoluteString()) : "");
  // The cancelled navigation may be the one the queue waits for, and no download would follow it.
  if (awaitingDownload_) endDownloads();
  decide(ns::WKNavigationAction::Policy::cancel);
}

void C::decidePolicyForNavigationResponse(const WebViewRef&, const objc::Ref<ns::WKNavigationResponse>& navigation,
                                          ResponseDecision decide) {
  // Cleared for each response, so the mark set for an earlier download cannot hide the failure of
  // a later navigation.
  webViewJustCanceledNavigationBecauseDownload_ = false;
  const auto& response = navigation->response();
  const auto url = response ? response->url() : nullptr;
  if (!url) return decide(ns::WKNavigationResponse::Policy::allow);
  const auto& types = pluginPackageMimeTypes();
  // A known package type makes the response a download candidate whatever its address; the address
  // is judged below. Other types are shown only from the gallery folder.
  const bool package = std::ranges::find(types, lowerCased(response->mimeType())) != types.end();
  if (!package) {
    if (isInsideGalleryFolder(*url)) return decide(ns::WKNavigationResponse::Policy::allow);
    log("Cancelled a response from outside the plugin gallery", VXLogLevel::warning,
        VXURLConnection::loggableURL(url->absoluteString()));
    return decide(ns::WKNavigationResponse::Policy::cancel);
  }
  const auto window = view()->window();
  // The first reason that applies is logged: no window for the progress sheet, a response address
  // off the repository, or a running connection. The address is tested again here because a
  // redirect may have changed it since the navigation was allowed.
  const char* refusal = !window                       ? "Refused a plugin download outside a window"
                        : !isPackageAddress(*url)     ? "Refused a plugin download from outside the plugin repository"
                        : currentURLConnection_ != nullptr ? "Refused a plugin download while another one runs"
                                                           : nullptr;
  if (refusal) {
    log(refusal, VXLogLevel::warning, VXURLConnection::loggableURL(url->absoluteString()));
    // WebKit reports this cancel as a failed provisional navigation. As the download mark is still
    // false, that handler ends a queue that was waiting for this response.
    return decide(ns::WKNavigationResponse::Policy::cancel);
  }
  // The connection fetches the package in place of the web view. The mark lets the failure that
  // follows the cancel pass silently, and clearing the wait disarms the page timeout.
  webViewJustCanceledNavigationBecauseDownload_ = true;
  awaitingDownload_ = false;
  log("Going to download: " + url->absoluteString(), VXLogLevel::debug);
  // Without a batch list the finish handler treats the result as a single package.
  pluginsToInstallSilently_.reset();
  destroyURLConnection();
  // Starting before the sheet is shown does no harm: progress and completion are handled through
  // the main queue, so they run after this method has set the panel.
  createURLConnection(url)->download();
  auto panel = VXProgressPanelController::make(localizer_);
  panel->setMessage(localized("Downloading Plugin ..."));
  panel->setIsCancelButtonEnabled(true);
  panel->setIsCancelButtonVisible(true);
  // The bar stays indeterminate until a usable percentage arrives; its maximum is 100 because the
  // connection reports percentages.
  panel->setIsIndeterminate(true);
  panel->setMaximumValue(100.0);
  showProgressPanel(panel);
  decide(ns::WKNavigationResponse::Policy::cancel);
}

// The script side is set up again after each finished load, since a reload gives the page a fresh
// script context.
void C::didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) {
  if (javaScriptProxy_) javaScriptProxy_->initializeJavaScriptProxy();
  showWebView();
  // A load that finished normally was shown as a page and not turned into a download, so the queue
  // would wait in vain.
  if (awaitingDownload_) endDownloads();
}

void C::didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) {
  log("PluginsView: An error occurred during web navigation.", VXLogLevel::error,
      error ? error->localizedDescription() : "");
  if (awaitingDownload_) endDownloads();
}

void C::didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) {
  // This is the expected echo of cancelling a navigation in favour of a connection. Logging it
  // would report an error for a download that is under way.
  if (webViewJustCanceledNavigationBecauseDownload_) return;
  log("PluginsView: An error occurred during provisional web navigation.", VXLogLevel::error,
      error ? error->localizedDescription() : "");
  if (awaitingDownload_) endDownloads();
}

// Downloads.

VXURLConnectionRef C::createURLConnection(const objc::Ref<ns::URL>& url) {
  auto connection = VXURLConnection::make(url);
  connection->setDelegate(std::dynamic_pointer_cast<VXURLConnectionDelegate>(self()));
  if (enableURLConnectionLogging_) connection->setLogger(logger_);
  // Stored before the caller starts the download, because didFinish() accepts a result only from
  // the connection held here.
  currentURLConnection_ = connection;
  return connection;
}

void C::destroyURLConnection() {
  // Detached before it is released, so a connection that others still hold cannot report to this
  // controller.
  if (currentURLConnection_) currentURLConnection_->setDelegate(nullptr);
  currentURLConnection_ = nullptr;
}

void C::didClickCancel(const objc::Ref<VXProgressPanelController>& panel) {
  // Only asks the connection to stop. The sheet and queue are cleared later, when the connection
  // reports its end as cancelled; the button is disabled so that a second click does nothing.
  if (!currentURLConnection_) return;
  if (panel) panel->setIsCancelButtonEnabled(false);
  currentURLConnection_->cancel();
}

void C::showProgressPanel(const objc::Ref<VXProgressPanelController>& panel) {
  // A sheet shown before is ended first, so none is left behind.
  endProgressPanel();
  // The controller owns the panel and the panel owns this callback, so a strong reference would
  // form a cycle and neither would be freed.
  panel->setDidClickCancel([weak = objc::Weak<objc::Object>(self())](objc::Ref<VXProgressPanelController> clicked) {
    if (const auto self = std::static_pointer_cast<C>(weak.lock())) self->didClickCancel(clicked);
  });
  progressPanelController_ = panel;
  panel->beginSheetModalForWindow(view()->window());
  if (const auto window = panel->window()) vx_trackSheet(*ns::Application::shared(), window);
}

void C::endProgressPanel() {
  if (!progressPanelController_) return;
  // The member is emptied before the sheet ends, so a nested call during the ending finds no panel
  // and returns at once.
  const auto panel = std::move(progressPanelController_);
  progressPanelController_ = nullptr;
  // Asked for only when already loaded, so that ending a panel does not create its window. It is
  // fetched before the sheet ends because untracking needs it afterwards.
  const auto window = panel->isWindowLoaded() ? panel->window() : nullptr;
  panel->setDidClickCancel({});
  panel->endSheet();
  if (window) vx_untrackSheet(*ns::Application::shared(), window);
}

void C::progressDidChange(const VXURLConnectionRef&, double progress) {
  // Moves the report to the main queue, where the panel may be touched, and drops it if the
  // controller is gone by then.
  dispatch::Queue::main().async([weak = objc::Weak<objc::Object>(self()), progress] {
    if (const auto self = std::static_pointer_cast<C>(weak.lock())) self->pluginDownloadProgressDidChange(progress);
  });
}

// Adds no trust rule of its own and leaves the server's certificate to the system's usual
// evaluation.
std::int64_t C::validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) {
  return static_cast<std::int64_t>(VXURLConnectionServerTrustDecision::defaultHandling);
}

void C::pluginDownloadProgressDidChange(double percentage) {
  // In a batch the bar counts finished packages, so a percentage of one transfer must not
  // overwrite it.
  if (!progressPanelController_ || pluginsToInstallSilently_) return;
  // A value outside 0 to 100, such as -1, says nothing about progress and turns the bar
  // indeterminate; a later valid value turns it back.
  if (percentage >= 0 && percentage <= 100) {
    progressPanelController_->setIsIndeterminate(false);
    progressPanelController_->setCurrentValue(percentage);
  } else {
    progressPanelController_->setIsIndeterminate(true);
  }
}

void C::didFinish(const VXURLConnectionRef& connection, const VXOptionalData& data, const VXConstErrorRef& error,
                  bool wasCanceled) {
  connection->setDelegate(nullptr);
  // The captured connection stays alive until the block has run, since its address is read there
  // and its identity compared.
  dispatch::Queue::main().async([weak = objc::Weak<objc::Object>(self()), connection, data, error, wasCanceled] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    if (!self) return;
    // A connection detached before its report is no longer ours: its result reaches nobody.
    if (self->currentURLConnection_ != connection) return;
    // Cleared before the result is handled, because that handling may start the next connection or
    // the next page navigation, which needs this slot free.
    self->currentURLConnection_ = nullptr;
    self->pluginDownloadDidFinish(connection, connection->url(), data, error, wasCanceled);
  });
}

// The common way out for errors, cancelling and closing: forgets the batch and the queue, stops
// waiting, closes the sheet and deletes packages not yet handed to the delegate. It leaves
// currentURLConnection_ alone.
void C::endDownloads() {
  pluginsToInstallSilently_.reset();
  if (pluginPathsForInstalling_) pluginpackagefiles::remove(*pluginPathsForInstalling_);
  pluginPathsForInstalling_.reset();
  queuedDownloads_.clear();
  awaitingDownload_ = false;
  endProgressPanel();
}

void C::pluginDownloadDidFinish(const VXURLConnectionRef&, const objc::Ref<ns::URL>& url, const VXOptionalData& data,
                                const VXConstErrorRef& error, bool wasCanceled) {
  // Remembered at the start, because endDownloads() and the end of a batch clear the list that
  // tells the two modes apart.
  const bool batch = pluginsToInstallSilently_.has_value();
  // A single download is done with its sheet here; a batch keeps its sheet open across packages.
  if (!batch) endProgressPanel();
  const auto delegate = this->delegate();
  if (!delegate) return endDownloads();
  // The first failure ends the whole batch or queue: packages already collected are deleted and
  // the remaining ones are not fetched.
  if (error) {
    endDownloads();
    return showAlertWithStyle(
        alertWarning, localized("Warning"),
        localizer_->localizeDotNETFormatString(
            "An error occurred while downloading the Plugin. Please try again later.\nDetails: {0}",
            error->localizedDescription()),
        localized("OK"));
  }
  if (wasCanceled) {
    endDownloads();
    return log("Download was cancelled by the user", VXLogLevel::debug);
  }
  if (!data) {
    endDownloads();
    return log("An unknown error occurred", VXLogLevel::error, "A plugin download finished without data");
  }
  const auto path = storeDownload(url, *data);
  // storeDownload() has already logged, alerted and cleared the state, so nothing is left to do.
  if (!path) return;
  if (!batch) {
    // A false answer is the case that shows the success message. The next queued download starts
    // whatever the delegate answers.
    if (!delegate->installPluginAtFilePath(std::static_pointer_cast<C>(self()), *path))
      showAlertWithStyle(alertInformational, localized("Information"), localized("Plugin(s) succesfully installed."),
                         localized("OK"));
    return navigateToNextQueuedDownload();
  }
  if (!pluginPathsForInstalling_) pluginPathsForInstalling_.emplace();
  pluginPathsForInstalling_->push_back(*path);
  // The front entry is the package that has just arrived; what remains is still to be fetched.
  if (!pluginsToInstallSilently_->empty()) pluginsToInstallSilently_->pop_front();
  if (!pluginsToInstallSilently_->empty()) {
    auto& panel = *progressPanelController_;
    // The value counts finished packages and the text names the running one. With three plug-ins,
    // the first arrival raises the value from 0 to 1 and the text reads 2/3.
    panel.setCurrentValue(panel.currentValue() + 1);
    panel.setMessage(localizer_->localizeDotNETFormatString(
        "Downloading {0}/{1} Plugin(s) ...", fmt::format("{:.0f}", panel.currentValue() + 1),
        fmt::format("{:.0f}", panel.maximumValue())));
    createURLConnection(pluginsToInstallSilently_->front()->updateURL())->download();
    return;
  }
  // Taken out of the member before the delegate is called, so a later endDownloads() cannot delete
  // files that are being installed. The reset is needed because a moved-from optional still counts
  // as set.
  auto paths = std::move(*pluginPathsForInstalling_);
  pluginPathsForInstalling_.reset();
  pluginsToInstallSilently_.reset();
  endProgressPanel();
  if (!delegate->installPluginsAtFilePaths(std::static_pointer_cast<C>(self()), paths))
    showAlertWithStyle(alertInformational, localized("Information"), localized("Plugin(s) succesfully installed."),
                       localized("OK"));
}

// Writes the data to a temporary file and has the package checked before its path is given out.
// Without a path, the user has been told and all downloads have ended, so callers must not report
// again.
std::optional<std::string> C::storeDownload(const objc::Ref<ns::URL>& url, const ns::Data& data) {
  // The downloads end before the alert, so the progress sheet is gone by the time the message
  // appears.
  const auto fail = [&](const char* line, const std::string& details, const char* message) -> std::optional<std::string> {
    log(line, VXLogLevel::error, details);
    endDownloads();
    showAlertWithStyle(alertCritical, localized("Error"), localized(message), localized("OK"));
    return std::nullopt;
  };
  const auto temporary = fileManager_->systemDirectories()->userTemporaryPath();
  // A failure is only logged, since the directory may be usable all the same; creating the file
  // next settles it.
  if (const auto made = fileManager_->createDirectoryAtPath(temporary, true); !made)
    log("Error while creating temp directory for plugin download", VXLogLevel::error,
        made.error()->localizedDescription());
  const auto path = fileManager_->createTemporaryFileWithFileExtension(pluginpackagefiles::extensionOf(*url));
  if (!path)
    return fail("Error while creating temp file for plugin download", path.error()->localizedDescription(),
                "An error occurred while downloading the Plugin. A temporary file could not be created.");
  log("Going to write temporary plugin bundle file to \"" + *path + "\"", VXLogLevel::debug);
  if (const auto written = fileManager_->writeContentsOfData(data, *path, true); !written) {
    // A failed write may leave part of the package behind, which nobody else would remove.
    pluginpackagefiles::remove({*path});
    return fail("Error while writing contents of plugin download to temporary file",
                written.error()->localizedDescription(),
                "An error occurred while downloading the Plugin. A temporary file could not be written to.");
  }
  log("SHA1 hash of downloaded plugin bundle: \"" + fileManager_->sha1HashOfFileAtPath(*path) + "\"",
      VXLogLevel::debug, "File Path: \"" + *path + "\"");
  // Uses the given application for the check when one is set, otherwise the check's own default.
  // It reads the file on disk, so it judges what would be installed and not just the received
  // bytes.
  const auto checked = packageCheckApplication_ ? VXPluginPackageCheck::check(*path, logger_, packageCheckApplication_)
                                                : VXPluginPackageCheck::check(*path, logger_);
  if (!checked) {
    pluginpackagefiles::remove({*path});
    return fail("Refused a downloaded plugin package", checked.error()->localizedDescription(), notVerifiedKey);
  }
  return *path;
}

void C::navigateToNextQueuedDownload() {
  if (queuedDownloads_.empty()) return;
  // Copied and removed before the call, because installOrUpdatePlugin() can fail at once and clear
  // the whole queue.
  const auto next = queuedDownloads_.front();
  queuedDownloads_.pop_front();
  installOrUpdatePlugin(next);
}

// Requests of the page.

std::string C::pluginServiceBaseURL(VXPluginGalleryJavaScriptProxy&) { return pluginsBaseURL_->absoluteString(); }

std::string C::featuresAllPluginsURL(VXPluginGalleryJavaScriptProxy&) {
  return featuresAllPluginsWebsiteURL_->absoluteString();
}

// The page gets text in every case: on failure an empty JSON object instead of an array, with the
// reason in the log.
std::string C::installedPluginInfosJSON(VXPluginGalleryJavaScriptProxy&) {
  const auto fallback = [&](const ns::ErrorRef& error) {
    log("An error occurred while encoding plugin infos as JSON", VXLogLevel::error, error->localizedDescription());
    return std::string("{ }");
  };
  const auto delegate = this->delegate();
  if (!delegate) return fallback(vx_errorWithDescription("Failed to get installed plugin infos"));
  std::vector<plugingallery::PluginInfo> records;
  // Null entries from the delegate are skipped, as each one is dereferenced to make its record.
  for (const auto& info : delegate->installedPluginInfos(std::static_pointer_cast<C>(self())))
    if (info) records.push_back(plugingallery::PluginInfo::make(*info));
  const auto text = plugingallery::PluginInfo::JSONText(records);
  return text ? *text : fallback(text.error());
}

void C::evaluateJavaScriptAsync(VXPluginGalleryJavaScriptProxy&, const std::string& script) {
  if (const auto web = webView()) web->evaluateJavaScript(script, nullptr);
}

// Runs on the main thread and makes the caller wait. Nothing comes back without a web view or
// proxy, when the script fails, or when its value is not a string.
std::optional<std::string> C::evaluateJavaScript(VXPluginGalleryJavaScriptProxy&, const std::string& script) {
  std::optional<std::string> result;
  vx_syncOnMain([&] {
    const auto web = webView();
    if (!web || !javaScriptProxy_) return;
    const auto value = vx_evaluateJavaScriptSynchronous(*web, script);
    if (!value) {
      log("A script of the plugin gallery did not finish", VXLogLevel::warning, value.error()->localizedDescription());
      return;
    }
    if (const auto* text = value->string()) result = *text;
  });
  return result;
}

void C::showAlert(VXPluginGalleryJavaScriptProxy&, const std::string& title, const std::string& message,
                  const std::string& defaultButton) {
  showAlertWithStyle(alertWarning, title, message, defaultButton);
}

void C::showAlertWithStyle(std::uint64_t style, const std::string& title, const std::string& message,
                           const std::string& button) {
  if (const auto delegate = this->delegate())
    delegate->showAlert(std::static_pointer_cast<C>(self()), style, title, message, button);
}

// Nothing means the JSON as a whole could not be read; an empty list means it was read but held no
// record with a valid id. Single bad records are left out without failing the rest.
std::optional<InstallInfos> C::decodePluginInstallInfos(const std::string& json) {
  const auto records = plugingallery::PluginInfo::arrayFromJSONData(ns::Data::fromString(json));
  if (!records) {
    log("An error occurred while decoding plugin infos from JSON", VXLogLevel::error,
        records.error()->localizedDescription());
    return std::nullopt;
  }
  InstallInfos infos;
  for (const auto& record : *records)
    if (auto info = VXPluginInstallInfo::make(record, pluginsBaseURL_, pluginFallbackIcon_)) infos.push_back(std::move(info));
  return infos;
}

// Only tests the flag; the caller must create a RequestScope right afterwards to set it. Requests
// can overlap because confirmation sheets run modally while the page can still send messages.
bool C::beginRequest(const char* what) {
  if (!handlingRequest_) return true;
  log(fmt::format("Ignored a request to {} plugins while another request is handled", what), VXLogLevel::warning);
  return false;
}

namespace {
// Marks a request as being handled for as long as it runs.
struct RequestScope {
  explicit RequestScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Clearing in the destructor covers early returns and exceptions, which would otherwise block
  // later requests for good.
  ~RequestScope() { flag_ = false; }
  // Copying is ruled out because the end of a copy would clear the flag while the request still
  // runs.
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;
  bool& flag_;
};
}  // namespace

void C::updatePluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json) {
  if (!beginRequest("update")) return;
  const RequestScope scope(handlingRequest_);
  // An empty list needs no test here, as installOrUpdatePlugins() returns once nothing is left
  // after its filtering.
  if (auto infos = decodePluginInstallInfos(json)) installOrUpdatePlugins(std::move(*infos), Operation::update);
}

void C::installPluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json, bool silent) {
  if (!beginRequest("install")) return;
  const RequestScope scope(handlingRequest_);
  auto infos = decodePluginInstallInfos(json);
  if (infos && !infos->empty())
    installOrUpdatePlugins(std::move(*infos), silent ? Operation::installSilently : Operation::install);
}

void C::uninstallPluginsWithJSON(VXPluginGalleryJavaScriptProxy&, const std::string& json) {
  if (!beginRequest("uninstall")) return;
  const RequestScope scope(handlingRequest_);
  const auto infos = decodePluginInstallInfos(json);
  if (!infos || infos->empty()) return;
  std::vector<ns::UUID> ids;
  for (const auto& info : *infos) {
    // One refusal abandons the whole request. The ids are only collected in this loop, so nothing
    // has been uninstalled when the user declines the second of three plug-ins.
    if (!showPluginInstallDialog(Operation::uninstall, info)) return;
    ids.push_back(info->id());
  }
  if (const auto delegate = this->delegate()) delegate->uninstallPluginsWithIDs(std::static_pointer_cast<C>(self()), ids);
}

void C::installOrUpdatePlugins(InstallInfos infos, Operation operation) {
  const auto delegate = this->delegate();
  // Sheets need a window to attach to, and finished packages need a delegate to install them.
  if (!view()->window() || !delegate) return;
  // Only packages from the plug-in repository over HTTPS are fetched; the rest are passed over.
  std::erase_if(infos, [&](const objc::Ref<VXPluginInstallInfo>& info) {
    if (info->updateURL() && isPackageAddress(*info->updateURL())) return false;
    log("Passed over a plugin whose package is not on the plugin repository", VXLogLevel::warning,
        info->updateURL() ? VXURLConnection::loggableURL(info->updateURL()->absoluteString()) : "no address");
    return true;
  });
  if (infos.empty()) return;
  // Each condition marks a different stage: a transfer in progress, a batch, packages still
  // queued, or a wait for the page to navigate. Testing only one would let a second request mix
  // into the first.
  if (currentURLConnection_ || pluginsToInstallSilently_ || !queuedDownloads_.empty() || awaitingDownload_) {
    log("Ignored a plugin request while downloads are running", VXLogLevel::warning);
    return;
  }
  // Two or more silent installs get one common question and a shared sheet. A single silent
  // install takes the queue below, but without a dialog.
  if (operation == Operation::installSilently && infos.size() >= 2) {
    const auto count = static_cast<std::int64_t>(infos.size());
    if (!delegate->shouldContinueInstallingMultiplePlugins(std::static_pointer_cast<C>(self()), count)) return;
    // The first entry stays in the list while it downloads; the finish handler removes it on
    // arrival. The list being set is also what marks batch mode.
    pluginsToInstallSilently_.emplace(infos.begin(), infos.end());
    auto panel = VXProgressPanelController::make(localizer_);
    panel->setMessage(localizer_->localizeDotNETFormatString("Downloading {0}/{1} Plugin(s) ...", "1",
                                                             std::to_string(count)));
    panel->setIsCancelButtonEnabled(true);
    panel->setIsCancelButtonVisible(true);
    panel->setIsIndeterminate(false);
    panel->setMaximumValue(static_cast<double>(count));
    panel->setCurrentValue(0);
    showProgressPanel(panel);
    destroyURLConnection();
    // Batch downloads start here directly and do not pass through the page's navigation.
    createURLConnection(infos.front()->updateURL())->download();
    return;
  }
  pluginsToInstallSilently_.reset();
  // Every plug-in is confirmed first; the downloads then run one after another.
  for (const auto& info : infos)
    if (operation == Operation::installSilently || showPluginInstallDialog(operation, info))
      queuedDownloads_.push_back(info->updateURL());
  // Starts only the first download; each later one is started after the previous package has been
  // handed over. If every dialog was declined, the queue is empty and nothing happens.
  navigateToNextQueuedDownload();
}

// Has the page navigate to the package address, so the download comes back through the two policy
// methods, and the response policy opens the connection. The address is escaped, since a quote in
// it would end the script's string early.
void C::installOrUpdatePlugin(const objc::Ref<ns::URL>& downloadURL) {
  const auto script =
      fmt::format("corvaneAppProxy.navigateTo('{}')", plugingallery::javaScriptStringContents(downloadURL->absoluteString()));
  log("Calling js", VXLogLevel::debug, script);
  // Set before the script runs, because the page may react while the call is still in progress.
  awaitingDownload_ = true;
  // A page function that answers without navigating would leave the queue waiting for ever.
  ns::Clock::shared().schedule(pageNavigationTimeoutSeconds, [weak = objc::Weak<objc::Object>(self()),
                                                              wait = ++pageNavigationWait_] {
    const auto self = std::static_pointer_cast<C>(weak.lock());
    // The number ties the timer to one wait. If it was started with 5 and an allowed navigation or
    // the next package raised the counter to 6, it does nothing and cannot end a newer download.
    if (!self || !self->awaitingDownload_ || self->pageNavigationWait_ != wait) return;
    self->log("The plugin gallery page did not navigate to a download address", VXLogLevel::warning);
    self->endDownloads();
  });
  const auto answer = javaScriptProxy_ ? javaScriptProxy_->callJavaScript(script) : std::nullopt;
  // A page that cannot take the address never navigates, so nothing would end the queue.
  if (!answer && awaitingDownload_) {
    log("The plugin gallery page did not take a download address", VXLogLevel::warning, script);
    endDownloads();
  }
}

bool C::showPluginInstallDialog(Operation operation, const objc::Ref<VXPluginInstallInfo>& info) {
  // Stays false if the sheet gives no consent. The caller is held until the sheet closes, so
  // confirmations appear one after another.
  bool answer = false;
  vx_syncOnMain([&] {
    const auto sheet = std::make_shared<VXPluginInstallWindowController>();
    sheet->initWithLocalizer(localizer_, logger_, enableURLConnectionLogging_, operation, info);
    answer = sheet->runAsModalSheet();
  });
  return answer;
}
