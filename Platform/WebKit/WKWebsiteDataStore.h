#pragma once

#include "Platform/ObjC/Object.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace ns {

// Where web views keep cookies, caches and storage: the default, persistent store shared by the
// process, or a store of its own that keeps nothing once its last view is gone.
class WKWebsiteDataStore final : public objc::Object {
 public:
  explicit WKWebsiteDataStore(bool persistent) : persistent_(persistent) {}
  ~WKWebsiteDataStore() override;
  static const objc::Ref<WKWebsiteDataStore>& defaultDataStore();
  static objc::Ref<WKWebsiteDataStore> nonPersistentDataStore();

  OBJC_OBJECT
  bool isPersistent() const { return persistent_; }
  // The engine's context of a non-persistent store (its own network session), made on first use
  // on the main thread; none for the default store, whose views use the engine's default context.
  WebKitWebContext* engineContext();

 private:
  const bool persistent_;
  WebKitWebContext* context_ = nullptr;
};

}  // namespace ns
