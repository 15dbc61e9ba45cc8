/*
 * Keeps the user scripts and script message handlers of a configuration and tells the attached web
 * views when either list changes. The runtime's selectors and C++ callers end in the same methods;
 * those that change a list call changed() afterwards, and a live view answers by reading both
 * lists again. A view with a running engine accepts that on the main thread only, so the lists
 * must be changed there once such a view is attached.
 */
#include "Platform/WebKit/WKUserContentController.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
namespace {

using C = WKUserContentController;


// Worlds are equal when their engine names are, even if they are two objects. Neither reference
// may be null; the callers put the page's world in place of null first.
bool sameWorld(const objc::Ref<WKContentWorld>& a, const objc::Ref<WKContentWorld>& b) {
  return a->engineWorldName() == b->engineWorldName();
}

}  // namespace

OBJC_CLASS(WKUserContentController, "WKUserContentController",
    .alloc = objc::allocate<C>,
    .instanceMethods =
        {
            {"init", [](C&) {}},
            {"userScripts", &C::userScripts},
            {"addUserScript:", &C::addUserScript},
            {"removeAllUserScripts", &C::removeAllUserScripts},
            {"addScriptMessageHandler:name:",
             [](C& c, const objc::Ref<WKScriptMessageHandler>& handler, const std::string& name) {
               c.addScriptMessageHandler(handler, WKContentWorld::pageWorld(), name);
             }},
            {"addScriptMessageHandler:contentWorld:name:", &C::addScriptMessageHandler},
            {"removeScriptMessageHandlerForName:",
             [](C& c, const std::string& name) { c.removeScriptMessageHandler(name, WKContentWorld::pageWorld()); }},
            {"removeScriptMessageHandlerForName:contentWorld:", &C::removeScriptMessageHandler},
            {"removeAllScriptMessageHandlers", &C::removeAllScriptMessageHandlers},
        });

void WKUserContentController::addUserScript(const objc::Ref<WKUserScript>& script) {
  // Dropped without telling the views, as nothing has changed.
  if (!script) return;
  scripts_.push_back(script);
  changed();
}

void WKUserContentController::removeAllUserScripts() {
  scripts_.clear();
  changed();
}

void WKUserContentController::addScriptMessageHandler(const objc::Ref<WKScriptMessageHandler>& handler,
                                                      const objc::Ref<WKContentWorld>& world, const std::string& name) {
  if (!handler) throw Exception("NSInvalidArgumentException", "Attempt to add a nil script message handler");
  const auto inWorld = world ? world : WKContentWorld::pageWorld();
  // A name may repeat across worlds: "log" in the page's world and "log" in another are two
  // handlers. The check comes before push_back, so a refused handler leaves the list as it was.
  const bool taken = std::any_of(handlers_.begin(), handlers_.end(),
                                 [&](const Handler& h) { return h.name == name && sameWorld(h.world, inWorld); });
  if (taken)
    throw Exception("NSInvalidArgumentException",
                    fmt::format("Attempt to add script message handler with name '{}' when one already exists.", name));
  handlers_.push_back({.name = name, .world = inWorld, .handler = handler});
  changed();
}

void WKUserContentController::removeScriptMessageHandler(const std::string& name, const objc::Ref<WKContentWorld>& world) {
  const auto inWorld = world ? world : WKContentWorld::pageWorld();
  // At most one entry matches, because adding refuses duplicates. A name that is not in the list
  // is no error, and the views are told all the same.
  std::erase_if(handlers_, [&](const Handler& h) { return h.name == name && sameWorld(h.world, inWorld); });
  changed();
}

void WKUserContentController::removeAllScriptMessageHandlers() {
  handlers_.clear();
  changed();
}

objc::Ref<WKScriptMessageHandler> WKUserContentController::handler(const std::string& name,
                                                                   const std::optional<std::string>& engineWorld) const {
  // The world comes as an engine name, the form in which a view keeps its message routes.
  for (const auto& h : handlers_)
    if (h.name == name && h.world->engineWorldName() == engineWorld) return h.handler;
  return nullptr;
}

void WKUserContentController::attach(const objc::Ref<WKWebView>& view) {
  // Views that are gone are dropped here, so the list does not grow with each view ever made.
  std::erase_if(views_, [](const objc::Weak<WKWebView>& v) { return v.expired(); });
  views_.push_back(view);
}

void WKUserContentController::changed() {
  // A view may be released while it follows the change, so work on a copy.
  const auto views = views_;
  // lock() also holds the view for the length of its own call.
  for (const auto& weak : views)
    if (auto view = weak.lock()) view->userContentChanged();
}

}  // namespace ns
