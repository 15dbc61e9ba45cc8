/*
 * Finds the localizer for a bundle and localizes keys through it. A request is first checked for a
 * bundle, then compared with the main bundle, then looked up in the cache, and only after a miss
 * is a localizer made and stored. The cache map is touched only under its mutex, while the main
 * localizer is set once in the constructor and read without a lock.
 */
#include "CorvixNativeUI/Core/Localization/VXLocalizationManager.h"

#include <mutex>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXLocalizationManager,
         .instanceMethods = {
              {"localizerForBundle:", &VXLocalizationManager::localizer},
              {"localize:forBundle:", &VXLocalizationManager::localize},
          },
         .classMethods = {{"shared", &VXLocalizationManager::shared}});

VXLocalizationManager::VXLocalizationManager() : mainBundleLocalizer_(VXBundleLocalizer::main()) {}

const objc::Ref<VXLocalizationManager>& VXLocalizationManager::shared() {
  static const objc::Ref<VXLocalizationManager> manager = make();
  return manager;
}

// Returns a copy taken under the lock, so the caller can walk through it while other threads
// store.
VXLocalizationManager::Cache VXLocalizationManager::cachedLocalizers() const {
  const std::shared_lock lock(cachingQueue_);
  return cachedLocalizers_;
}

objc::Ref<VXLocalizer> VXLocalizationManager::cachedLocalizer(const objc::Ref<ns::Bundle>& bundle) const {
  const std::shared_lock lock(cachingQueue_);
  const auto it = cachedLocalizers_.find(bundle);
  return it == cachedLocalizers_.end() ? nullptr : it->second;
}

void VXLocalizationManager::cache(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<ns::Bundle>& bundle) {
  const std::unique_lock lock(cachingQueue_);
  cachedLocalizers_.insert_or_assign(bundle, localizer);
}

objc::Ref<VXLocalizer> VXLocalizationManager::localizer(const objc::Ref<ns::Bundle>& bundle) {
  if (!bundle) ns::fatal("VXLocalizationManager: localizerForBundle: needs a bundle");
  if (bundle == ns::Bundle::main()) return mainBundleLocalizer_;
  if (auto cached = cachedLocalizer(bundle)) return cached;
  // The look-up has released its shared lock by now. It must not be held across cache(), which
  // locks the same mutex exclusively and would wait for its own thread.
  objc::Ref<VXLocalizer> created = VXBundleLocalizer::make(bundle);
  cache(created, bundle);
  return created;
}

std::string VXLocalizationManager::localize(const std::string& key, const objc::Ref<ns::Bundle>& bundle) {
  return localizer(bundle)->localize(key);
}
