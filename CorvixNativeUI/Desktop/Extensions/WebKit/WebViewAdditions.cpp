/*
 * Adds snapshots, a background switch, an orderly shutdown and synchronous scripts to WKWebView,
 * as C++ functions and, except for the scripts, as runtime methods. The engine answers snapshots
 * and scripts through completions on the main loop, so those calls start the request, then turn
 * that loop until a shared cell is filled or a deadline passes. The cell is owned jointly by the
 * call and the completion, which lets either one finish first.
 */
#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKMenuItemIdentifiers.h"
#include "Platform/WebKit/WKSnapshotConfiguration.h"

namespace {

using Clock = ns::RunLoop::Clock;

// Makes one class method per identifier by pasting the name into two strings: Copy gives the
// selector "_WKMenuItemIdentifierCopy", which returns "WKMenuItemIdentifierCopy".
#define VX_MENU_ITEM_IDENTIFIER_METHOD(name, ...) \
  {"_WKMenuItemIdentifier" #name, [] { return std::string("WKMenuItemIdentifier" #name); }},

const objc::CategoryRegistration category{{
    .className = "WKWebView",
    .instanceMethods =
        {
            {"vx_takeSnapshotWithTimeout:", [](ns::WKWebView& self, double timeout) { return vx_takeSnapshotWithTimeout(self, timeout); }},
            {"_vx_drawsBackgroundKey", [](const ns::WKWebView&) { return vx_drawsBackgroundKey(); }},
            {"_vx_drawsBackground", [](const ns::WKWebView& self) { return vx_drawsBackground(self); }},
            {"set_vx_drawsBackground:", [](ns::WKWebView& self, bool draws) { vx_setDrawsBackground(self, draws); }},
            {"vx_decomission", [](ns::WKWebView& self) { vx_decomission(self); }},
            {"vx_decomissionWithOptions:",
             [](ns::WKWebView& self, const objc::Ref<VXWKWebViewDecomissionOptions>& options) {
               vx_decomissionWithOptions(self, options);
             }},
        },
    .classMethods =
        {
            WK_MENU_ITEM_IDENTIFIERS(VX_MENU_ITEM_IDENTIFIER_METHOD)
            {"_allWKMenuItemIdentifiers", [] { return vx_allWKMenuItemIdentifiers(); }},
        },
}};

#undef VX_MENU_ITEM_IDENTIFIER_METHOD

// A time-out as a wait: NaN and negative values wait not at all, and the longest wait is capped so
// that adding it to the clock cannot overflow.
Clock::duration waitFor(double seconds) {
  constexpr double longest = 366.0 * 24 * 60 * 60;
  // Written as a negated comparison because each comparison with NaN is false: a test for seconds
  // <= 0 would let NaN through to the cast.
  if (!(seconds > 0)) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(seconds, longest)));
}

// Turns the main loop until the predicate holds or the deadline passes, sleeping in the loop's
// wait between events.
bool waitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
  // The clock is read before the predicate runs, and the same reading serves the check and the
  // subtraction, so the wait passed on is above zero. Asking the predicate before looking at the
  // deadline lets an answer that is already there count even with a time-out of 0.
  const auto now = Clock::now();
  if (done()) return true;
  if (now >= deadline) return false;
  return ns::RunLoop::main().runUntil(done, deadline - now);
}

std::optional<objc::Value> drawsBackgroundValue(const ns::WKWebView& view) {
  try {
    return objc::send(view.self(), "valueForKey:", vx_drawsBackgroundKey());
  } catch (const ns::Exception& e) {
    // Only an unknown key becomes "no value"; other exceptions go on to the caller, so a real
    // failure is not taken for a missing switch.
    if (e.name() != "NSUnknownKeyException") throw;
    return std::nullopt;
  }
}

}  // namespace

objc::Ref<ns::Image> vx_takeSnapshotWithTimeout(ns::WKWebView& view, double timeout) {
  // Fixed before the request starts, so the time spent on starting it counts against the time-out.
  const auto deadline = Clock::now() + waitFor(timeout);
  auto configuration = ns::WKSnapshotConfiguration::make();
  configuration->setRect(view.bounds());
  // The completion may come after this call has returned: it writes only into the shared cell.
  auto cell = std::make_shared<std::optional<objc::Ref<ns::Image>>>();
  const auto cancel =
      view.takeSnapshot(configuration, [cell](objc::Ref<ns::Image> image, const ns::ErrorRef&) { *cell = std::move(image); });
  if (!waitUntil([&] { return cell->has_value(); }, deadline)) {
    // Tells the engine that the image is no longer wanted. A completion that still comes writes
    // into the cell it holds itself, not into this ended call.
    cancel();
    return nullptr;
  }
  // The first star reaches the shared cell, the second the image in it. The completion fills the
  // cell even when the engine reports an error, so a failure ends the wait early and whatever
  // image came with it, nil included, is returned.
  return **cell;
}

std::string vx_drawsBackgroundKey() { return "drawsBackground"; }

bool vx_drawsBackground(const ns::WKWebView& view) {
  const auto value = drawsBackgroundValue(view);
  // The number test comes before the conversion, so a string such as "yes" under the key reads as
  // true by the default and not by being converted.
  return value && value->isNumber() ? value->boolValue() : true;
}

void vx_setDrawsBackground(ns::WKWebView& view, bool drawsBackground) {
  const auto value = drawsBackgroundValue(view);
  // Reading first tells whether the key is usable: without this, writing to a view that lacks it
  // could raise the unknown-key exception.
  if (!value || !value->isNumber()) return;
  objc::send(view.self(), "setValue:forKey:", drawsBackground, vx_drawsBackgroundKey());
}

void vx_decomissionWithOptions(ns::WKWebView& view, const objc::Ref<VXWKWebViewDecomissionOptions>& options) {
  if (!options) return;
  const objc::Value self = view.self();
  // Sent by selector and not called in C++, so that a subclass which registers its own method for
  // the selector gets the message.
  if (options->nullifyUIDelegate()) objc::send(self, "setUIDelegate:", objc::Value());
  if (options->nullifyNavigationDelegate()) objc::send(self, "setNavigationDelegate:", objc::Value());
  if (options->removeUserScripts())
    objc::send(objc::send(objc::send(self, "configuration"), "userContentController"), "removeAllUserScripts");
  // Comes last, so delegates cleared above no longer hear about the load being cut short.
  if (options->stopLoading()) objc::send(self, "stopLoading");
}

void vx_decomission(ns::WKWebView& view) { vx_decomissionWithOptions(view, VXWKWebViewDecomissionOptions::all()); }

namespace {

// Starts a script through `start` and turns the main loop until its outcome arrives or the
// time-out passes.
ns::Result<objc::Value> runSynchronously(double timeout,
                                         const std::function<void(ns::WKWebView::ScriptCompletion)>& start) {
  // Checked before anything starts: another thread must not drive the main loop or call the view.
  if (!ns::Thread::isMainThread())
    return ns::failure(vx_errorWithDescription(
        "A script can be evaluated synchronously only on the main thread, where the web view answers"));
  const auto deadline = Clock::now() + waitFor(timeout);
  struct Outcome {
    objc::Value value;
    ns::ErrorRef error;
  };
  // The completion may come after a time-out: it writes only into the shared cell.
  auto cell = std::make_shared<std::optional<Outcome>>();
  // May run the completion at once or later; both work, as the wait looks at the cell before it
  // turns the loop.
  start([cell](objc::Value value, ns::ErrorRef error) { *cell = Outcome{std::move(value), std::move(error)}; });
  if (!waitUntil([&] { return cell->has_value(); }, deadline))
    return ns::failure(vx_errorWithDescription(
        fmt::format("The script timed out after {:g} s", std::chrono::duration<double>(waitFor(timeout)).count())));
  // An error wins over a value, and the engine's own object is passed on, so its domain and code
  // survive.
  if ((*cell)->error) return ns::failure((*cell)->error);
  return std::move((*cell)->value);
}

}  // namespace

ns::Result<objc::Value> vx_evaluateJavaScriptSynchronous(ns::WKWebView& view, const std::string& script, double timeout) {
  // Capturing by reference is enough because the lambda runs before runSynchronously returns; only
  // the completion, which is moved on, may live longer.
  return runSynchronously(timeout, [&](ns::WKWebView::ScriptCompletion done) { view.evaluateJavaScript(script, std::move(done)); });
}

ns::Result<objc::Value> vx_callAsyncJavaScriptSynchronous(ns::WKWebView& view, const std::string& body,
                                                          const objc::Dictionary& arguments, double timeout) {
  return runSynchronously(timeout, [&](ns::WKWebView::ScriptCompletion done) {
    // The nil frame stands for the page's main frame.
    view.callAsyncJavaScript(body, arguments, nullptr, ns::WKContentWorld::pageWorld(), std::move(done));
  });
}

const std::vector<std::string>& vx_allWKMenuItemIdentifiers() { return ns::WKMenuItemIdentifiers::all(); }
