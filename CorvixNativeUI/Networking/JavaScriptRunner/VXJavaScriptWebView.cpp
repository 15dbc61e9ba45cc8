/*
 * Makes the web view a script runs in and answers its delegate calls. make() configures the view
 * and sets it as its own navigation and UI delegate, after which the first finish or failure of a
 * navigation fires the matching callback and sets a flag that silences later ones. JavaScript
 * panels become modal alerts built by panel() and run by runPanel(), which tells the owner when
 * one opens and closes. The script gets its answer through the done handler once the alert is
 * dismissed.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptWebView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/ObjC/Registration.h"

namespace {

using W = VXJavaScriptWebView;

// OK is added first, so it answers with firstButtonReturn; the confirm and text panels rely on
// that order.
objc::Ref<ns::Alert> panel(const std::string& message, bool withCancel) {
  auto alert = ns::Alert::make();
  alert->setMessageText(message);
  alert->addButton(W::javaScriptOKButtonTitle());
  if (withCancel) alert->addButton(W::javaScriptCancelButtonTitle());
  return alert;
}

}  // namespace

OBJC_CLASS(VXJavaScriptWebView, "VXWebViewJavaScriptRunner.VXJavaScriptWebView",
    .alloc = objc::allocate<VXJavaScriptWebView>,
    .superclass = "WKWebView",
    .protocols = {"WKNavigationDelegate", "WKUIDelegate"},
    .instanceMethods =
        {
            objc::unavailableInit(),
            objc::unavailableArchiveInit(),
            {objc::Selector("initWithFrame:configuration:"),
             [](const objc::Value& self, std::span<const objc::Value>, ns::ErrorRef*) -> objc::Value {
               // WKWebView's designated initialiser is closed to callers from the runtime, since a
               // view made that way would skip the setup in make().
               objc::initNotImplemented(self);
             }},
            {"webView:didFinishNavigation:", &W::didFinishNavigation},
            {"webView:runJavaScriptAlertPanelWithMessage:initiatedByFrame:completionHandler:", &W::runJavaScriptAlertPanel},
            {"webView:runJavaScriptConfirmPanelWithMessage:initiatedByFrame:completionHandler:", &W::runJavaScriptConfirmPanel},
            {"webView:runJavaScriptTextInputPanelWithPrompt:defaultText:initiatedByFrame:completionHandler:",
             &W::runJavaScriptTextInputPanel},
        });

objc::Ref<VXJavaScriptWebView> VXJavaScriptWebView::make(bool needsAppActivationToPresentUI) {
  // WKWebView copies its configuration when it is initialised, so the settings have to be complete
  // before initWithFrame.
  auto configuration = ns::WKWebViewConfiguration::make();
  configuration->setWebsiteDataStore(ns::WKWebsiteDataStore::nonPersistentDataStore());
  configuration->setAllowsAirPlayForMediaPlayback(false);
  configuration->preferences()->setJavaScriptCanOpenWindowsAutomatically(false);
  auto view = std::make_shared<VXJavaScriptWebView>();
  view->needsAppActivationToPresentUI_ = needsAppActivationToPresentUI;
  view->initWithFrame({0, 0, 0, 0}, configuration);
  // Needs the finished shared reference, so the delegates are set here and not in a constructor.
  view->setNavigationDelegate(view);
  view->setUIDelegate(view);
  return view;
}

const objc::Ref<ns::URL>& VXJavaScriptWebView::aboutBlankURL() {
  static const objc::Ref<ns::URL> url = std::make_shared<ns::URL>("about:blank");
  return url;
}

const objc::Ref<ns::Bundle>& VXJavaScriptWebView::bundle() {
  static const objc::Ref<ns::Bundle> holder =
      ns::Bundle::containingAddress(reinterpret_cast<const void*>(&VXJavaScriptWebView::bundle));
  return holder;
}

const std::string& VXJavaScriptWebView::javaScriptOKButtonTitle() {
  // Without a bundle the plain English word is used. The title is looked up once and kept for the
  // life of the process.
  static const std::string title = bundle() ? bundle()->localizedString("OK", "") : std::string("OK");
  return title;
}

const std::string& VXJavaScriptWebView::javaScriptCancelButtonTitle() {
  static const std::string title = bundle() ? bundle()->localizedString("Cancel", "") : std::string("Cancel");
  return title;
}

void VXJavaScriptWebView::didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) {
  if (initialNavigationFinished_) return;
  initialNavigationFinished_ = true;
  // Moving the callback out before the call lets it go afterwards. The runner's callback holds the
  // run, which holds this view, so keeping it would help keep that cycle alive.
  if (auto finished = std::exchange(didFinishInitialNavigation, nullptr)) finished();
}

// Reached from both failure callbacks; the flag makes the first end of a navigation, good or bad,
// the one that counts.
void VXJavaScriptWebView::initialNavigationFailed(const ns::ErrorRef& error) {
  if (initialNavigationFinished_) return;
  initialNavigationFinished_ = true;
  didFinishInitialNavigation = nullptr;
  // The call runs from a local, because the runner's callback releases its reference to this view,
  // where the member lives.
  if (auto failed = std::exchange(didFailInitialNavigation, nullptr)) failed(error);
}

// Not in the runtime table: the blank page failing must still end the run.
void VXJavaScriptWebView::didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) {
  initialNavigationFailed(error);
}

void VXJavaScriptWebView::didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&,
                                                       const ns::ErrorRef& error) {
  initialNavigationFailed(error);
}

// Blocks until the user answers and returns the button's code. With the flag set, the app becomes
// an accessory and active for that time, then gets its former policy back: one that was prohibited
// goes to accessory and returns to prohibited.
std::int64_t VXJavaScriptWebView::runPanel(const objc::Ref<ns::Alert>& alert) {
  auto& application = *ns::Application::shared();
  const auto policy = application.activationPolicy();
  if (needsAppActivationToPresentUI_) {
    if (policy != ns::Application::ActivationPolicy::accessory)
      application.setActivationPolicy(ns::Application::ActivationPolicy::accessory);
    application.activate();
  }
  // The two calls enclose only runModal, so the activation steps around them still count against
  // the run's time.
  if (panelShown) panelShown(true);
  const auto response = alert->runModal();
  if (panelShown) panelShown(false);
  if (needsAppActivationToPresentUI_) {
    application.deactivate();
    application.setActivationPolicy(policy);
  }
  return response;
}

void VXJavaScriptWebView::runJavaScriptAlertPanel(const WebViewRef&, const std::string& message, const objc::Ref<ns::WKFrameInfo>&,
                                                  std::function<void()> done) {
  runPanel(panel(message, false));
  // WebKit holds the script in alert() until this is called, so it must follow the panel on every
  // path.
  done();
}

void VXJavaScriptWebView::runJavaScriptConfirmPanel(const WebViewRef&, const std::string& message,
                                                    const objc::Ref<ns::WKFrameInfo>&, std::function<void(bool)> done) {
  // OK gives true and Cancel false, the two values of confirm() in the script.
  done(runPanel(panel(message, true)) == ns::Alert::firstButtonReturn);
}

void VXJavaScriptWebView::runJavaScriptTextInputPanel(const WebViewRef&, const std::string& prompt,
                                                      const std::optional<std::string>& defaultText,
                                                      const objc::Ref<ns::WKFrameInfo>&,
                                                      std::function<void(std::optional<std::string>)> done) {
  auto alert = panel(prompt, true);
  auto field = ns::TextField::make({0, 0, 230, 22});
  if (auto cell = std::dynamic_pointer_cast<ns::TextFieldCell>(field->cell())) cell->setUsesSingleLineMode(true);
  if (defaultText) field->setStringValue(*defaultText);
  alert->setAccessoryView(field);
  // OK on an empty field gives an empty string, while Cancel gives no value, which prompt()
  // returns to the script as null.
  if (runPanel(alert) == ns::Alert::firstButtonReturn)
    done(field->stringValue());
  else
    done(std::nullopt);
}
