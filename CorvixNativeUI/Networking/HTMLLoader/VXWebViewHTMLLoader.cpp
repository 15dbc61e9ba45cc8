/*
 * Runs one page load from request to HTML on the main queue. A load copies its settings, creates a
 * hidden web view, waits for the first navigation to end, waits out the delay and then reads the
 * HTML. Its closures share one holder, and the holder's view doubles as the state: while it is set
 * the load is running, once it is null the load has ended.
 */
#include "CorvixNativeUI/Networking/HTMLLoader/VXWebViewHTMLLoader.h"

#include <chrono>

#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoaderWebView.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WebKitErrors.h"

namespace {

using L = VXWebViewHTMLLoader;

// The web view of one load, until the load has ended.
struct LoadHolder {
  objc::Ref<VXHTMLLoaderWebView> webView;

  // Takes the view out of service and lets it go.
  void release() {
    if (!webView) return;
    // The delegates are cleared before loading stops, so the cancellation this may cause does not
    // come back as a failed navigation.
    webView->setUIDelegate(nullptr);
    webView->setNavigationDelegate(nullptr);
    webView->stopLoading();
    webView = nullptr;
  }
};

// The protocol's table covers the getters and the load; the initializer and the delay belong to
// this class alone and are added here.
std::vector<objc::MethodDef> loaderMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXHTMLLoader, VX_HTML_LOADER_PROTOCOL);
  methods.insert(methods.end(), {
                                    objc::unavailableInit(),
                                    {"initWithURL:userAgentString:timeout:", &L::initWithURL},
                                    {"delay", &L::delay},
                                    {"setDelay:", &L::setDelay},
                                });
  return methods;
}

}  // namespace

VX_CLASS(VXWebViewHTMLLoader, .protocols = {"VXHTMLLoader"}, .instanceMethods = loaderMethods());

objc::Ref<VXWebViewHTMLLoader> VXWebViewHTMLLoader::make(objc::Ref<ns::URL> url, std::optional<std::string> userAgentString,
                                                         double timeout) {
  auto loader = std::make_shared<VXWebViewHTMLLoader>();
  loader->initWithURL(std::move(url), std::move(userAgentString), timeout);
  return loader;
}

void VXWebViewHTMLLoader::initWithURL(objc::Ref<ns::URL> url, std::optional<std::string> userAgentString, double timeout) {
  url_ = std::move(url);
  userAgentString_ = std::move(userAgentString);
  timeout_ = timeout;
}

void VXWebViewHTMLLoader::load(Completion completion) {
  // The settings are copied on the calling thread and the block uses only these copies, so the
  // loader may be released while the load goes on.
  const double timeout = timeout_;
  const double delay = delay_.load();
  const auto url = url_;
  const auto userAgent = userAgentString_;
  dispatch::Queue::main().async([=, completion = std::move(completion)] {
    // Checked inside the block, so that this failure too reaches the completion on the main queue.
    if (!url) {
      if (completion) completion(std::nullopt, ns::urlError(ns::URLErrorCode::badURL, ""));
      return;
    }
    auto holder = std::make_shared<LoadHolder>();
    holder->webView = VXHTMLLoaderWebView::make(userAgent);
    const auto finish = [holder, completion](std::optional<std::string> html, ns::ErrorRef error) {
      // The first end wins: releasing the holder empties it, and any later call returns here
      // without a second completion.
      if (!holder->webView) return;
      holder->release();
      if (completion) completion(std::move(html), std::move(error));
    };
    // The view owns this closure and the closure owns the holder of the view. This ring keeps the
    // load alive with no outside owner, until finishing empties the holder and breaks it.
    holder->webView->didFinishInitialNavigation = [holder, finish, delay](ns::ErrorRef error) {
      if (error) return finish(std::nullopt, std::move(error));
      const auto readHTML = [holder, finish] {
        if (holder->webView) holder->webView->html(finish);
      };
      // A delay of 0.5 reads the HTML 500 milliseconds later. Zero or less still goes through the
      // queue, so the script is started after the navigation callback and not within it.
      if (delay > 0)
        dispatch::Queue::main().asyncAfter(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay)), readHTML);
      else
        dispatch::Queue::main().async(readHTML);
    };
    // The time-out applies to the request alone; the delay comes on top of it.
    holder->webView->loadRequest(ns::URLRequest::make(url, ns::URLRequest::CachePolicy::reloadIgnoringLocalCacheData, timeout));
  });
}
