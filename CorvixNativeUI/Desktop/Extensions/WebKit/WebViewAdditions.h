#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/VXWKWebViewDecomissionOptions.h"
#include "Platform/AppKit/Image.h"
#include "Platform/WebKit/WKWebView.h"

// How long a synchronous script may run, in seconds, when the caller names no time-out.
inline constexpr double vx_defaultJavaScriptTimeout = 5;

// An image of the view's bounds, or nil when none arrives within the time-out (seconds; NaN or a
// negative value counts as 0, a huge one is capped). The main loop turns while it waits, so other
// main-thread work may run inside the call; an image that comes later is dropped.
objc::Ref<ns::Image> vx_takeSnapshotWithTimeout(ns::WKWebView& view, double timeout);

// The view's background switch, read and written by key-value coding under "drawsBackground". A
// view that gives no number for the key reads as drawing its background and ignores writes.
std::string vx_drawsBackgroundKey();
bool vx_drawsBackground(const ns::WKWebView& view);
void vx_setDrawsBackground(ns::WKWebView& view, bool drawsBackground);

// Takes the view out of service: each step that the options switch on, in this order, through the
// runtime: no UI delegate, no navigation delegate, no user scripts, loading stopped. Nil options do
// nothing; vx_decomission runs every step.
void vx_decomissionWithOptions(ns::WKWebView& view, const objc::Ref<VXWKWebViewDecomissionOptions>& options);
void vx_decomission(ns::WKWebView& view);

// The script's value as the engine gives it (nil for undefined), or the engine's error unchanged.
// The main loop turns until the value arrives, so other main-thread work may run inside the call.
// Fails with the framework's error when the time-out (as for snapshots) passes first (a late value
// is dropped) and at once off the main thread, where the engine's answer could never arrive.
ns::Result<objc::Value> vx_evaluateJavaScriptSynchronous(ns::WKWebView& view, const std::string& script,
                                                         double timeout = vx_defaultJavaScriptTimeout);

// The same for a fixed function body run in the page's world with its values as arguments
// (WKWebView::callAsyncJavaScript), so that no value can become script.
ns::Result<objc::Value> vx_callAsyncJavaScriptSynchronous(ns::WKWebView& view, const std::string& body,
                                                          const objc::Dictionary& arguments,
                                                          double timeout = vx_defaultJavaScriptTimeout);

// The identifiers of the engine's context-menu items, from "WKMenuItemIdentifierCopy" to
// "WKMenuItemIdentifierSpeechMenu"; the list is made once.
const std::vector<std::string>& vx_allWKMenuItemIdentifiers();
