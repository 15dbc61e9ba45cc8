/*
 * Wraps an HTML editor page, bundled with the framework, in a control whose text and enabled state
 * are set from native code. Initialization makes the web view, watches the appearance and starts
 * loading the page. Until that load finishes, text and state are only stored; didFinishNavigation
 * then sends them, and later calls go straight to the page through callPage. Navigation away from
 * the page is cancelled, and links go to the shared link rule instead.
 */
#include "CorvixNativeUI/UI/Specialized/HTMLEditor/VXHTMLEditor.h"

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Core/Logging/VXNSLogLogger.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "CorvixNativeUI/UI/Generic/Web/VXWebViewLinkRule.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Registration.h"

namespace {

using E = VXHTMLEditor;

void logFailure(const std::string& what, const ns::ErrorRef& error) {
  VXNSLogLogger::make()->log(what, VXLogLevel::error, VXLogCategory::make("VXHTMLEditor"),
                             error ? error->localizedDescription() : "");
}

}  // namespace

VX_CLASS(VXHTMLEditor, .superclass = "NSControl",
         .instanceMethods = {
             {"initWithFrame:", &E::initWithFrame},
             // The model reads no archived views, so the platform's initializer gives nil, and so does this.
             {"initWithCoder:", [](E&, const objc::Value&) { return objc::Value(); }},
             {"stringValue", &E::stringValue},
             {"setStringValue:", [](E& self, const std::string& value) { self.setStringValue(value); }},
             {"isEnabled", &E::isEnabled},
             {"setEnabled:", &E::setEnabled},
             {"minimizeToolbar", &E::minimizeToolbar},
             {"viewDidMoveToWindow", &E::viewDidMoveToWindow},
             {"webView", &E::webView},
         });

// Initialization follows construction because it calls self(), and an object still under
// construction has no shared owner to hand out.
objc::Ref<VXHTMLEditor> VXHTMLEditor::make(ns::Rect frame) {
  auto editor = std::make_shared<VXHTMLEditor>();
  editor->initWithFrame(frame);
  return editor;
}

VXHTMLEditor::~VXHTMLEditor() {
  if (effectiveAppearanceObserver_) effectiveAppearanceObserver_->invalidate();
  // There is no web view if the initializer never ran. Otherwise it may be held elsewhere and
  // outlive the control, so both delegates are cleared.
  if (!webView_) return;
  webView_->setNavigationDelegate(nullptr);
  webView_->setUIDelegate(nullptr);
}

void VXHTMLEditor::initWithFrame(ns::Rect frame) {
  // The frame comes first, as the web view takes its size from bounds().
  setFrame(frame);
  commonInit();
}

void VXHTMLEditor::commonInit() {
  NS_MAIN_THREAD_ONLY();
  // A repeated initializer call only changes the frame; without this guard it would add a second
  // web view and load the page again.
  if (controlInitialized_) return;
  controlInitialized_ = true;
  makeWebView();
  observeAppearance();
  loadEditor();
}

void VXHTMLEditor::makeWebView() {
  webView_ = VXWebView::make(bounds(), ns::WKWebViewConfiguration::make());
  webView_->setAutoresizingMask(vx_autoresizingMaskAll);
  addSubview(webView_);
  const auto me = std::static_pointer_cast<VXHTMLEditor>(self());
  webView_->setNavigationDelegate(me);
  webView_->setUIDelegate(me);
}

std::filesystem::path VXHTMLEditor::editorFolder(const objc::Ref<ns::Bundle>& bundle) {
  const auto resources = bundle ? bundle->resourcePath() : std::filesystem::path();
  // An empty path stands for a missing bundle as well as for one without resources. The control is
  // useless without its page, so the program stops.
  if (resources.empty()) ns::fatal("An error occurred while loading the HTML editor: Failed to retrieve base path");
  return std::filesystem::path(vx_resolvingSymlinksInPath(resources.string())) / resourceFolder;
}

void VXHTMLEditor::loadEditor() {
  const auto folder = editorFolder(vx_frameworkBundle());
  // Lets a single "file" navigation through the policy method, so it has to be set before the load
  // starts.
  editorLoadPending_ = true;
  // The second URL is the folder the page may read, which lets it load files lying beside it.
  webView_->loadFileURL(ns::URL::fileURLWithPath(folder / pageName), ns::URL::fileURLWithPath(folder.string() + "/"));
}

void VXHTMLEditor::observeAppearance() {
  const objc::Weak<VXHTMLEditor> weak = std::static_pointer_cast<VXHTMLEditor>(self());
  // The editor owns the observer, so a strong reference in the block would keep both alive for
  // good.
  effectiveAppearanceObserver_ = ns::KeyValueObservation::observe(nullptr, "effectiveAppearance", [weak] {
    // Deferred, as the change may come in the middle of the window's own update.
    dispatch::Queue::main().async([weak] {
      // The editor may have gone between the change and this deferred block.
      if (const auto editor = weak.lock()) editor->setThemeSpecificValues();
    });
  });
  // Registered natively: made by the runtime, the control answers no sends until its initializer returns.
  addObserver(effectiveAppearanceObserver_, "effectiveAppearance", 0, {});
}

// A view can take its appearance from its window, so a move may change it.
void VXHTMLEditor::viewDidMoveToWindow() { setThemeSpecificValues(); }

void VXHTMLEditor::setThemeSpecificValues() {
  NS_MAIN_THREAD_ONLY();
  if (!webView_) return;
  // In a dark appearance the web view paints no background, and what lies behind it shows through.
  vx_setDrawsBackground(*webView_, !vx_hasDarkEffectiveAppearance(*this));
}

// Runs a script body in the page and waits for the answer. Values travel as named arguments, so
// quotes or line breaks in a text need no escaping. It fails without running anything while the
// page is not ready.
ns::Result<objc::Value> VXHTMLEditor::callPage(const std::string& body, const objc::Dictionary& arguments) {
  if (!webView_) return ns::failure(vx_errorWithDescription("The HTML editor has no web view"));
  if (!editorInitialized_ || webView_->isLoading()) return ns::failure(vx_errorWithDescription("The HTML editor page is loading"));
  return vx_callAsyncJavaScriptSynchronous(*webView_, body, arguments);
}

std::string VXHTMLEditor::stringValue() {
  NS_MAIN_THREAD_ONLY();
  // Before the page is ready, the answer is the text waiting to be sent, so a value just set can
  // be read back at once.
  if (!editorInitialized_) return tempText_.value_or("");
  const auto answer = callPage("return getContent();");
  if (!answer) {
    logFailure("The HTML editor's content could not be read", answer.error());
    // The last text set or read stands in, so a failed read does not look like an emptied
    // document.
    return lastKnownText_;
  }
  const auto* text = answer->string();
  if (!text) return "";
  lastKnownText_ = *text;
  return *text;
}

void VXHTMLEditor::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  // Both copies are stored before sending, which may fail: didFinishNavigation sends the first,
  // and stringValue falls back on the second.
  tempText_ = value;
  lastKnownText_ = value;
  sendContent(value);
}

void VXHTMLEditor::sendContent(const std::string& text) {
  // Text that is not UTF-8 cannot reach the page unchanged, so it is not sent at all.
  if (!ns::text::isValidUTF8(text)) return;
  // A failure before the first load is expected and not logged, because didFinishNavigation sends
  // the text again.
  if (const auto sent = callPage("setContent(text);", {{"text", text}}); !sent && editorInitialized_)
    logFailure("The HTML editor's content could not be set", sent.error());
}

void VXHTMLEditor::setEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  enabled_ = enabled;
  sendEnabled();
}

// The result can be ignored before the page is ready, as the stored state is sent once it has
// loaded.
void VXHTMLEditor::sendEnabled() { (void)callPage("setEnabled(enabled);", {{"enabled", enabled_}}); }

void VXHTMLEditor::minimizeToolbar() {
  NS_MAIN_THREAD_ONLY();
  (void)callPage("minimizeToolbar();");
}

void VXHTMLEditor::didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) {
  if (editorInitialized_) return;
  // Set before the two sends, because callPage refuses to run while it is false.
  editorInitialized_ = true;
  sendContent(tempText_.value_or(""));
  sendEnabled();
}

void VXHTMLEditor::decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                                   ActionDecision decide) {
  using Policy = ns::WKNavigationAction::Policy;
  if (!action) return decide(Policy::cancel);
  // Only the control's own load passes. A later "file" link finds the flag cleared and is
  // cancelled below.
  if (editorLoadPending_ && VXWebViewLinkRule::scheme(*action) == "file") {
    editorLoadPending_ = false;
    return decide(Policy::allow);
  }
  // The page stays: whatever else would load in it is cancelled, and only a link the user
  // activated leaves, to the desktop (an "about:" address has nowhere to go there).
  if (VXWebViewLinkRule::scheme(*action) != "about") VXWebViewLinkRule::openIfAllowed(*action);
  decide(Policy::cancel);
}

ns::WKUIDelegate::WebViewRef VXHTMLEditor::createWebView(const WebViewRef&, const objc::Ref<ns::WKWebViewConfiguration>&,
                                                         const objc::Ref<ns::WKNavigationAction>& action,
                                                         const objc::Ref<ns::WKWindowFeatures>&) {
  // A request for a new window goes to the link rule; returning null tells WebKit to open none.
  if (action) VXWebViewLinkRule::openIfAllowed(*action);
  return nullptr;
}
