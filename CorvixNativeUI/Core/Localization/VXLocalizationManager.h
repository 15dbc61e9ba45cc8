#pragma once

#include <map>
#include <shared_mutex>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Object.h"

// Hands out one localizer per bundle from a cache that any thread may use; the main bundle always
// gets the shared main localizer. Entries are never removed.
class VXLocalizationManager : public objc::Object {
 public:
  using Cache = std::map<objc::Ref<ns::Bundle>, objc::Ref<VXLocalizer>>;  // keyed by bundle identity

  VXLocalizationManager();
  static objc::Ref<VXLocalizationManager> make() { return std::make_shared<VXLocalizationManager>(); }
  static const objc::Ref<VXLocalizationManager>& shared();

  OBJC_OBJECT

  Cache cachedLocalizers() const;
  virtual objc::Ref<VXLocalizer> cachedLocalizer(const objc::Ref<ns::Bundle>& bundle) const;
  virtual void cache(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<ns::Bundle>& bundle);
  // Two threads missing one bundle at once each make and store a localizer; the later store wins
  // and each gets its own, which localize alike.
  virtual objc::Ref<VXLocalizer> localizer(const objc::Ref<ns::Bundle>& bundle);
  virtual std::string localize(const std::string& key, const objc::Ref<ns::Bundle>& bundle);

 private:
  // Readers share it and writers hold it alone: the cache's concurrent queue with barrier writes.
  mutable std::shared_mutex cachingQueue_;
  objc::Ref<VXBundleLocalizer> mainBundleLocalizer_;
  Cache cachedLocalizers_;
};
