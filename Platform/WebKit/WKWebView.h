#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/View.h"
#include "Platform/Base/Data.h"
#include "Platform/Foundation/URLRequest.h"
#include "Platform/WebKit/WKContentWorld.h"
#include "Platform/WebKit/WKFindConfiguration.h"
#include "Platform/WebKit/WKFindResult.h"
#include "Platform/WebKit/WKFrameInfo.h"
#include "Platform/WebKit/WKNavigation.h"
#include "Platform/WebKit/WKNavigationDelegate.h"
#include "Platform/WebKit/WKSnapshotConfiguration.h"
#include "Platform/WebKit/WKUIDelegate.h"
#include "Platform/WebKit/WKWebViewConfiguration.h"

namespace ns {

// A web view on the real engine: one engine view, held in an off-screen window of the frame's
// size. Main thread only; its delegates and completions are called there, while the main run loop
// runs. Without a display the view still exists, and its loads, scripts and snapshots fail with
// an error that says why. Coordinates are flipped: y grows downwards from the top.
class WKWebView : public View {
 public:
  using ScriptCompletion = std::function<void(objc::Value result, ErrorRef error)>;
  using SnapshotCompletion = std::function<void(objc::Ref<Image> image, ErrorRef error)>;
  using FindCompletion = std::function<void(objc::Ref<WKFindResult> result)>;
  // Cancels a request that has not answered yet; its completion then gets an error.
  using Cancel = std::function<void()>;

  WKWebView();
  ~WKWebView() override;
  static objc::Ref<WKWebView> make(Rect frame, objc::Ref<WKWebViewConfiguration> configuration = nullptr);
  OBJC_OBJECT

  // Makes the engine view with a copy of the configuration (a default one when none is given);
  // subclasses call it once on a newly made instance.
  void initWithFrame(Rect frame, objc::Ref<WKWebViewConfiguration> configuration);

  bool isFlipped() const override { return true; }
  // A page takes the keyboard, as the platform's web view does.
  bool acceptsFirstResponder() const override { return true; }
  void setFrameSize(Size size) override;

  // Presses and releases reach the page as the engine's button events at the event's location.
  // A right press opens the page's context menu as a model menu: the view is sent
  // willOpenMenu:withEvent: first, and a chosen item's action runs through the engine.
  void mouseDown(const objc::Ref<Event>& event) override;
  void mouseUp(const objc::Ref<Event>& event) override;
  void rightMouseDown(const objc::Ref<Event>& event) override;
  void rightMouseUp(const objc::Ref<Event>& event) override;
  void otherMouseDown(const objc::Ref<Event>& event) override;
  void otherMouseUp(const objc::Ref<Event>& event) override;

  objc::Ref<WKWebViewConfiguration> configuration() const;
  // Both delegates are held weakly.
  objc::Ref<WKNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
  void setNavigationDelegate(const objc::Ref<WKNavigationDelegate>& delegate) { navigationDelegate_ = delegate; }
  objc::Ref<WKUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
  void setUIDelegate(const objc::Ref<WKUIDelegate>& delegate) { uiDelegate_ = delegate; }

  // Loads. A request's time-out (the default one when it has none) covers its navigation from
  // start to finish; a navigation that runs longer fails with NSURLErrorTimedOut. A request that ignores local cache data is sent
  // with "Cache-Control: no-cache". The engine sends every request as GET.
  objc::Ref<WKNavigation> loadRequest(const objc::Ref<URLRequest>& request);
  objc::Ref<WKNavigation> loadHTMLString(const std::string& html, const objc::Ref<URL>& baseURL);
  objc::Ref<WKNavigation> loadData(const Data& data, const std::string& mimeType, const std::string& encodingName,
                                   const objc::Ref<URL>& baseURL);
  // A URL that is not a file URL raises NSInvalidArgumentException.
  objc::Ref<WKNavigation> loadFileURL(const objc::Ref<URL>& url, const objc::Ref<URL>& readAccessURL);
  objc::Ref<WKNavigation> reload();
  objc::Ref<WKNavigation> reloadFromOrigin();
  objc::Ref<WKNavigation> goBack();
  objc::Ref<WKNavigation> goForward();
  void stopLoading();

  bool canGoBack() const;
  bool canGoForward() const;
  objc::Ref<URL> url() const;
  std::optional<std::string> title() const;
  bool isLoading() const;
  double estimatedProgress() const;
  const std::optional<std::string>& customUserAgent() const { return customUserAgent_; }
  // Nil or empty restores the engine's own user agent.
  void setCustomUserAgent(std::optional<std::string> userAgent);
  // The engine's zoom is the page zoom times the magnification.
  double pageZoom() const { return pageZoom_; }
  void setPageZoom(double zoom);
  double magnification() const { return magnification_; }
  void setMagnification(double magnification);
  bool allowsMagnification() const { return allowsMagnification_; }
  void setAllowsMagnification(bool allows) { allowsMagnification_ = allows; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);

  // Scripts run in the main frame; results and errors arrive on the main thread.
  void evaluateJavaScript(const std::string& script, ScriptCompletion completion);
  void evaluateJavaScript(const std::string& script, const objc::Ref<WKFrameInfo>& frame,
                          const objc::Ref<WKContentWorld>& world, ScriptCompletion completion);
  // Runs the body as the body of an async function whose parameters are the arguments' keys, so no
  // value ever becomes script text; a returned promise is awaited. Strings (valid UTF-8), numbers,
  // Booleans and dictionaries of them cross (arrays, and Booleans inside dictionaries, do not);
  // any other value fails the call before it runs.
  void callAsyncJavaScript(const std::string& body, const objc::Dictionary& arguments, const objc::Ref<WKFrameInfo>& frame,
                           const objc::Ref<WKContentWorld>& world, ScriptCompletion completion);
  // Ends the view's web content process, however busy it is; its pending scripts fail.
  void terminateWebContentProcess();
  // An image of the configuration's rectangle (the visible bounds by default).
  Cancel takeSnapshot(const objc::Ref<WKSnapshotConfiguration>& configuration, SnapshotCompletion completion);
  // Finds and selects the next match; the same text again moves on to the following one.
  void findString(const std::string& text, const objc::Ref<WKFindConfiguration>& configuration, FindCompletion completion);

  // The configuration's user-content controller changed: the engine view takes its scripts and
  // message handlers.
  void userContentChanged();

 private:
  struct Engine;
  struct Load;
  friend struct Engine;

  void sendButton(const objc::Ref<Event>& event, bool press);
  objc::Ref<WKNavigation> beginLoad(const std::string& url, double timeout, const std::function<void()>& start);
  void applyZoom();

  objc::Ref<WKWebViewConfiguration> configuration_;
  objc::Weak<WKNavigationDelegate> navigationDelegate_;
  objc::Weak<WKUIDelegate> uiDelegate_;
  std::optional<std::string> customUserAgent_;
  double pageZoom_ = 1;
  double magnification_ = 1;
  bool allowsMagnification_ = false;
  bool drawsBackground_ = true;
  std::shared_ptr<Engine> engine_;
};

}  // namespace ns
