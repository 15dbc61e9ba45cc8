/*
 * Shows a note by wrapping its HTML in a fixed page and loading that into a web view, then handles
 * searching, editing and links around it. Loading the view connects the outlets and configures
 * them once; showNote forces that load and keeps the object's ID, which the Edit button later
 * hands to the delegate. The outlets and the delegate are weak references, so each use locks them
 * first and skips what is gone. Navigation and new-window requests come back here and are sent
 * through the link rule.
 */
#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewController.h"

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "CorvixNativeUI/UI/Generic/Web/VXWebViewLinkRule.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXNotesViewController;

// Selects the next match of `str`; when there is none further on, goes back to the first.
constexpr const char* searchBody =
    "var strFound = window.find(str); if (!strFound) { strFound = window.find(str, 0, 1); "
    "while (window.find(str,0,1)) { continue; } }";

// Built in a function because the outlet list is expanded into it: each outlet adds a getter and a
// setter to the fixed entries.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithLocalizer:", &C::initWithLocalizer},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXNotesViewController: init(nibName:bundle:) is not available");
       }},
      {"localizer", &C::localizer},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"loadView", &C::loadView},
      {"showNoteForObjectID:displayName:noteText:icon:", &C::showNote},
      {"searchFieldMain_action:", [](C& self, const objc::Value&) { self.searchFieldMainAction(); }},
      {"buttonEdit_action:", [](C& self, const objc::Value&) { self.buttonEditAction(); }},
  };
// For webViewNote this adds "webViewNote" and "setWebViewNote:", the names under which the runtime
// finds the accessors.
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_NOTES_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

}  // namespace

VX_CLASS(VXNotesViewController, .superclass = "NSViewController", .instanceMethods = methods());

// Built on the first call and shared afterwards. The header states the length of this text, so a
// change here has to be matched there.
const std::string& C::pagePrefix() {
  static const std::string prefix =
      "<html>\n"
      "<head>\n"
      "<style>\n"
      "\tbody, html {\n"
      "\t\tpadding: 0;\n"
      "\t\tmargin: 8px;\n"
      "\t\tbackground-color: #ffffff;\n"
      "\t\tfont: normal normal normal 13px Arial,Helvetica,Tahoma,Verdana,Sans-Serif;\n"
      "\t\tcolor: #333;\n"
      "\t\tline-height: 150%;\n"
      "\t}\n"
      "\n"
      "\th1, h2, h3, h4, h5, h6 {\n"
      "\t\tfont-weight: normal;\n"
      "\t}\n"
      "</style>\n"
      "</head>\n"
      "<body>\n";
  return prefix;
}

const std::string& C::pageSuffix() {
  static const std::string suffix = "\n</body>\n</html>";
  return suffix;
}

const std::vector<std::string>& C::hiddenMenuIdentifiers() {
  static const std::vector<std::string> identifiers = {
      "WKMenuItemIdentifierDownloadImage",       "WKMenuItemIdentifierDownloadLinkedFile",
      "WKMenuItemIdentifierDownloadMedia",       "WKMenuItemIdentifierInspectElement",
      "WKMenuItemIdentifierOpenLinkInNewWindow", "WKMenuItemIdentifierOpenFrameInNewWindow",
      "WKMenuItemIdentifierOpenImageInNewWindow", "WKMenuItemIdentifierOpenMediaInNewWindow",
      "WKMenuItemIdentifierReload",              "WKMenuItemIdentifierSearchWeb",
      "WKMenuItemIdentifierToggleFullScreen",    "WKMenuItemIdentifierToggleEnhancedFullScreen",
  };
  return identifiers;
}

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  // Refused at once, because configureView later uses the localizer without a check.
  if (!localizer) throw ns::Exception("NSInvalidArgumentException", "-[VXNotesViewController initWithLocalizer:]: no localizer");
  localizer_ = std::move(localizer);
}

C::~VXNotesViewController() {
  // The web view is only weakly held: it may be gone already, or outlive this controller, its
  // delegate.
  if (const auto web = webViewNote_.lock()) vx_decomission(*web);
}

void C::loadView() {
  NS_MAIN_THREAD_ONLY();
  // The base class loads the interface and so fills the outlets that configureView reads.
  ViewController::loadView();
  if (didLoad_) return;
  // Set before configuring, so a repeated load does not configure again.
  didLoad_ = true;
  configureView();
}

void C::configureView() {
  if (const auto icon = imageViewIcon_.lock()) icon->setImage(nullptr);
  if (const auto edit = buttonEdit_.lock()) edit->setTitle(localizer_->localize("Edit"));
  if (const auto web = webViewNote_.lock()) {
    // One object fills both roles: the navigation delegate decides on links, the UI delegate
    // answers requests for a new window.
    web->setNavigationDelegate(std::static_pointer_cast<C>(self()));
    web->setUIDelegate(std::static_pointer_cast<C>(self()));
    web->setMenuIdentifiersToHide(hiddenMenuIdentifiers());
  }
}

void C::showNote(const ns::UUID& objectID, const std::string& displayName, const std::string& noteText,
                 const objc::Ref<ns::Image>& icon) {
  NS_MAIN_THREAD_ONLY();
  // Called for its effect: it loads the interface if needed, so the outlets below exist.
  view();
  if (!didLoad_) return;
  objectID_ = objectID;
  if (const auto name = textFieldDisplayName_.lock()) {
    name->setStringValue(displayName);
    name->setToolTip(displayName);
  }
  if (const auto image = imageViewIcon_.lock()) image->setImage(icon);
  // Without a base URL the page counts as about:blank, the scheme that
  // decidePolicyForNavigationAction lets through.
  if (const auto web = webViewNote_.lock()) web->loadHTMLString(pageFor(noteText), nullptr);
}

void C::searchFieldMainAction() {
  NS_MAIN_THREAD_ONLY();
  const auto field = searchFieldMain_.lock();
  searchWithinNote(field ? field->stringValue() : "");
}

void C::searchWithinNote(const std::string& textToFind) {
  NS_MAIN_THREAD_ONLY();
  const auto web = webViewNote_.lock();
  if (!web) return;
  // Text that cannot reach the page unchanged is not searched for.
  if (!ns::text::isValidUTF8(textToFind)) return;
  // The text travels as an argument, not as part of the script, so quotes in it need no escaping.
  // Each run searches on from the current selection: with three matches the fourth run finds
  // nothing ahead and steps back from the third to the first.
  web->callAsyncJavaScript(searchBody, {{"str", textToFind}}, nullptr, ns::WKContentWorld::pageWorld(), nullptr);
}

void C::buttonEditAction() {
  NS_MAIN_THREAD_ONLY();
  const auto delegate = delegate_.lock();
  // There is no ID until a note has been shown, so the button does nothing before that.
  if (!objectID_ || !delegate) return;
  delegate->editNoteForObjectWithID(std::static_pointer_cast<C>(self()), *objectID_);
}

void C::decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                        ActionDecision decide) {
  using Policy = ns::WKNavigationAction::Policy;
  // An action without a scheme, or no action at all, is allowed below; past that check the action
  // is known to exist.
  const auto scheme = action ? VXWebViewLinkRule::scheme(*action) : std::nullopt;
  // The note's own page (about:blank) and frames inside it; file links stay allowed, and the
  // engine refuses them from a page loaded as a string.
  if (!scheme || *scheme == "about" || *scheme == "file") return decide(Policy::allow);
  // The link rule decides whether the desktop opens the link; the navigation is cancelled in
  // either case, so the note stays in view. Each path calls `decide` exactly once, as WebKit
  // requires.
  VXWebViewLinkRule::openIfAllowed(*action);
  decide(Policy::cancel);
}

ns::WKUIDelegate::WebViewRef C::createWebView(const WebViewRef&, const objc::Ref<ns::WKWebViewConfiguration>&,
                                              const objc::Ref<ns::WKNavigationAction>& action,
                                              const objc::Ref<ns::WKWindowFeatures>&) {
  if (action) VXWebViewLinkRule::openIfAllowed(*action);
  // Null tells WebKit that no new web view was made, so a link with target="_blank" opens nothing
  // here.
  return nullptr;
}
