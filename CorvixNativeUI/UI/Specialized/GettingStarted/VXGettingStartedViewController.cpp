/*
 * Loads a local HTML file into a web view and filters the navigations that follow. The initializer
 * only stores the services and paths; awakeFromNib, which needs the web view to be set by then,
 * configures it and loads the text once. Navigations then come back through
 * decidePolicyForNavigationAction, which lets them go on or cancels them and tells the delegate.
 * The delegate and the web view are held weakly, so they are looked up and checked at each use.
 */
#include "CorvixNativeUI/UI/Specialized/GettingStarted/VXGettingStartedViewController.h"

#include <algorithm>
#include <cctype>

#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"

namespace {

using C = VXGettingStartedViewController;

// The search resumes behind the inserted text, so a replacement containing the searched text is
// not replaced again. Replacing "X" by "YY" in "aXbX" hits at 1, resumes at 3 and hits at 4. The
// searched text must not be empty, as an empty one is found at every position.
std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::vector<objc::MethodDef> controllerMethods() {
  return {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         // The inherited initializer would leave the logger null, so it stops the program instead.
         ns::fatal("Use of unimplemented initializer 'init(nibName:bundle:)' for class 'VXGettingStartedViewController'");
       }},
      {"initWithLogger:localizer:htmlFilePath:htmlBasePath:", &C::initWithLogger},
      {"logger", &C::logger},
      {"localizer", &C::localizer},
      {"htmlFilePath", &C::htmlFilePath},
      {"htmlBasePath", &C::htmlBasePath},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"webView", &C::webView},
      {"setWebView:", &C::setWebView},
      {"awakeFromNib", &C::awakeFromNib},
  };
}

}  // namespace

OBJC_PROTOCOL(VXGettingStartedViewControllerDelegate, VX_GETTING_STARTED_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);

VX_CLASS(VXGettingStartedViewController, .superclass = "NSViewController", .protocols = {"WKNavigationDelegate"},
         .instanceMethods = controllerMethods());

const std::vector<std::string>& C::hiddenMenuIdentifiers() {
  static const std::vector<std::string> identifiers = {
      "WKMenuItemIdentifierDownloadImage",        "WKMenuItemIdentifierDownloadLinkedFile",
      "WKMenuItemIdentifierDownloadMedia",        "WKMenuItemIdentifierGoBack",
      "WKMenuItemIdentifierGoForward",            "WKMenuItemIdentifierInspectElement",
      "WKMenuItemIdentifierOpenFrameInNewWindow", "WKMenuItemIdentifierOpenImageInNewWindow",
      "WKMenuItemIdentifierOpenLinkInNewWindow",  "WKMenuItemIdentifierOpenLink",
      "WKMenuItemIdentifierCopyLink",             "WKMenuItemIdentifierOpenMediaInNewWindow",
      "WKMenuItemIdentifierPaste",                "WKMenuItemIdentifierReload",
      "WKMenuItemIdentifierSearchWeb",            "WKMenuItemIdentifierShowHideMediaControls",
      "WKMenuItemIdentifierToggleEnhancedFullScreen", "WKMenuItemIdentifierToggleFullScreen",
      "WKMenuItemIdentifierShareMenu",            "WKMenuItemIdentifierSpeechMenu"};
  return identifiers;
}

void C::initWithLogger(const objc::Ref<VXLogger>& logger, const objc::Ref<VXLocalizer>& localizer,
                       const std::string& htmlFilePath, const std::string& htmlBasePath) {
  // Checked before any field changes, because awakeFromNib uses the logger without a null check.
  if (!logger || !localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXGettingStartedViewController initWithLogger:localizer:htmlFilePath:htmlBasePath:]: the "
                        "logger and localizer are required");
  logger_ = logger;
  localizer_ = localizer;
  htmlFilePath_ = htmlFilePath;
  htmlBasePath_ = htmlBasePath;
  logCategory_ = VXLogCategory::make("VXGettingStartedViewController");
}

C::~VXGettingStartedViewController() {
  // The web view can outlive its controller, so it is shut down here, unless the weak reference
  // shows it is already gone.
  if (const auto web = webView()) vx_decomission(*web);
}

void C::awakeFromNib() {
  // The flag is set even when there is no web view, so setWebView has to come before the first
  // call.
  if (awoken_) return;
  awoken_ = true;
  const auto web = webView();
  if (!web) return;
  web->setDrawsBackground(false);
  // Set before the load, so that the page's navigations reach the policy method from the start.
  web->setNavigationDelegate(std::dynamic_pointer_cast<ns::WKNavigationDelegate>(self()));
  web->setMenuIdentifiersToHide(hiddenMenuIdentifiers());
  auto text = ns::readFileText(htmlFilePath_);
  if (!text) {
    logger_->log("Failed to read contents of \"" + htmlFilePath_ + "\"", VXLogLevel::error, logCategory_,
                 text.error()->localizedDescription());
    return;
  }
  // Apps call their preferences "Settings" from macOS 13 on. The raw markup is matched, so only
  // the capitalised word between &quot; entities changes; one between plain quotes stays.
  if (ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({13, 0, 0}))
    *text = replacingAll(std::move(*text), "&quot;Preferences&quot;", "&quot;Settings&quot;");
  // The empty last component ends the base in a slash: "/a/b" becomes "/a/b/". Relative references
  // drop whatever follows the last slash of the base, so without it "images/logo.png" would be
  // sought in "/a".
  web->loadHTMLString(*text, ns::URL::fileURLWithPath(std::filesystem::path(htmlBasePath_) / ""));
}

void C::decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                        ActionDecision decide) {
  const auto& request = action->request();
  const auto url = request ? request->url() : nullptr;
  if (!url) return decide(ns::WKNavigationAction::Policy::allow);
  std::string address = url->absoluteString();
  // Lower-casing makes "#PLUGINS" match too. The unsigned char parameter matters, as tolower is
  // undefined for negative values other than EOF.
  std::ranges::transform(address, address.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!address.ends_with("#plugins")) return decide(ns::WKNavigationAction::Policy::allow);
  // The decision is handed over before the delegate runs, so the navigation does not wait for the
  // gallery.
  decide(ns::WKNavigationAction::Policy::cancel);
  vx_syncOnMain([weak = objc::Weak<objc::Object>(self())] {
    // Locking the weak reference keeps the controller alive while the delegate runs.
    const auto self = std::static_pointer_cast<C>(weak.lock());
    if (!self) return;
    if (const auto delegate = self->delegate()) delegate->requestedShowPluginGallery(self);
  });
}
