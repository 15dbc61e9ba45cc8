/*
 * Runs a WebKitGTK view inside an offscreen GTK window and presents it as the platform's
 * WKWebView. A load goes from beginLoad, which stores it as pending, to loadChanged, which makes
 * it active and reports its stages to the navigation delegate until it ends. Engine signals that
 * need a decision become delegate calls whose answers return through Answer, once and on the main
 * thread. The engine state is shared with unfinished callbacks, so it can outlive the view. Engine
 * work belongs on the main thread, which the loading and script methods check.
 */
#include "Platform/WebKit/WKWebView.h"

#include <fmt/format.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/Foundation/HTTPURLResponse.h"
#include "Platform/Foundation/URLAuthenticationChallenge.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/Security/Trust.h"
#include "Platform/WebKit/JavaScriptValue.h"
#include "Platform/WebKit/WKMenuItemIdentifiers.h"
#include "Platform/WebKit/WKScriptMessage.h"
#include "Platform/WebKit/WebEngine.h"
#include "Platform/WebKit/WebKitErrors.h"

namespace ns {
namespace {

// On the main thread the work runs before this returns, so a caller must be ready for its callback
// to run inside the call; from another thread it is queued and this returns first.
void onMainThread(std::function<void()> work) {
  if (Thread::isMainThread())
    work();
  else
    dispatch::Queue::main().async(std::move(work));
}

// An answer the engine waits for. It is given once, on the main thread; dropped unanswered it
// gives its fallback, so a delegate that keeps no handler never stalls a page.
template <class... A>
class Answer {
 public:
  Answer(std::function<void(A...)> apply, std::tuple<A...> fallback)
      : apply_(std::move(apply)), fallback_(std::move(fallback)) {}
  // A copy would hold apply_ too and could answer the engine a second time, so the object is
  // shared through a shared_ptr instead.
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  // Runs when the last copy of the handler is gone. give() leaves apply_ empty, so the fallback
  // goes out only if no answer came. No lock is taken, as no other owner is left to call give().
  ~Answer() {
    if (apply_) giveOnMainThread(std::move(apply_), std::move(fallback_));
  }
  // Takes the callback out under the lock, so of two calls, even from two threads, just the first
  // finds it: give(true) followed by give(false) applies true and drops false.
  void give(A... args) {
    std::function<void(A...)> apply;
    {
      std::lock_guard lock(mutex_);
      apply = std::exchange(apply_, nullptr);
    }
    // The lock is released by now, because the callback may run right here and do engine work or
    // start further calls.
    if (apply) giveOnMainThread(std::move(apply), std::tuple<A...>(std::move(args)...));
  }

 private:
  // The arguments sit in a tuple that the queued work owns, so they are still there if it runs
  // after the caller has returned.
  static void giveOnMainThread(std::function<void(A...)> apply, std::tuple<A...> args) {
    onMainThread([apply = std::move(apply), args = std::move(args)]() mutable { std::apply(apply, std::move(args)); });
  }
  std::mutex mutex_;
  std::function<void(A...)> apply_;
  std::tuple<A...> fallback_;
};

// The returned function can be copied, as std::function demands, while its copies share one
// Answer. The fallback therefore goes out when the last copy is destroyed, not when the first one
// is.
template <class... A>
std::function<void(A...)> answer(std::function<void(A...)> apply, A... fallback) {
  auto shared = std::make_shared<Answer<A...>>(std::move(apply), std::tuple<A...>(std::move(fallback)...));
  return [shared](A... args) { shared->give(std::move(args)...); };
}

// Engine getters may return null, from which a std::string must not be built.
std::string text(const char* s) { return s ? s : ""; }

// If URL::withString gives nothing for the text, a URL is built from the raw string, so the
// request still carries an address.
objc::Ref<URLRequest> requestFor(const std::string& uri) {
  auto url = URL::withString(uri);
  return URLRequest::make(url ? url : std::make_shared<URL>(uri));
}

objc::Ref<URLRequest> requestFrom(WebKitURIRequest* request) {
  auto made = requestFor(text(webkit_uri_request_get_uri(request)))->copy(false);
  if (const char* method = webkit_uri_request_get_http_method(request)) made->setHTTPMethod(method);
  // There is no header list when the address is not HTTP; the request then keeps its address and
  // method alone.
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
    // The callback is a plain C function without captures, so the request travels as its data
    // pointer. The walk is over before the call returns, so made outlives it.
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<URLRequest*>(data)->setValueForHTTPHeaderField(std::string(value), name);
        },
        made.get());
  }
  return made;
}

objc::Ref<URLResponse> responseFrom(WebKitURIResponse* response) {
  auto url = URL::withString(text(webkit_uri_response_get_uri(response)));
  const std::string mimeType = text(webkit_uri_response_get_mime_type(response));
  const guint64 length = webkit_uri_response_get_content_length(response);
  // The engine gives 0 when it knows no length, which becomes -1 here: 0 gives -1, 512 stays 512.
  const std::int64_t expected = length > 0 ? static_cast<std::int64_t>(length) : -1;
  const guint status = webkit_uri_response_get_status_code(response);
  // Without a status there was no HTTP exchange, as for a file, so the result is a plain
  // URLResponse without header fields.
  if (status == 0) return std::make_shared<URLResponse>(url, mimeType, expected, std::nullopt);
  std::map<std::string, std::string> fields;
  if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          // A header name that comes twice keeps its last value.
          static_cast<std::map<std::string, std::string>*>(data)->insert_or_assign(name, value);
        },
        &fields);
  }
  return std::make_shared<HTTPURLResponse>(url, mimeType, expected, status, std::move(fields));
}

WKNavigationAction::NavigationType navigationType(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return WKNavigationAction::NavigationType::linkActivated;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return WKNavigationAction::NavigationType::formSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return WKNavigationAction::NavigationType::backForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return WKNavigationAction::NavigationType::reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return WKNavigationAction::NavigationType::formResubmitted;
    // Engine types without a case above, including ones added later, count as other.
    default: return WKNavigationAction::NavigationType::other;
  }
}

// GDK's modifier mask as the platform's event modifier flags.
std::uint64_t modifierFlags(guint modifiers) {
  // Shift with Super, for example, gives 1<<17 | 1<<20 = 131072 + 1048576 = 1179648. Super and
  // Meta give the same flag, and other bits of the mask, such as held mouse buttons, are dropped.
  std::uint64_t flags = 0;
  if (modifiers & GDK_SHIFT_MASK) flags |= 1u << 17;
  if (modifiers & GDK_CONTROL_MASK) flags |= 1u << 18;
  if (modifiers & GDK_MOD1_MASK) flags |= 1u << 19;
  if (modifiers & (GDK_SUPER_MASK | GDK_META_MASK)) flags |= 1u << 20;
  return flags;
}

const char* authenticationMethod(WebKitAuthenticationScheme scheme) {
  switch (scheme) {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC: return URLAuthenticationMethodHTTPBasic;
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST: return URLAuthenticationMethodHTTPDigest;
    case WEBKIT_AUTHENTICATION_SCHEME_NTLM: return URLAuthenticationMethodNTLM;
    case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE: return URLAuthenticationMethodNegotiate;
    // A request for the certificate and one for its PIN share one method, so a delegate cannot
    // tell them apart by it.
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED: return URLAuthenticationMethodClientCertificate;
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED: return URLAuthenticationMethodServerTrust;
    default: return URLAuthenticationMethodDefault;
  }
}

WebKitCredentialPersistence credentialPersistence(URLCredential::Persistence persistence) {
  switch (persistence) {
    case URLCredential::Persistence::none: return WEBKIT_CREDENTIAL_PERSISTENCE_NONE;
    case URLCredential::Persistence::forSession: return WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION;
    // Whatever is neither none nor forSession is kept permanently, so a value added to the enum
    // later would land here too.
    default: return WEBKIT_CREDENTIAL_PERSISTENCE_PERMANENT;
  }
}

// Snapshot rectangle in whole pixels inside the captured surface.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Gives the part of the wanted rectangle that lies on the surface. The zero rectangle asks for the
// whole surface; (-10, -10, 50, 50) on 800 by 600 becomes (0, 0, 40, 40); one that lies wholly
// outside gives nullopt.
std::optional<PixelRect> clip(Rect wanted, int surfaceWidth, int surfaceHeight) {
  const Rect bounds{0, 0, double(surfaceWidth), double(surfaceHeight)};
  // standardized() comes first, so that a rectangle with a negative width or height is turned
  // round before it is cut to the bounds.
  const Rect area = wanted == zeroRect ? bounds : wanted.standardized().intersection(bounds).integral();
  // The caller divides by the width, so an empty area must not leave here.
  if (area.isEmpty()) return std::nullopt;
  return PixelRect{int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)};
}

// cairo hands over the PNG in pieces and in order, so appending them gives the whole file. closure
// is the vector passed to cairo_surface_write_to_png_stream.
cairo_status_t appendPNG(void* closure, const unsigned char* bytes, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), bytes, bytes + length);
  return CAIRO_STATUS_SUCCESS;
}

// What a context menu was opened on.
struct HitTarget {
  // An empty string means that there was nothing of that kind under the pointer.
  std::string link, image, media;
};

// The world of the context menu's editing scripts, apart from the page's own.
constexpr const char* contextMenuWorld = "corvix-context-menu";

// The engine's label of an item, without its mnemonic underscores. The engine gives its labels
// only through the item's GtkAction.
std::string menuItemTitle(WebKitContextMenuItem* item) {
  // GTK 3 marks GtkAction as deprecated; the warnings are silenced for these lines alone.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkAction* action = webkit_context_menu_item_get_action(item);
  const char* label = action ? gtk_action_get_label(action) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
  std::string title;
  // "Open _Link" becomes "Open Link". Without an action or a label the title is empty.
  for (const char* c = label ? label : ""; *c; ++c)
    if (*c != '_') title += *c;
  return title;
}

// Whether a chosen item's action can run here; the others stay in the menu, disabled.
bool runsHere(WebKitContextMenuAction action) {
  // This list and the cases of performMenuAction have to agree: an action let through here without
  // a case there would be an enabled item that does nothing.
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT: return true;
    default: return false;
  }
}

void copyAddress(const std::string& address) {
  // declareTypes replaces what the pasteboard holds, so an empty address returns before it and
  // leaves the contents alone.
  if (address.empty()) return;
  const auto& board = Pasteboard::general();
  // Both types are offered, so a target that takes plain text gets the address as well as one that
  // asks for a URL.
  board->declareTypes({PasteboardTypeURL, PasteboardTypeString}, nullptr);
  board->setString(address, PasteboardTypeURL);
  board->setString(address, PasteboardTypeString);
}

// The engine's button number for the platform's: left 1, right 3, middle 2; further buttons
// follow X's back and forward buttons (8 and up).
guint gdkButton(std::int64_t buttonNumber) {
  if (buttonNumber <= 0) return 1;
  if (buttonNumber == 1) return 3;
  if (buttonNumber == 2) return 2;
  // From 3 on the number moves up by 5, past X's scroll buttons 4 to 7: 3 gives 8 and 4 gives 9.
  // Numbers above 20 count as 20, so the result never exceeds 25.
  return static_cast<guint>(std::min<std::int64_t>(buttonNumber, 20) + 5);
}

// The inverse of modifierFlags for these four bits. Bit 20 comes back as Super even if it was set
// by Meta, and other flags are dropped.
guint gdkModifiers(std::uint64_t flags) {
  guint state = 0;
  if (flags & (1u << 17)) state |= GDK_SHIFT_MASK;
  if (flags & (1u << 18)) state |= GDK_CONTROL_MASK;
  if (flags & (1u << 19)) state |= GDK_MOD1_MASK;
  if (flags & (1u << 20)) state |= GDK_SUPER_MASK;
  return state;
}

// The length is passed along, so a zero byte inside the text fails the test too. Text that passes
// can go on as a C string without being cut short.
bool validUTF8(const std::string& text) { return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr); }

// A runtime value as the engine's argument: nothing for a kind the engine cannot take (it takes
// no Booleans and no arrays; a top-level Boolean crosses as a number that the body turns back).
GVariant* argumentVariant(const objc::Value& value, int depth = 0) {
  // Bounds the recursion. The top value has depth 0; a value more than 32 levels down fails the
  // argument as a whole.
  if (depth > 32) return nullptr;
  switch (value.kind()) {
    case objc::Kind::integer: return g_variant_new_int64(value.int64Value());
    case objc::Kind::unsignedInteger: return g_variant_new_uint64(value.uint64Value());
    case objc::Kind::real: return g_variant_new_double(value.doubleValue());
    case objc::Kind::string:
      return validUTF8(*value.string()) ? g_variant_new_string(value.string()->c_str()) : nullptr;
    case objc::Kind::dictionary: {
      GVariantBuilder builder;
      // An entry is a string key with a boxed value, so items of different kinds fit in one
      // dictionary. Naming the type also lets an empty dictionary be built.
      g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
      for (const auto& [key, item] : *value.dictionary()) {
        GVariant* made = validUTF8(key) ? argumentVariant(item, depth + 1) : nullptr;
        if (!made) {
          // Frees the items added so far, which nothing else owns yet.
          g_variant_builder_clear(&builder);
          return nullptr;
        }
        // The builder takes over the floating reference of made, so it is not released here.
        g_variant_builder_add(&builder, "{sv}", key.c_str(), made);
      }
      return g_variant_builder_end(&builder);
    }
    // A Boolean inside a nested dictionary ends here as well; callAsyncJavaScript turns just the
    // top-level ones into numbers.
    default: return nullptr;
  }
}

// Whether the text can be a parameter's name: ASCII letters, digits, "_" and "$", not starting
// with a digit.
bool isParameterName(const std::string& name) {
  // "item1" and "$x" pass; "1item", "a-b" and an empty name do not. The cast to unsigned char is
  // needed because the character tests are undefined for negative values, which a plain char may
  // give for bytes above 127.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; });
}

}  // namespace

// One navigation from its request to its end. The engine's two slots, the timer and queued work
// share it, so code that may come late checks ended before it reports anything.
struct WKWebView::Load {
  objc::Ref<WKNavigation> navigation = WKNavigation::make();
  std::string url;
  // Picks the delegate call on failure: before the commit a load fails as provisional, after it as
  // a navigation.
  bool committed = false;
  bool ended = false;
  // Started again after its server's certificate was admitted.
  bool restarting = false;
  // Null for a load without a time limit. end() invalidates it, so a finished load does not time
  // out.
  TimerRef timer;
  // Why the engine will fail the load, when it is known before the engine says so.
  ErrorRef failure;

  void end() {
    ended = true;
    if (timer) timer->invalidate();
  }
};

// The engine side of one view. Signal handlers reach the view through `owner` only, so a view
// released while the engine still reports finds nothing; the engine objects go in a later turn
// of the main loop, never inside one of their own signals.
struct WKWebView::Engine : std::enable_shared_from_this<Engine> {
  // The data of one script-message connection. The signal's arguments carry neither the handler's
  // name nor its world, so both are kept here. The connection owns the route and deletes it when
  // it is disconnected.
  struct MessageRoute {
    // Not owned; tearDown disconnects the routes while it still holds the engine.
    Engine* engine;
    std::string name;
    std::optional<std::string> world;
  };

  objc::Weak<WKWebView> owner;
  // Why the engine could not start. The view then stays without an engine view, and loads, scripts
  // and snapshots answer with this error.
  ErrorRef unavailable;
  // The view's container: destroying the window takes the view with it.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitSettings* settings = nullptr;
  WebKitUserContentManager* content = nullptr;
  // Cancelled in tearDown, to end the scripts and snapshots still running.
  GCancellable* cancellable = g_cancellable_new();
  std::string defaultUserAgent;
  // The view that offered the configuration this one was made with. create() compares it before it
  // hands this view to the engine as a new window.
  objc::Weak<WKWebView> openedBy;
  // Asked for, but not yet reported as started by the engine. There is at most one, as a newer
  // request ends the one before it.
  std::shared_ptr<Load> pending;
  // The load the engine last started. It stays here after it has ended, so its ended flag has to
  // be checked before use.
  std::shared_ptr<Load> active;
  // Hosts whose certificate the platform's trust admitted, with that certificate's PEM text.
  std::map<std::string, std::string> admittedCertificates;
  // Scripts sent to the engine whose callback has not come yet; tearDown reads it to decide
  // whether the web process must be ended.
  int runningScripts = 0;
  // Signal handler ids by handler name and engine world, with nullopt for the engine's default
  // world. syncUserContent compares this map with the controller's list.
  std::map<std::pair<std::string, std::optional<std::string>>, gulong> messageHandlers;
  // Completions in the order of their searches, because the engine reports an outcome without
  // saying which search it belongs to.
  std::deque<FindCompletion> finds;
  std::string lastFind;
  guint32 lastFindOptions = 0;

  ~Engine() { g_object_unref(cancellable); }

  objc::Ref<WKWebView> web() const { return owner.lock(); }

  void make(const WKWebViewConfiguration& configuration, Size size);
  void connectSignals();
  static void refuseDownloads(WebKitWebContext* context);
  void syncUserContent(const WKUserContentController& controller);
  void fail(const std::shared_ptr<Load>& load, const ErrorRef& error);
  void respond(WebKitResponsePolicyDecision* decision, bool allow);
  void timeOut(const std::shared_ptr<Load>& load);
  static void tearDown(std::shared_ptr<Engine> engine);

  // Signals.
  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, Engine* e);
  static void loadChanged(WebKitWebView*, WebKitLoadEvent event, Engine* e);
  static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, Engine* e);
  static gboolean tlsErrors(WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags, Engine* e);
  static gboolean authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, Engine* e);
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, Engine* e);
  static void close(WebKitWebView*, Engine* e);
  static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, Engine* e);
  static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, Engine* e);
  static gboolean permissionRequest(WebKitWebView*, WebKitPermissionRequest* request, Engine*);
  static gboolean fileChooser(WebKitWebView*, WebKitFileChooserRequest* request, Engine*);
  // Reads none of its arguments, so it can serve signals whose argument lists differ. TRUE tells
  // the engine that the signal has been handled.
  static gboolean swallow(WebKitWebView*, Engine*) { return TRUE; }
  static gboolean contextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit, Engine* e);
  // Runs a chosen context-menu item's action through the engine's interface.
  void performMenuAction(int action, const HitTarget& target);
  void sendButton(GdkEventType type, std::int64_t buttonNumber, Point at, std::uint64_t modifierFlags);
  static void foundText(WebKitFindController*, guint, Engine* e) { e->finishFind(true); }
  static void failedToFindText(WebKitFindController*, Engine* e) { e->finishFind(false); }
  static void scriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, MessageRoute* route);

  void finishFind(bool found) {
    if (finds.empty()) return;
    // Taken off the queue before it is called, because the completion may start another search and
    // so change the queue.
    auto completion = std::move(finds.front());
    finds.pop_front();
    if (completion) completion(std::make_shared<WKFindResult>(found));
  }
};

// Settings and content manager come first, as the view is created with them, and the signals need
// the finished view. Runs once for a view, from initWithFrame, after the engine has started.
void WKWebView::Engine::make(const WKWebViewConfiguration& configuration, Size size) {
  const auto& preferences = *configuration.preferences();
  settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, preferences.javaScriptEnabled());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, preferences.javaScriptCanOpenWindowsAutomatically());
  // A negative size counts as 0; casting a negative number to an unsigned type could be undefined.
  webkit_settings_set_minimum_font_size(settings, static_cast<guint32>(std::max(0.0, preferences.minimumFontSize())));
  webkit_settings_set_enable_developer_extras(settings, preferences.developerExtrasEnabled());
  // Page scripts off still lets the application's own scripts run.
  webkit_settings_set_enable_javascript_markup(settings, configuration.defaultWebpagePreferences()->allowsContentJavaScript());
  // The engine has one switch for all media, so a single media type that needs a gesture turns it
  // on.
  webkit_settings_set_media_playback_requires_user_gesture(settings, configuration.mediaTypesRequiringUserActionForPlayback() != 0);
  defaultUserAgent = text(webkit_settings_get_user_agent(settings));
  // The name follows after a space: "Engine/1" with "App/2" gives "Engine/1 App/2". The result is
  // kept, so that clearing a custom user agent can go back to it.
  if (const auto& name = configuration.applicationNameForUserAgent(); name && !name->empty())
    defaultUserAgent += " " + *name;
  webkit_settings_set_user_agent(settings, defaultUserAgent.c_str());
  // This reference and the one to settings belong to the engine object; tearDown releases both.
  content = webkit_user_content_manager_new();

  WebKitWebView* related = nullptr;
  // The opener needs a live engine view of its own. Otherwise this view is made like any other and
  // openedBy stays empty, so create() will not accept it as a new window.
  if (auto opener = configuration.relatedWebView(); opener && opener->engine_ && opener->engine_->view) {
    related = opener->engine_->view;
    openedBy = opener;
  }
  // Context and related view can be set only while the engine view is constructed, hence
  // g_object_new below. With neither, the engine falls back on its default context.
  WebKitWebContext* context = configuration.websiteDataStore()->engineContext();
  // A related view shares its opener's context, and so its data store.
  if (related)
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", settings,
                                        "user-content-manager", content, nullptr));
  else if (context)
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                        "user-content-manager", content, nullptr));
  else
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager", content, nullptr));

  // In an offscreen window the page is laid out and painted without appearing on a screen.
  window = gtk_offscreen_window_new();
  // A zero frame, which init passes, still gives a view of 1 by 1 pixel.
  gtk_widget_set_size_request(GTK_WIDGET(view), std::max(1, int(size.width)), std::max(1, int(size.height)));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  connectSignals();
  refuseDownloads(webkit_web_view_get_context(view));
}

void WKWebView::Engine::refuseDownloads(WebKitWebContext* context) {
  // Nothing here has anywhere to keep a download, so none starts.
  static constexpr const char* refusing = "corvix-refuses-downloads";
  // Views may share a context, so a mark on the context keeps the next view from connecting the
  // handler again. The handler uses no view data and can outlive the view that connected it.
  if (g_object_get_data(G_OBJECT(context), refusing)) return;
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }),
                   nullptr);
  g_object_set_data(G_OBJECT(context), refusing, GINT_TO_POINTER(1));
}

void WKWebView::Engine::connectSignals() {
  // The handlers get the engine as a raw pointer. That holds because tearDown disconnects them by
  // this very pointer while it still owns the engine.
  g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(loadFailed), this);
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(tlsErrors), this);
  g_signal_connect(view, "authenticate", G_CALLBACK(authenticate), this);
  g_signal_connect(view, "create", G_CALLBACK(create), this);
  g_signal_connect(view, "close", G_CALLBACK(close), this);
  g_signal_connect(view, "script-dialog", G_CALLBACK(scriptDialog), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(processTerminated), this);
  g_signal_connect(view, "permission-request", G_CALLBACK(permissionRequest), this);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(fileChooser), this);
  // The engine's context menu becomes a model menu; GTK's own never shows.
  g_signal_connect(view, "context-menu", G_CALLBACK(contextMenu), this);
  // Nothing here can show a print dialog, a notification or a full-screen window.
  for (const char* signal : {"print", "show-notification", "enter-fullscreen", "show-option-menu"})
    g_signal_connect(view, signal, G_CALLBACK(swallow), this);
  // The find controller is an object of its own, so tearDown has to disconnect these two
  // separately from the view's handlers.
  WebKitFindController* finder = webkit_web_view_get_find_controller(view);
  g_signal_connect(finder, "found-text", G_CALLBACK(foundText), this);
  g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(failedToFindText), this);
}

// Takes over the view's reference to the engine and does the work in a later turn of the main
// loop. An engine that never got a view has nothing to take down.
void WKWebView::Engine::tearDown(std::shared_ptr<Engine> engine) {
  if (!engine->view) return;
  g_idle_add_once(
      [](gpointer data) {
        // Deletes the heap-held reference on leaving, which may destroy the engine, so e must not
        // be used beyond this function.
        std::unique_ptr<std::shared_ptr<Engine>> held(static_cast<std::shared_ptr<Engine>*>(data));
        Engine& e = **held;
        // Cancelling makes unfinished scripts and snapshots call back with an error. Their
        // callbacks hold the engine too, so it can live on after this function.
        g_cancellable_cancel(e.cancellable);
        g_signal_handlers_disconnect_by_data(e.view, &e);
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(e.view), &e);
        // These connections carry a MessageRoute as data and not the engine, so disconnecting by
        // the engine's pointer does not reach them; their ids are needed.
        for (const auto& [key, id] : e.messageHandlers) g_signal_handler_disconnect(e.content, id);
        e.messageHandlers.clear();
        // With the find signals disconnected no outcome can come any more, so waiting searches are
        // answered as not found.
        for (const auto& pendingFind : e.finds)
          if (pendingFind) pendingFind(std::make_shared<WKFindResult>(false));
        e.finds.clear();
        // A page stuck in a script would keep its process; it has nothing more to give.
        if (e.runningScripts > 0 || !webkit_web_view_get_is_web_process_responsive(e.view))
          webkit_web_view_terminate_web_process(e.view);
        // Comes after the handlers are gone, so nothing the engine emits while it is being
        // destroyed reaches this code.
        gtk_widget_destroy(e.window);
        g_object_unref(e.content);
        g_object_unref(e.settings);
        // Code that still holds the engine tests view before it touches the widget, as timeOut
        // does.
        e.view = nullptr;
      },
      new std::shared_ptr<Engine>(std::move(engine)));
}

// Brings the engine's content manager in line with the controller. Scripts are replaced as a
// whole, which keeps their order; message handlers are compared and just the differences applied,
// so an unchanged handler stays registered throughout.
void WKWebView::Engine::syncUserContent(const WKUserContentController& controller) {
  // Without an engine there is nothing to bring in line, and the thread does not matter.
  if (!content) return;
  WebEngine::requireMainThread("changing a web view's user content");
  webkit_user_content_manager_remove_all_scripts(content);
  for (const auto& script : controller.userScripts()) {
    const auto world = script->contentWorld()->engineWorldName();
    const auto frames = script->isForMainFrameOnly() ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    const auto time = script->injectionTime() == WKUserScript::InjectionTime::atDocumentStart
                          ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                          : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END;
    WebKitUserScript* made =
        world ? webkit_user_script_new_for_world(script->source().c_str(), frames, time, world->c_str(), nullptr, nullptr)
              : webkit_user_script_new(script->source().c_str(), frames, time, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, made);
    // The manager keeps a reference of its own, so this one is given up.
    webkit_user_script_unref(made);
  }

  // The key holds name and world, so one name used in two worlds gives two registrations.
  std::map<std::pair<std::string, std::optional<std::string>>, bool> wanted;
  for (const auto& h : controller.handlers()) wanted[{h.name, h.world->engineWorldName()}] = true;
  for (auto it = messageHandlers.begin(); it != messageHandlers.end();) {
    if (wanted.contains(it->first)) {
      ++it;
      continue;
    }
    // Disconnecting also deletes the route, through the destroy callback given when it was
    // connected.
    g_signal_handler_disconnect(content, it->second);
    // name and world refer into the map entry, so the entry may be erased only after they have
    // been used.
    const auto& [name, world] = it->first;
    if (world)
      webkit_user_content_manager_unregister_script_message_handler_in_world(content, name.c_str(), world->c_str());
    else
      webkit_user_content_manager_unregister_script_message_handler(content, name.c_str());
    it = messageHandlers.erase(it);
  }
  for (const auto& [key, unused] : wanted) {
    if (messageHandlers.contains(key)) continue;
    const auto& [name, world] = key;
    const bool registered =
        world ? webkit_user_content_manager_register_script_message_handler_in_world(content, name.c_str(), world->c_str())
              : webkit_user_content_manager_register_script_message_handler(content, name.c_str());
    // A refused registration is not recorded, so the next sync tries it again.
    if (!registered) continue;
    auto* route = new MessageRoute{this, name, world};
    // The signal is told apart by handler name: "log" listens to "script-message-received::log".
    // The world is not part of it, which is why the route carries it.
    const std::string signal = "script-message-received::" + name;
    messageHandlers[key] = g_signal_connect_data(
        content, signal.c_str(), G_CALLBACK(scriptMessage), route,
        [](gpointer data, GClosure*) { delete static_cast<MessageRoute*>(data); }, GConnectFlags(0));
  }
}

// Ends the load, then tells the navigation delegate. Ending comes first because the delegate may
// start another load, or the engine may report the same failure again, and an ended load is passed
// over.
void WKWebView::Engine::fail(const std::shared_ptr<Load>& load, const ErrorRef& error) {
  auto webView = web();
  load->end();
  if (!webView) return;
  auto delegate = webView->navigationDelegate();
  if (!delegate) return;
  if (load->committed)
    delegate->didFailNavigation(webView, load->navigation, error);
  else
    delegate->didFailProvisionalNavigation(webView, load->navigation, error);
}

void WKWebView::Engine::timeOut(const std::shared_ptr<Load>& load) {
  if (load->ended) return;
  // Reported before the engine is stopped. Stopping makes the engine report a cancelled load, and
  // loadFailed passes that over because this load has ended by then.
  fail(load, urlError(URLErrorCode::timedOut, load->url));
  // A load that is in neither slot any more must not stop the one that took its place.
  if (view && (load == pending || load == active)) webkit_web_view_stop_loading(view);
}

// Asks the navigation delegate about a navigation or a response. TRUE means that the decision is
// made here, now or later, so each path has to end in use or ignore; otherwise the engine would
// wait.
gboolean WKWebView::Engine::decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         Engine* e) {
  auto webView = e->web();
  if (!webView) {
    // The view is gone, so nothing more is loaded for it.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // New windows are the UI delegate's to open or refuse.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Letting the decision pass makes the engine emit "create", and there the UI delegate is
    // asked.
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  auto delegate = webView->navigationDelegate();
  // Held by the callbacks below, so that a late answer still finds the engine after the view has
  // gone.
  auto engine = e->shared_from_this();
  // Navigations go ahead without a delegate. Responses still pass through respond, which deals
  // with content that cannot be shown.
  if (!delegate) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
      webkit_policy_decision_use(decision);
    else
      engine->respond(WEBKIT_RESPONSE_POLICY_DECISION(decision), true);
    return TRUE;
  }
  // The delegate may answer after this signal has returned, so the decision is held until apply
  // releases it. Answer runs apply once, which matches the one reference taken here.
  g_object_ref(decision);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto request = requestFrom(webkit_navigation_action_get_request(action));
    auto frame = std::make_shared<WKFrameInfo>(true, request, webView);
    auto made = std::make_shared<WKNavigationAction>(request, navigationType(webkit_navigation_action_get_navigation_type(action)),
                                                     frame, frame, modifierFlags(webkit_navigation_action_get_modifiers(action)),
                                                     static_cast<std::int64_t>(webkit_navigation_action_get_mouse_button(action)),
                                                     webkit_navigation_action_is_user_gesture(action));
    std::function<void(WKNavigationAction::Policy)> apply = [decision, engine](WKNavigationAction::Policy policy) {
      if (policy == WKNavigationAction::Policy::allow) {
        webkit_policy_decision_use(decision);
      } else {
        // A cancelled load never starts: it ends without a message, as on the platform.
        if (engine->pending) {
          engine->pending->end();
          engine->pending = nullptr;
        }
        webkit_policy_decision_ignore(decision);
      }
      g_object_unref(decision);
    };
    // If the delegate drops the handler unanswered, the navigation is allowed; the response below
    // has the same fallback.
    delegate->decidePolicyForNavigationAction(webView, made, answer(std::move(apply), WKNavigationAction::Policy::allow));
    return TRUE;
  }
  auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  auto response = std::make_shared<WKNavigationResponse>(
      responseFrom(webkit_response_policy_decision_get_response(responseDecision)),
      webkit_response_policy_decision_is_main_frame_main_resource(responseDecision),
      webkit_response_policy_decision_is_mime_type_supported(responseDecision));
  // Downloads are not kept anywhere here: a download answer refuses the content.
  std::function<void(WKNavigationResponse::Policy)> apply = [decision, engine](WKNavigationResponse::Policy policy) {
    engine->respond(WEBKIT_RESPONSE_POLICY_DECISION(decision), policy == WKNavigationResponse::Policy::allow);
    g_object_unref(decision);
  };
  delegate->decidePolicyForNavigationResponse(webView, response, answer(std::move(apply), WKNavigationResponse::Policy::allow));
  return TRUE;
}

// Carries out an answer to a response. Allowed content is shown if the engine supports its MIME
// type; the rest ends as ignored, whether it was refused or cannot be shown.
void WKWebView::Engine::respond(WebKitResponsePolicyDecision* decision, bool allow) {
  auto* asDecision = WEBKIT_POLICY_DECISION(decision);
  if (!allow) return webkit_policy_decision_ignore(asDecision);
  if (webkit_response_policy_decision_is_mime_type_supported(decision)) return webkit_policy_decision_use(asDecision);
  // Content the engine cannot show fails the load, as on the platform, instead of being saved.
  if (const auto load = active ? active : pending; load && webkit_response_policy_decision_is_main_frame_main_resource(decision))
    load->failure = webKitError(WebKitErrorCode::cannotShowMIMEType, load->url);
  // Ignoring the main response makes the engine fail the load, and loadFailed then reports the
  // failure stored above in place of the engine's own error. For a subframe or other resource
  // nothing is stored.
  webkit_policy_decision_ignore(asDecision);
}

// Follows the engine's load events and passes them to the delegate. The started event picks the
// active load; the later events act on that load until it has ended.
void WKWebView::Engine::loadChanged(WebKitWebView* view, WebKitLoadEvent event, Engine* e) {
  auto webView = e->web();
  if (!webView) return;
  if (event == WEBKIT_LOAD_STARTED) {
    // A new load takes the place of an unfinished one, which ends here without a message.
    if (e->active && !e->active->ended) e->active->end();
    e->active = e->pending;
    e->pending = nullptr;
    // Nothing was pending, so the page began this load itself, for example when a link was
    // followed. It gets a Load with a navigation of its own and no time limit.
    if (!e->active) {
      e->active = std::make_shared<Load>();
      e->active->url = text(webkit_web_view_get_uri(view));
    }
  }
  // A pointer of its own, because a delegate called below may start another load and change
  // e->active.
  const auto load = e->active;
  // After a failure the engine still sends a finished event. The ended flag stops it here, so a
  // failed load is not reported as finished too.
  if (!load || load->ended) return;
  auto delegate = webView->navigationDelegate();
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      // exchange clears the mark, so it silences just the one start that follows an admitted
      // certificate.
      if (std::exchange(load->restarting, false)) break;
      if (delegate) delegate->didStartProvisionalNavigation(webView, load->navigation);
      break;
    case WEBKIT_LOAD_REDIRECTED:
      load->url = text(webkit_web_view_get_uri(view));
      if (delegate) delegate->didReceiveServerRedirectForProvisionalNavigation(webView, load->navigation);
      break;
    case WEBKIT_LOAD_COMMITTED:
      // Set before the delegate is called, so that a failure from now on counts as one after the
      // commit.
      load->committed = true;
      if (delegate) delegate->didCommitNavigation(webView, load->navigation);
      break;
    case WEBKIT_LOAD_FINISHED:
      // Ended before the delegate hears of it, so the timer is stopped and a load begun inside the
      // call finds this one finished.
      load->end();
      if (delegate) delegate->didFinishNavigation(webView, load->navigation);
      break;
  }
}

gboolean WKWebView::Engine::loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, Engine* e) {
  // If no load has become active yet, the failure belongs to the pending one.
  const auto load = e->active ? e->active : e->pending;
  // A failure stored by respond is more exact than the engine's error, which knows only that the
  // load was interrupted. A load already ended by a timeout is not reported again.
  if (load && !load->ended) e->fail(load, load->failure ? load->failure : navigationError(error, text(uri)));
  // The engine's own error page has nothing to show here.
  return TRUE;
}

gboolean WKWebView::Engine::tlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags,
                                      Engine* e) {
  // The engine's own certificate store knows nothing of the platform's anchors, so the platform's
  // trust judges the chain; a certificate it trusts is admitted for that host alone and the load
  // starts again. Anything else fails the load as the engine reports it.
  const auto load = e->active ? e->active : e->pending;
  // FALSE lets the engine go on to "load-failed", where the failure is reported; the other early
  // returns rely on the same.
  if (!load || load->ended || !certificate) return FALSE;
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  // The host is copied out before the parsed address is released below.
  const std::string host = parsed && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  if (parsed) g_uri_unref(parsed);
  // Admission is given per host, so without a host there is nothing to admit.
  if (host.empty()) return FALSE;
  std::vector<objc::Ref<Certificate>> chain;
  std::string leafPEM;
  // Goes from the server's certificate up through its issuers. The limit of 16 ends the walk
  // however long the chain is.
  for (GTlsCertificate* link = certificate; link && chain.size() < 16; link = g_tls_certificate_get_issuer(link)) {
    gchar* pem = nullptr;
    g_object_get(link, "certificate-pem", &pem, nullptr);
    const std::string text = pem ? pem : "";
    g_free(pem);
    auto made = Certificate::withData(Data::fromString(text));
    // One certificate that cannot be read makes the whole chain unusable, so the load fails
    // instead of being judged on part of it.
    if (!made) return FALSE;
    // The first link is the server's own certificate; its text is what tells later whether the
    // same one was admitted before.
    if (chain.empty()) leafPEM = text;
    chain.push_back(std::move(made));
  }
  // Admitted before and still refused: the engine will not take it, so the load fails.
  if (const auto known = e->admittedCertificates.find(host); known != e->admittedCertificates.end() && known->second == leafPEM)
    return FALSE;
  // The policy carries the host, so the chain is judged for this server and not in general.
  const auto trust = Trust::make(std::move(chain), {Policy::ssl(host)});
  if (!trust || !trust->evaluate().trusted) return FALSE;
  // Recorded before the restart, so that a second refusal of the same certificate fails instead of
  // starting over without end. A different certificate for the same host is judged afresh.
  e->admittedCertificates[host] = leafPEM;
  webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), certificate, host.c_str());
  // The same navigation goes on: the restart is no new load for the delegate.
  load->restarting = true;
  // The load goes back to the pending slot. Left active, it would be ended by the started event of
  // its own restart.
  e->active = nullptr;
  e->pending = load;
  webkit_web_view_load_uri(view, uri);
  return TRUE;
}

// Turns the engine's request into a challenge for the navigation delegate. What comes back has one
// of three ends: cancel, answer with a credential, or go on without one. useCredential with a null
// credential is treated like the last.
gboolean WKWebView::Engine::authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, Engine* e) {
  auto webView = e->web();
  auto delegate = webView ? webView->navigationDelegate() : nullptr;
  // Kept until apply has run, since the delegate may answer after the signal has returned.
  g_object_ref(request);
  std::function<void(URLAuthChallengeDisposition, objc::Ref<URLCredential>)> apply =
      [request](URLAuthChallengeDisposition disposition, const objc::Ref<URLCredential>& credential) {
        if (disposition == URLAuthChallengeDisposition::cancelAuthenticationChallenge) {
          webkit_authentication_request_cancel(request);
        } else if (disposition == URLAuthChallengeDisposition::useCredential && credential) {
          // A credential without a password is sent with an empty one.
          WebKitCredential* made = webkit_credential_new(credential->user().c_str(), credential->password().value_or("").c_str(),
                                                         credentialPersistence(credential->persistence()));
          webkit_authentication_request_authenticate(request, made);
          webkit_credential_free(made);
        } else {
          // The default handling has no stored credential here: the load goes on without one.
          webkit_authentication_request_authenticate(request, nullptr);
        }
        g_object_unref(request);
      };
  auto respond = answer(std::move(apply), URLAuthChallengeDisposition::performDefaultHandling, objc::Ref<URLCredential>());
  if (!delegate) {
    // The same function answers when there is no delegate, so apply releases the reference taken
    // above in this case too.
    respond(URLAuthChallengeDisposition::performDefaultHandling, nullptr);
    return TRUE;
  }
  std::string protocol = "http";
  if (WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request)) {
    protocol = text(webkit_security_origin_get_protocol(origin));
    webkit_security_origin_unref(origin);
  }
  // Null and an empty text both mean that the server named no realm.
  const char* realm = webkit_authentication_request_get_realm(request);
  auto space = std::make_shared<URLProtectionSpace>(
      text(webkit_authentication_request_get_host(request)), webkit_authentication_request_get_port(request), protocol,
      realm && *realm ? std::optional<std::string>(realm) : std::nullopt,
      authenticationMethod(webkit_authentication_request_get_scheme(request)));
  objc::Ref<URLCredential> proposed;
  if (WebKitCredential* c = webkit_authentication_request_get_proposed_credential(request)) {
    // A proposal without a user name is left out. One without a password keeps nullopt, which a
    // delegate can tell from an empty password.
    if (webkit_credential_get_username(c))
      proposed = URLCredential::make(webkit_credential_get_username(c),
                                     webkit_credential_has_password(c) ? std::optional<std::string>(text(webkit_credential_get_password(c)))
                                                                       : std::nullopt);
    webkit_credential_free(c);
  }
  // The engine says only whether this is a retry, so the count of earlier failures is 1 for a
  // retry, whichever it is, and 0 for the first request.
  auto challenge = std::make_shared<URLAuthenticationChallenge>(space, proposed, webkit_authentication_request_is_retry(request) ? 1 : 0,
                                                                nullptr, nullptr);
  delegate->didReceiveAuthenticationChallenge(webView, challenge, std::move(respond));
  return TRUE;
}

// Asks the UI delegate for the view in which a new window opens; null refuses it. The engine needs
// the widget when the signal returns, so there is no completion to answer later.
GtkWidget* WKWebView::Engine::create(WebKitWebView*, WebKitNavigationAction* action, Engine* e) {
  auto webView = e->web();
  auto delegate = webView ? webView->uiDelegate() : nullptr;
  if (!delegate) return nullptr;
  // configuration() hands out a copy, so the related view set on it does not touch the opener's
  // own configuration.
  auto configuration = webView->configuration();
  configuration->setRelatedWebView(webView);
  auto request = requestFrom(webkit_navigation_action_get_request(action));
  auto source = std::make_shared<WKFrameInfo>(true, request, webView);
  // The target frame is null because the window for this navigation is still to be made.
  auto made = std::make_shared<WKNavigationAction>(request, navigationType(webkit_navigation_action_get_navigation_type(action)),
                                                   source, nullptr, modifierFlags(webkit_navigation_action_get_modifiers(action)),
                                                   static_cast<std::int64_t>(webkit_navigation_action_get_mouse_button(action)),
                                                   webkit_navigation_action_is_user_gesture(action));
  auto opened = delegate->createWebView(webView, configuration, made, std::make_shared<WKWindowFeatures>(WKWindowFeatures::Values{}));
  // The engine can only open a window in a view made with the configuration it offered.
  if (!opened || !opened->engine_ || !opened->engine_->view || opened->engine_->openedBy.lock() != webView) return nullptr;
  // make() sets openedBy from the configuration's related view, so the test above shows that the
  // delegate used the configuration it was offered.
  return GTK_WIDGET(opened->engine_->view);
}

void WKWebView::Engine::close(WebKitWebView*, Engine* e) {
  auto webView = e->web();
  // Nothing is torn down here; what happens to the view is up to the delegate.
  if (auto delegate = webView ? webView->uiDelegate() : nullptr) delegate->webViewDidClose(webView);
}

// Passes alert, confirm and prompt to the UI delegate and returns TRUE, which keeps the engine's
// own dialog away. The page's script waits until the dialog is closed, so a panel's answer, given
// or dropped, has to end in closeDialog.
gboolean WKWebView::Engine::scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, Engine* e) {
  auto webView = e->web();
  auto delegate = webView ? webView->uiDelegate() : nullptr;
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  if (!delegate || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    // Answered at once: an alert is seen, a question is declined, leaving a page is allowed.
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
    return TRUE;
  }
  // Paid back by the unref in closeDialog, which runs once because Answer applies one answer only.
  webkit_script_dialog_ref(dialog);
  const std::string message = text(webkit_script_dialog_get_message(dialog));
  auto frame = std::make_shared<WKFrameInfo>(true, requestFor(text(webkit_web_view_get_uri(e->view))), webView);
  // The engine cannot take the answer inside its own signal, so it is given in a later turn.
  const auto closeDialog = [dialog] {
    g_idle_add_once(
        [](gpointer data) {
          auto* answered = static_cast<WebKitScriptDialog*>(data);
          webkit_script_dialog_close(answered);
          webkit_script_dialog_unref(answered);
        },
        dialog);
  };
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: {
      // An alert has no result; the bool just gives Answer something to carry.
      std::function<void(bool)> apply = [closeDialog](bool) { closeDialog(); };
      auto done = answer(std::move(apply), true);
      // The delegate gets a function without arguments. It holds done, so dropping it closes the
      // alert as well.
      delegate->runJavaScriptAlertPanel(webView, message, frame, [done] { done(true); });
      break;
    }
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
      std::function<void(bool)> apply = [dialog, closeDialog](bool confirmed) {
        // The reply has to be stored before the dialog is closed, since closing lets the page's
        // script go on with it.
        webkit_script_dialog_confirm_set_confirmed(dialog, confirmed);
        closeDialog();
      };
      delegate->runJavaScriptConfirmPanel(webView, message, frame, answer(std::move(apply), false));
      break;
    }
    // Prompt is what remains here, as the before-unload question was answered above.
    default: {
      const char* initial = webkit_script_dialog_prompt_get_default_text(dialog);
      std::function<void(std::optional<std::string>)> apply = [dialog, closeDialog](const std::optional<std::string>& reply) {
        // Without a reply the text stays unset, which keeps a dismissed panel apart from an empty
        // answer.
        if (reply) webkit_script_dialog_prompt_set_text(dialog, reply->c_str());
        closeDialog();
      };
      delegate->runJavaScriptTextInputPanel(webView, message, initial ? std::optional<std::string>(initial) : std::nullopt, frame,
                                            answer(std::move(apply), std::optional<std::string>()));
      break;
    }
  }
  return TRUE;
}

void WKWebView::Engine::processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, Engine* e) {
  auto webView = e->web();
  // An unfinished load cannot finish any more, so it fails first; after that the delegate hears
  // that the process is gone.
  if (const auto load = e->active; load && !load->ended)
    e->fail(load, wkError(WKErrorCode::webContentProcessTerminated, "The web content process was terminated"));
  if (auto delegate = webView ? webView->navigationDelegate() : nullptr) delegate->webContentProcessDidTerminate(webView);
}

gboolean WKWebView::Engine::permissionRequest(WebKitWebView*, WebKitPermissionRequest* request, Engine*) {
  // No one can be asked here.
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean WKWebView::Engine::fileChooser(WebKitWebView*, WebKitFileChooserRequest* request, Engine*) {
  // Nothing here shows a file panel, so the page's request ends at once without a file.
  webkit_file_chooser_request_cancel(request);
  return TRUE;
}

// Delivers a page's message to its handler. The handler is looked up in the controller for each
// message, so the route needs to hold no reference to it.
void WKWebView::Engine::scriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, MessageRoute* route) {
  Engine* e = route->engine;
  auto webView = e->web();
  if (!webView) return;
  auto controller = webView->configuration_->userContentController();
  auto handler = controller->handler(route->name, route->world);
  // The handler was removed after the page sent its message, so the message is dropped.
  if (!handler) return;
  // A body that cannot cross arrives as nil.
  auto body = javaScriptValue(webkit_javascript_result_get_js_value(result)).value_or(objc::Value());
  // The route knows the world by its engine name only, so the world object is taken from the
  // matching entry in the handler list.
  objc::Ref<WKContentWorld> world = WKContentWorld::pageWorld();
  for (const auto& h : controller->handlers())
    if (h.name == route->name && h.world->engineWorldName() == route->world) world = h.world;
  auto frame = std::make_shared<WKFrameInfo>(true, requestFor(text(webkit_web_view_get_uri(e->view))), webView);
  handler->didReceiveScriptMessage(controller, std::make_shared<WKScriptMessage>(std::move(body), route->name, webView, frame, world));
}

// Builds a model menu from the engine's, lets willOpenMenu:withEvent: change it, shows it and runs
// the chosen item. TRUE keeps the engine from showing a menu of its own.
gboolean WKWebView::Engine::contextMenu(WebKitWebView*, WebKitContextMenu* engineMenu, GdkEvent* event, WebKitHitTestResult* hit,
                                        Engine* e) {
  auto webView = e->web();
  if (!webView) return TRUE;
  HitTarget target;
  if (hit) {
    // Copied into strings now, because the addresses are needed after the menu has closed.
    target.link = text(webkit_hit_test_result_get_link_uri(hit));
    target.image = text(webkit_hit_test_result_get_image_uri(hit));
    target.media = text(webkit_hit_test_result_get_media_uri(hit));
  }
  auto menu = Menu::make();
  // With automatic enabling on, the menu could override the setEnabled call below.
  menu->setAutoenablesItems(false);
  for (GList* entry = webkit_context_menu_get_items(engineMenu); entry; entry = entry->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(entry->data);
    if (webkit_context_menu_item_is_separator(item)) {
      menu->addItem(MenuItem::separatorItem());
      continue;
    }
    const auto action = webkit_context_menu_item_get_stock_action(item);
    auto made = MenuItem::make(menuItemTitle(item));
    // The tag carries the engine's action through the menu and is read back from the chosen item.
    made->setTag(action);
    if (const auto identifier = WKMenuItemIdentifiers::forEngineAction(action)) made->setIdentifier(std::string(*identifier));
    // An item with a submenu is disabled as well, since the entries below it are not carried over.
    made->setEnabled(runsHere(action) && !webkit_context_menu_item_get_submenu(item));
    menu->addItem(made);
  }
  // The press that opened the menu, in the view's window (or the view's own coordinates outside one).
  double x = 0, y = 0;
  // Without an event the position stays at (0, 0).
  if (event) gdk_event_get_coords(event, &x, &y);
  const auto window = webView->window();
  Event::Fields fields;
  fields.type = Event::Type::rightMouseDown;
  fields.window = window;
  // The event needs window coordinates, while track() below gets x and y together with the view.
  fields.locationInWindow = window ? webView->convertPointToView({x, y}, nullptr) : Point{x, y};
  fields.clickCount = 1;
  const auto opened = Event::make(std::move(fields));
  // Sent through the runtime and not called directly, so that a subclass made there can change the
  // items before they are shown.
  objc::send<void>(objc::Value(webView), "willOpenMenu:withEvent:", menu, opened);
  // A null result means that the menu closed without a choice.
  if (const auto chosen = menu->track(nullptr, {x, y}, webView)) e->performMenuAction(static_cast<int>(chosen->tag()), target);
  return TRUE;
}

// Carries out a chosen action through the view's own methods, the pasteboard or a short script. An
// action without a case does nothing, which covers tags that are not engine actions handled here.
void WKWebView::Engine::performMenuAction(int action, const HitTarget& target) {
  auto webView = web();
  // The view may have gone while the menu was open.
  if (!webView || !view) return;
  // Scripts in a separate world share the page's document but not its script names, so a page that
  // redefines String does not change what these scripts do.
  const auto world = WKContentWorld::worldWithName(contextMenuWorld);
  // then is called only if the script succeeded; an error is dropped, as a menu action has no one
  // to report it to.
  const auto run = [&](const std::string& script, std::function<void(const objc::Value&)> then = nullptr) {
    webView->evaluateJavaScript(script, nullptr, world, [then = std::move(then)](objc::Value value, ErrorRef error) {
      if (then && !error) then(value);
    });
  };
  const auto takeSelection = [](const objc::Value& value) {
    // Copying or cutting with nothing selected leaves the pasteboard as it was.
    if (const auto* selected = value.string(); selected && !selected->empty()) {
      const auto& board = Pasteboard::general();
      board->declareTypes({PasteboardTypeString}, nullptr);
      board->setString(*selected, PasteboardTypeString);
    }
  };
  switch (static_cast<WebKitContextMenuAction>(action)) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK: webView->goBack(); break;
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD: webView->goForward(); break;
    case WEBKIT_CONTEXT_MENU_ACTION_STOP: webView->stopLoading(); break;
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD: webView->reload(); break;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
      if (auto url = URL::withString(target.link)) webView->loadRequest(URLRequest::make(url));
      break;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY: run("String(window.getSelection())", takeSelection); break;
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      // One script reads the text and deletes it, so both steps see the same selection; between
      // two scripts the page could change it.
      run("(() => { const text = String(window.getSelection()); document.execCommand('delete'); return text; })()", takeSelection);
      break;
    // Both kinds of paste insert plain text, as insertText carries no formatting. The replace mode
    // puts a substitute character for invalid UTF-8, where dump() would otherwise throw.
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
      // The text goes in as a JSON string literal, so nothing in it is read as script.
      if (const auto pasted = Pasteboard::general()->stringForType(PasteboardTypeString))
        run("document.execCommand('insertText', false, " + nlohmann::json(*pasted).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")");
      break;
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE: run("document.execCommand('delete')"); break;
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: run("document.execCommand('selectAll')"); break;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD: copyAddress(target.link); break;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD: copyAddress(target.image); break;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD: copyAddress(target.media); break;
    // The inspector depends on the developer extras that make() takes from the preferences.
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT: webkit_web_inspector_show(webkit_web_view_get_inspector(view)); break;
    default: break;
  }
}

// Hands a made-up button event to the widget. The point is in the view's coordinates; the root
// position adds the window's origin to it, so an origin of (100, 50) and a point of (10, 20) give
// (110, 70).
void WKWebView::Engine::sendButton(GdkEventType type, std::int64_t buttonNumber, Point at, std::uint64_t modifierFlags) {
  if (!view) return;
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(view));
  // The widget has no GDK window before it is realized, and the event is then dropped.
  if (!target) return;
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free releases the window, so the event needs a reference of its own.
  event->button.window = GDK_WINDOW(g_object_ref(target));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = at.x;
  event->button.y = at.y;
  gint originX = 0, originY = 0;
  gdk_window_get_origin(target, &originX, &originY);
  event->button.x_root = originX + at.x;
  event->button.y_root = originY + at.y;
  event->button.button = gdkButton(buttonNumber);
  event->button.state = gdkModifiers(modifierFlags);
  // GDK reports the state just before the event, in which the button being released still counts
  // as held. Button 3 adds GDK_BUTTON1_MASK << 2, which is GDK_BUTTON3_MASK. Masks exist for
  // buttons 1 to 5 alone, hence the limit.
  if (type == GDK_BUTTON_RELEASE && event->button.button <= 5) event->button.state |= GDK_BUTTON1_MASK << (event->button.button - 1);
  // A made-up event has no device, so the default seat's pointer is named as its source when there
  // is a seat.
  if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target)))
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
  gtk_widget_event(GTK_WIDGET(view), event);
  gdk_event_free(event);
}

// The view itself.

WKWebView::WKWebView() : engine_(std::make_shared<Engine>()) {}

// The engine lives on in tearDown's idle callback, so the view may be destroyed while one of its
// engine's signals is still being handled.
WKWebView::~WKWebView() { Engine::tearDown(std::move(engine_)); }

// initWithFrame takes a shared pointer to the view from self(), which a constructor could not have
// yet, so making and initialising are two steps.
objc::Ref<WKWebView> WKWebView::make(Rect frame, objc::Ref<WKWebViewConfiguration> configuration) {
  auto view = std::make_shared<WKWebView>();
  view->initWithFrame(frame, std::move(configuration));
  return view;
}

void WKWebView::initWithFrame(Rect frame, objc::Ref<WKWebViewConfiguration> configuration) {
  WebEngine::requireMainThread("making a web view");
  // A second run would put a new engine view in place of the first and lose track of it.
  if (engine_->view) fatal("WKWebView: initialised twice");
  setFrame(frame);
  // A copy, so that a setting changed later on the caller's configuration does not reach this
  // view.
  configuration_ = configuration ? configuration->copy() : WKWebViewConfiguration::make();
  // Set before make(), so that a signal emitted from then on finds the view.
  engine_->owner = std::static_pointer_cast<WKWebView>(self());
  const auto started = WebEngine::start();
  if (!started) {
    // The object itself stays usable: a later load or script answers with this error instead of
    // reaching an engine.
    engine_->unavailable = started.error();
    return;
  }
  engine_->make(*configuration_, frame.size);
  // attach() covers later changes; the call after it brings in the scripts and handlers that the
  // controller already has.
  configuration_->userContentController()->attach(std::static_pointer_cast<WKWebView>(self()));
  userContentChanged();
}

void WKWebView::sendButton(const objc::Ref<Event>& event, bool press) {
  if (!event) return;
  WebEngine::requireMainThread("handing a mouse button to a page");
  // A view outside a window takes the event's location as its own coordinates.
  const Point at = window() ? convertPointFromView(event->locationInWindow(), nullptr) : event->locationInWindow();
  engine_->sendButton(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE, event->buttonNumber(), at, event->modifierFlags());
}

void WKWebView::mouseDown(const objc::Ref<Event>& event) { sendButton(event, true); }
void WKWebView::mouseUp(const objc::Ref<Event>& event) { sendButton(event, false); }
void WKWebView::rightMouseDown(const objc::Ref<Event>& event) { sendButton(event, true); }
void WKWebView::rightMouseUp(const objc::Ref<Event>& event) { sendButton(event, false); }
void WKWebView::otherMouseDown(const objc::Ref<Event>& event) { sendButton(event, true); }
void WKWebView::otherMouseUp(const objc::Ref<Event>& event) { sendButton(event, false); }

void WKWebView::setFrameSize(Size size) {
  View::setFrameSize(size);
  // The frame is set before the engine view exists, when there is no widget to resize.
  if (!engine_->view) return;
  // Rounded and held at 1 or more: 99.6 becomes 100 and 0.2 becomes 1.
  const int width = std::max(1, int(std::lround(size.width)));
  const int height = std::max(1, int(std::lround(size.height)));
  gtk_widget_set_size_request(GTK_WIDGET(engine_->view), width, height);
  gtk_window_resize(GTK_WINDOW(engine_->window), width, height);
}

objc::Ref<WKWebViewConfiguration> WKWebView::configuration() const {
  return configuration_ ? configuration_->copy() : WKWebViewConfiguration::make();
}

void WKWebView::userContentChanged() {
  if (configuration_) engine_->syncUserContent(*configuration_->userContentController());
}

// The common path of the loading methods. start makes the engine's own load call and runs before
// this returns, so callers may capture their locals by reference. Without an engine view it is not
// called, and so may use the view unchecked.
objc::Ref<WKNavigation> WKWebView::beginLoad(const std::string& url, double timeout, const std::function<void()>& start) {
  WebEngine::requireMainThread("loading a page");
  auto load = std::make_shared<Load>();
  load->url = url;
  auto engine = engine_;
  if (!engine->view) {
    const auto error = engine->unavailable ? engine->unavailable : wkError(WKErrorCode::webViewInvalidated, "The web view was not initialised");
    // Reported in a later turn, so that the caller has the returned navigation before the delegate
    // hears of its failure.
    dispatch::Queue::main().async([engine, load, error] { engine->fail(load, error); });
    return load->navigation;
  }
  // The earlier request had not started, so it ends without a message to the delegate.
  if (engine->pending) engine->pending->end();
  // Stored before start(), since loadChanged takes the load from this slot when the engine reports
  // a start.
  engine->pending = load;
  if (timeout > 0) {
    // A weak reference, so that a long time limit does not keep the engine alive after its view
    // has gone.
    std::weak_ptr<Engine> weak = engine;
    load->timer = Timer::make(timeout, false, [weak, load](const TimerRef&) {
      if (auto e = weak.lock()) e->timeOut(load);
    });
    RunLoop::main().addTimer(load->timer, RunLoop::commonModes);
  }
  start();
  return load->navigation;
}

objc::Ref<WKNavigation> WKWebView::loadRequest(const objc::Ref<URLRequest>& request) {
  // Raised before any state changes, so a load already under way is not disturbed.
  if (!request || !request->url()) throw Exception("NSInvalidArgumentException", "-[WKWebView loadRequest:]: the request has no URL");
  const std::string url = request->url()->absoluteString();
  // Every request gets a bound, so no load waits forever.
  const double timeout = request->timeoutInterval() > 0 ? request->timeoutInterval() : URLRequest::defaultTimeoutInterval;
  return beginLoad(url, timeout, [&] {
    WebKitURIRequest* made = webkit_uri_request_new(url.c_str());
    // An address that is not HTTP has no header list, and the request's fields are then left out.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(made)) {
      for (const auto& [name, value] : request->allHTTPHeaderFields()) soup_message_headers_replace(headers, name.c_str(), value.c_str());
      // Comes after the request's own fields, so it overrides a Cache-Control among them.
      if (request->ignoresLocalCache()) soup_message_headers_replace(headers, "Cache-Control", "no-cache");
    }
    webkit_web_view_load_request(engine_->view, made);
    g_object_unref(made);
  });
}

objc::Ref<WKNavigation> WKWebView::loadHTMLString(const std::string& html, const objc::Ref<URL>& baseURL) {
  // Without a base address the load is recorded as about:blank and the engine gets null instead of
  // an empty text. The content is already at hand, so there is no time limit.
  const std::string base = baseURL ? baseURL->absoluteString() : "";
  return beginLoad(base.empty() ? "about:blank" : base, 0,
                   [&] { webkit_web_view_load_html(engine_->view, html.c_str(), base.empty() ? nullptr : base.c_str()); });
}

objc::Ref<WKNavigation> WKWebView::loadData(const Data& data, const std::string& mimeType, const std::string& encodingName,
                                            const objc::Ref<URL>& baseURL) {
  const std::string base = baseURL ? baseURL->absoluteString() : "";
  return beginLoad(base.empty() ? "about:blank" : base, 0, [&] {
    // g_bytes_new copies the data, so the caller's buffer is free to go once this returns.
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    // An empty encoding name is passed as null, which means that none was given.
    webkit_web_view_load_bytes(engine_->view, bytes, mimeType.c_str(), encodingName.empty() ? nullptr : encodingName.c_str(),
                               base.empty() ? nullptr : base.c_str());
    g_bytes_unref(bytes);
  });
}

objc::Ref<WKNavigation> WKWebView::loadFileURL(const objc::Ref<URL>& url, const objc::Ref<URL>& readAccessURL) {
  if (!url || !url->isFileURL())
    throw Exception("NSInvalidArgumentException", fmt::format("{} is not a file URL", url ? url->absoluteString() : "(null)"));
  if (!readAccessURL || !readAccessURL->isFileURL())
    throw Exception("NSInvalidArgumentException",
                    fmt::format("{} is not a file URL", readAccessURL ? readAccessURL->absoluteString() : "(null)"));
  const std::string target = url->absoluteString();
  return beginLoad(target, 0, [&] { webkit_web_view_load_uri(engine_->view, target.c_str()); });
}

objc::Ref<WKNavigation> WKWebView::reload() {
  // Without an engine view there is no page to load again; the caller gets null and the delegate
  // hears nothing.
  if (!engine_->view) return nullptr;
  return beginLoad(text(webkit_web_view_get_uri(engine_->view)), 0, [&] { webkit_web_view_reload(engine_->view); });
}

objc::Ref<WKNavigation> WKWebView::reloadFromOrigin() {
  if (!engine_->view) return nullptr;
  return beginLoad(text(webkit_web_view_get_uri(engine_->view)), 0, [&] { webkit_web_view_reload_bypass_cache(engine_->view); });
}

objc::Ref<WKNavigation> WKWebView::goBack() {
  // canGoBack() is false without an engine view, so this check also guards the call below. The
  // address is left empty, as the target is in the engine's history and not known here; goForward
  // works the same way.
  if (!canGoBack()) return nullptr;
  return beginLoad("", 0, [&] { webkit_web_view_go_back(engine_->view); });
}

objc::Ref<WKNavigation> WKWebView::goForward() {
  if (!canGoForward()) return nullptr;
  return beginLoad("", 0, [&] { webkit_web_view_go_forward(engine_->view); });
}

void WKWebView::stopLoading() {
  WebEngine::requireMainThread("stopping a load");
  // The load is not ended here. The engine reports it as cancelled, and loadFailed passes that on
  // to the delegate.
  if (engine_->view) webkit_web_view_stop_loading(engine_->view);
}

bool WKWebView::canGoBack() const { return engine_->view && webkit_web_view_can_go_back(engine_->view); }
bool WKWebView::canGoForward() const { return engine_->view && webkit_web_view_can_go_forward(engine_->view); }

objc::Ref<URL> WKWebView::url() const {
  const char* uri = engine_->view ? webkit_web_view_get_uri(engine_->view) : nullptr;
  return uri ? URL::withString(uri) : nullptr;
}

std::optional<std::string> WKWebView::title() const {
  const char* t = engine_->view ? webkit_web_view_get_title(engine_->view) : nullptr;
  if (!t) return std::nullopt;
  return std::string(t);
}

bool WKWebView::isLoading() const { return engine_->view && webkit_web_view_is_loading(engine_->view); }

double WKWebView::estimatedProgress() const {
  return engine_->view ? webkit_web_view_get_estimated_load_progress(engine_->view) : 0;
}

void WKWebView::setCustomUserAgent(std::optional<std::string> userAgent) {
  // An empty text counts as no custom user agent, which brings back the default with the
  // application name that make() added.
  if (userAgent && userAgent->empty()) userAgent.reset();
  customUserAgent_ = std::move(userAgent);
  if (engine_->settings)
    webkit_settings_set_user_agent(engine_->settings, customUserAgent_.value_or(engine_->defaultUserAgent).c_str());
}

void WKWebView::setPageZoom(double zoom) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values;
  // setMagnification does the same.
  if (!(zoom > 0)) return;
  pageZoom_ = zoom;
  applyZoom();
}

void WKWebView::setMagnification(double magnification) {
  if (!(magnification > 0)) return;
  magnification_ = magnification;
  applyZoom();
}

void WKWebView::applyZoom() {
  // The engine has a single zoom level, so the two factors are multiplied: a page zoom of 1.5 with
  // a magnification of 2 gives 3.
  if (engine_->view) webkit_web_view_set_zoom_level(engine_->view, pageZoom_ * magnification_);
}

void WKWebView::setDrawsBackground(bool draws) {
  // takeSnapshot reads this too, and asks for a transparent background when it is off.
  drawsBackground_ = draws;
  if (!engine_->view) return;
  const GdkRGBA color{1, 1, 1, draws ? 1.0 : 0.0};
  webkit_web_view_set_background_color(engine_->view, &color);
}

void WKWebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
  evaluateJavaScript(script, nullptr, WKContentWorld::pageWorld(), std::move(completion));
}

// Gives the completion either a value or an error, in a later turn of the main loop in both cases,
// so it does not run inside this call. An empty completion is allowed.
void WKWebView::evaluateJavaScript(const std::string& script, const objc::Ref<WKFrameInfo>&, const objc::Ref<WKContentWorld>& world,
                                   ScriptCompletion completion) {
  WebEngine::requireMainThread("evaluating a script");
  auto engine = engine_;
  if (!engine->view) {
    const auto error = engine->unavailable ? engine->unavailable : wkError(WKErrorCode::webViewInvalidated, "The web view was not initialised");
    if (completion) dispatch::Queue::main().async([completion, error] { completion(objc::Value(), error); });
    return;
  }
  // Holds the engine until the result is in, so the counter lowered in the callback still exists
  // if the view has gone by then.
  struct Pending {
    std::shared_ptr<Engine> engine;
    ScriptCompletion completion;
  };
  const auto worldName = (world ? world : WKContentWorld::pageWorld())->engineWorldName();
  // Raised here and lowered in the callback, which also runs for a cancelled script, so the count
  // returns to 0 once no script is left.
  ++engine->runningScripts;
  webkit_web_view_evaluate_javascript(
      engine->view, script.data(), static_cast<gssize>(script.size()), worldName ? worldName->c_str() : nullptr, nullptr,
      engine->cancellable,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        --pending->engine->runningScripts;
        GError* error = nullptr;
        // Has to be called for a failed or cancelled script too; it hands over the value or the
        // error, and the caller then owns it.
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        objc::Value converted;
        ErrorRef failed;
        if (error) {
          failed = scriptError(error);
          g_error_free(error);
        } else if (auto v = javaScriptValue(value)) {
          converted = std::move(*v);
        } else {
          // The script ran, but its result could not be turned into a runtime value, so the
          // completion gets that error.
          failed = v.error();
        }
        if (value) g_object_unref(value);
        if (pending->completion) pending->completion(std::move(converted), std::move(failed));
      },
      new Pending{engine, std::move(completion)});
}

// The body runs as a function whose parameters are the keys of the dictionary. Arguments are
// converted first, so one that cannot cross fails the call before the engine is asked to run
// anything.
void WKWebView::callAsyncJavaScript(const std::string& body, const objc::Dictionary& arguments, const objc::Ref<WKFrameInfo>&,
                                    const objc::Ref<WKContentWorld>& world, ScriptCompletion completion) {
  WebEngine::requireMainThread("calling a script");
  auto engine = engine_;
  // Uses this function's locals by reference, so it must be called before the function returns;
  // the block it queues has copies of its own.
  const auto failLater = [&](ErrorRef error) {
    if (completion) dispatch::Queue::main().async([completion, error] { completion(objc::Value(), error); });
  };
  if (!engine->view)
    return failLater(engine->unavailable ? engine->unavailable : wkError(WKErrorCode::webViewInvalidated, "The web view was not initialised"));
  // Booleans go as 0 or 1 and become Booleans again before the body runs; only a parameter name
  // is written into the script, never a value.
  objc::Dictionary passed = arguments;
  std::string prologue;
  // passed is a copy, so the caller's dictionary keeps its Booleans.
  for (auto& [name, value] : passed) {
    if (!value.isBoolean()) continue;
    // This name becomes part of the script's text, so one that is not a plain identifier fails the
    // call. Names of other arguments reach the engine as dictionary keys only.
    if (!isParameterName(name))
      return failLater(wkError(WKErrorCode::javaScriptResultTypeIsUnsupported, "An argument cannot be passed to a script"));
    // A flag of true adds "flag = flag === 1; " and is sent as 1, so the body sees true again;
    // false is sent as 0, and 0 === 1 is false. A number 1 from the caller gets no such line and
    // stays a number.
    prologue += name + " = " + name + " === 1; ";
    value = objc::Value(std::int64_t{value.boolValue() ? 1 : 0});
  }
  // The prologue has no line break, so the body's line numbers in script errors do not shift.
  const std::string script = prologue + body;
  GVariant* variant = argumentVariant(objc::Value(passed));
  if (!variant)
    return failLater(wkError(WKErrorCode::javaScriptResultTypeIsUnsupported, "An argument cannot be passed to a script"));
  // A new variant is floating. Sinking it makes this function an owner, which the unref at the end
  // gives up, whatever references the engine takes meanwhile.
  g_variant_ref_sink(variant);
  struct Pending {
    std::shared_ptr<Engine> engine;
    ScriptCompletion completion;
  };
  const auto worldName = (world ? world : WKContentWorld::pageWorld())->engineWorldName();
  ++engine->runningScripts;
  webkit_web_view_call_async_javascript_function(
      engine->view, script.data(), static_cast<gssize>(script.size()), variant, worldName ? worldName->c_str() : nullptr, nullptr,
      engine->cancellable,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        --pending->engine->runningScripts;
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        objc::Value converted;
        ErrorRef failed;
        if (error) {
          failed = scriptError(error);
          g_error_free(error);
        } else if (auto v = javaScriptValue(value)) {
          converted = std::move(*v);
        } else {
          failed = v.error();
        }
        if (value) g_object_unref(value);
        if (pending->completion) pending->completion(std::move(converted), std::move(failed));
      },
      new Pending{engine, std::move(completion)});
  g_variant_unref(variant);
}

void WKWebView::terminateWebContentProcess() {
  WebEngine::requireMainThread("ending a web content process");
  // The engine answers with "web-process-terminated", so processTerminated fails an unfinished
  // load and tells the delegate.
  if (engine_->view) webkit_web_view_terminate_web_process(engine_->view);
}

// Captures the visible part of the page, cuts out the wanted rectangle, scales it and makes an
// image from the PNG. The returned function cancels the request; if the snapshot is still under
// way, the completion gets an error.
WKWebView::Cancel WKWebView::takeSnapshot(const objc::Ref<WKSnapshotConfiguration>& configuration, SnapshotCompletion completion) {
  WebEngine::requireMainThread("taking a snapshot");
  auto engine = engine_;
  // No one would receive the result, so no snapshot is made and there is nothing to cancel.
  if (!completion) return [] {};
  if (!engine->view) {
    const auto error = engine->unavailable ? engine->unavailable : wkError(WKErrorCode::webViewInvalidated, "The web view was not initialised");
    dispatch::Queue::main().async([completion, error] { completion(nullptr, error); });
    return [] {};
  }
  // The request has a cancellable of its own, which the view's going also cancels.
  std::shared_ptr<GCancellable> request(g_cancellable_new(), g_object_unref);
  struct Pending {
    std::shared_ptr<Engine> engine;
    std::shared_ptr<GCancellable> request;
    gulong link = 0;
    Rect rect;
    std::optional<double> width;
    SnapshotCompletion completion;
  };
  const auto config = configuration ? configuration : WKSnapshotConfiguration::make();
  // Owned by the engine's callback, which deletes it through a unique_ptr. link has to be filled
  // in before the snapshot starts, as the callback disconnects by it.
  auto* asked = new Pending{engine, request, 0, config->rect(), config->snapshotWidth(), std::move(completion)};
  // Passes a cancel of the whole engine on to this request. The connection has a reference of its
  // own, which g_object_unref drops when it goes.
  asked->link = g_cancellable_connect(
      engine->cancellable, G_CALLBACK(+[](GCancellable*, gpointer data) { g_cancellable_cancel(G_CANCELLABLE(data)); }),
      g_object_ref(request.get()), g_object_unref);
  const auto options = drawsBackground_ ? WEBKIT_SNAPSHOT_OPTIONS_NONE : WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND;
  webkit_web_view_get_snapshot(
      engine->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, options, request.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        // Finished snapshots are unhooked, so their connections do not pile up on the engine's
        // cancellable.
        g_cancellable_disconnect(pending->engine->cancellable, pending->link);
        GError* error = nullptr;
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (error) {
          const auto failed = wkError(WKErrorCode::unknown, std::string("The snapshot failed: ") + error->message);
          g_error_free(error);
          pending->completion(nullptr, failed);
          return;
        }
        // The rectangle is measured in the surface's pixels. One that lies outside is an error and
        // not an empty image.
        const auto area = clip(pending->rect, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        if (!area) {
          cairo_surface_destroy(surface);
          pending->completion(nullptr, wkError(WKErrorCode::unknown, "The snapshot rectangle lies outside the view"));
          return;
        }
        // Scales to the wanted width and keeps the proportions: 800 by 600 with a width of 400
        // gives a factor of 0.5 and an image of 400 by 300. No width, or one of zero or less,
        // keeps the size.
        const double scale = pending->width && *pending->width > 0 ? *pending->width / area->width : 1.0;
        const int width = std::max(1, int(std::lround(area->width * scale)));
        // A flat area could round to no pixels at all: 800 by 1 at a factor of 0.25 gives a height
        // of 0.25, which is raised to 1.
        const int height = std::max(1, int(std::lround(area->height * scale)));
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(out);
        cairo_scale(cr, scale, scale);
        // The negative offset moves the area's corner to the origin. The scale is already set, so
        // the offset counts in source pixels.
        cairo_set_source_surface(cr, surface, -area->x, -area->y);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::vector<std::uint8_t> png;
        cairo_surface_write_to_png_stream(out, appendPNG, &png);
        // The PNG bytes are in the vector by now, so neither surface is needed any more.
        cairo_surface_destroy(out);
        cairo_surface_destroy(surface);
        auto image = Image::makeWithData(Data(std::move(png)));
        if (!image) {
          pending->completion(nullptr, wkError(WKErrorCode::unknown, "The snapshot could not be encoded"));
          return;
        }
        // The image takes its pixel size as its size, so a snapshot 400 pixels wide measures 400.
        image->setSize({double(width), double(height)});
        pending->completion(image, nullptr);
      },
      asked);
  return [request] { g_cancellable_cancel(request.get()); };
}

void WKWebView::findString(const std::string& text, const objc::Ref<WKFindConfiguration>& configuration, FindCompletion completion) {
  WebEngine::requireMainThread("finding text");
  auto engine = engine_;
  // The engine would send no outcome for such a search, so it is answered as not found in a later
  // turn and does not join the queue.
  if (!engine->view || text.empty()) {
    if (completion) dispatch::Queue::main().async([completion] { completion(std::make_shared<WKFindResult>(false)); });
    return;
  }
  const auto config = configuration ? configuration : WKFindConfiguration::make();
  guint32 options = WEBKIT_FIND_OPTIONS_NONE;
  if (!config->caseSensitive()) options |= WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
  if (config->backwards()) options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
  if (config->wraps()) options |= WEBKIT_FIND_OPTIONS_WRAP_AROUND;
  WebKitFindController* finder = webkit_web_view_get_find_controller(engine->view);
  // Joins the queue before the search starts, and also when it is empty, so that outcomes and
  // searches stay paired in order.
  engine->finds.push_back(std::move(completion));
  // The same text with the same options moves on from the last match. Anything else starts a new
  // search and becomes the one to compare with.
  if (text == engine->lastFind && options == engine->lastFindOptions) {
    webkit_find_controller_search_next(finder);
  } else {
    engine->lastFind = text;
    engine->lastFindOptions = options;
    // G_MAXUINT puts no limit on the number of matches.
    webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
  }
}

}  // namespace ns

namespace ns {
namespace {

constexpr const char* drawsBackgroundKey = "drawsBackground";

// Ties the runtime's selectors to the view's methods. Lambdas stand in where a selector has fewer
// arguments than the method, where a method is overloaded, or where a value is checked first.
std::vector<objc::MethodDef> webViewMethods() {
  using W = WKWebView;
  return {
      {"init", [](W& w) { w.initWithFrame(zeroRect, nullptr); }},
      {"initWithFrame:", [](W& w, Rect frame) { w.initWithFrame(frame, nullptr); }},
      {"initWithFrame:configuration:", &W::initWithFrame},
      {"configuration", &W::configuration},
      {"navigationDelegate", &W::navigationDelegate},
      {"setNavigationDelegate:", &W::setNavigationDelegate},
      {"UIDelegate", &W::uiDelegate},
      {"setUIDelegate:", &W::setUIDelegate},
      {"loadRequest:", &W::loadRequest},
      {"loadHTMLString:baseURL:", &W::loadHTMLString},
      {"loadData:MIMEType:characterEncodingName:baseURL:", &W::loadData},
      {"loadFileURL:allowingReadAccessToURL:", &W::loadFileURL},
      {"reload", &W::reload},
      {"reloadFromOrigin", &W::reloadFromOrigin},
      {"goBack", &W::goBack},
      {"goForward", &W::goForward},
      {"stopLoading", &W::stopLoading},
      {"canGoBack", &W::canGoBack},
      {"canGoForward", &W::canGoForward},
      {"URL", &W::url},
      {"title", &W::title},
      {"isLoading", &W::isLoading},
      {"estimatedProgress", &W::estimatedProgress},
      {"customUserAgent", &W::customUserAgent},
      {"setCustomUserAgent:", &W::setCustomUserAgent},
      {"pageZoom", &W::pageZoom},
      {"setPageZoom:", &W::setPageZoom},
      {"magnification", &W::magnification},
      {"setMagnification:", &W::setMagnification},
      {"setMagnification:centeredAtPoint:", [](W& w, double magnification, Point) { w.setMagnification(magnification); }},
      {"allowsMagnification", &W::allowsMagnification},
      {"setAllowsMagnification:", &W::setAllowsMagnification},
      {"evaluateJavaScript:completionHandler:",
       [](W& w, const std::string& script, WKWebView::ScriptCompletion completion) { w.evaluateJavaScript(script, std::move(completion)); }},
      {"evaluateJavaScript:inFrame:inContentWorld:completionHandler:",
       [](W& w, const std::string& script, const objc::Ref<WKFrameInfo>& frame, const objc::Ref<WKContentWorld>& world,
          WKWebView::ScriptCompletion completion) { w.evaluateJavaScript(script, frame, world, std::move(completion)); }},
      {"callAsyncJavaScript:arguments:inFrame:inContentWorld:completionHandler:",
       [](W& w, const std::string& body, const objc::Value& arguments, const objc::Ref<WKFrameInfo>& frame,
          const objc::Ref<WKContentWorld>& world, WKWebView::ScriptCompletion completion) {
         // nil means no arguments and becomes an empty dictionary below; a value of another kind
         // raises before any script runs.
         if (!arguments.isNil() && !arguments.dictionary())
           throw Exception("NSInvalidArgumentException",
                           "-[WKWebView callAsyncJavaScript:arguments:inFrame:inContentWorld:completionHandler:]: the arguments are not a dictionary");
         w.callAsyncJavaScript(body, arguments.dictionary() ? *arguments.dictionary() : objc::Dictionary{}, frame, world,
                               std::move(completion));
       }},
      {"takeSnapshotWithConfiguration:completionHandler:",
       [](W& w, const objc::Ref<WKSnapshotConfiguration>& configuration, WKWebView::SnapshotCompletion completion) {
         // The selector returns nothing, so the function that cancels the snapshot is dropped
         // here. Dropping it does not cancel anything.
         w.takeSnapshot(configuration, std::move(completion));
       }},
      {"findString:withConfiguration:completionHandler:", &W::findString},
      // The one key the view answers by key-value coding, as its background switch.
      {"valueForKey:",
       [](const W& w, const std::string& key) -> objc::Value {
         if (key == drawsBackgroundKey) return w.drawsBackground();
         throw Exception("NSUnknownKeyException", fmt::format("[<WKWebView> valueForUndefinedKey:]: this class is not key value "
                                                              "coding-compliant for the key {}.", key));
       }},
      {"setValue:forKey:",
       [](W& w, const objc::Value& value, const std::string& key) {
         // A value for this key that is not a number changes nothing and raises nothing, as the
         // exception below is for other keys.
         if (key == drawsBackgroundKey && value.isNumber()) return w.setDrawsBackground(value.boolValue());
         if (key != drawsBackgroundKey)
           throw Exception("NSUnknownKeyException", fmt::format("[<WKWebView> setValue:forUndefinedKey:]: this class is not key "
                                                                "value coding-compliant for the key {}.", key));
       }},
  };
}


}  // namespace

// The superclass lets the view answer NSView's selectors as well, so the table holds what a web
// view adds.
OBJC_CLASS(WKWebView, "WKWebView",
    .alloc = objc::allocate<WKWebView>,
    .superclass = "NSView",
    .instanceMethods = webViewMethods());


}  // namespace ns
