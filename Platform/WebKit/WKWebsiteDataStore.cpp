/*
 * Hands out the data stores that web views use: one store shared by the process, or a new one for
 * each nonPersistentDataStore call. A non-persistent store owns one engine context, which
 * engineContext makes when it is needed and the destructor gives up.
 */
#include "Platform/WebKit/WKWebsiteDataStore.h"

#include <webkit2/webkit2.h>

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WebEngine.h"

namespace ns {
// A store that never made a context has nothing to release. The pointer is passed by value, so the
// idle callback does not touch the destroyed store.
WKWebsiteDataStore::~WKWebsiteDataStore() {
  // The engine's objects belong to the main thread; the last view may be released elsewhere.
  if (context_) g_idle_add_once([](gpointer context) { g_object_unref(context); }, context_);
}

const objc::Ref<WKWebsiteDataStore>& WKWebsiteDataStore::defaultDataStore() {
  static const auto store = std::make_shared<WKWebsiteDataStore>(true);
  return store;
}

objc::Ref<WKWebsiteDataStore> WKWebsiteDataStore::nonPersistentDataStore() { return std::make_shared<WKWebsiteDataStore>(false); }

OBJC_CLASS(WKWebsiteDataStore, "WKWebsiteDataStore",
    .instanceMethods = {objc::unavailableInit(), {"isPersistent", &WKWebsiteDataStore::isPersistent}},
    .classMethods =
        {
            {"defaultDataStore", [] { return WKWebsiteDataStore::defaultDataStore(); }},
            {"nonPersistentDataStore", &WKWebsiteDataStore::nonPersistentDataStore},
        });

WebKitWebContext* WKWebsiteDataStore::engineContext() {
  WebEngine::requireMainThread("using a website data store");
  if (persistent_) return nullptr;
  if (!context_) context_ = webkit_web_context_new_ephemeral();
  return context_;
}

}  // namespace ns
