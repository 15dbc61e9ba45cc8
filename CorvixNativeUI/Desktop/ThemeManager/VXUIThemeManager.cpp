/*
 * Applies and stores the chosen theme, and turns changes of the application's appearance into
 * analytics events and listener calls. Setting a theme does not call the listeners itself: the
 * application's appearance changes, key-value observing calls back, and the callback decides what
 * to report. Usage is tracked inside the callback, while listeners are told later from the main
 * queue. The shown theme is read from the application and the stored one from the user defaults,
 * so the two can differ.
 */
#include "CorvixNativeUI/Desktop/ThemeManager/VXUIThemeManager.h"

#include "CorvixNativeUI/Alerts/Theme/VXUITheme.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Data/UserDefaults/VXCorvixUserDefaults.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"
#include "Platform/AppKit/AppearancePortalMonitor.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXUIThemeManager,
         .instanceMethods =
             {
                 {"init", [](VXUIThemeManager& self) { self.init(); }},
                 {"effectiveUITheme", &VXUIThemeManager::effectiveUITheme},
                 {"setEffectiveUITheme:", &VXUIThemeManager::setEffectiveUITheme},
                 {"userDefaultsUITheme", &VXUIThemeManager::userDefaultsUITheme},
                 {"setUserDefaultsUITheme:", &VXUIThemeManager::setUserDefaultsUITheme},
                 {"addListener:", &VXUIThemeManager::addListener},
                 {"removeListener:", &VXUIThemeManager::removeListener},
                 {"observeValueForKeyPath:ofObject:change:context:", &VXUIThemeManager::observeValue},
             },
         .classMethods = {{"shared", &VXUIThemeManager::shared}});

namespace {

// Used both to subscribe and to filter the callback, so the two cannot drift apart.
constexpr const char* effectiveAppearanceKey = "effectiveAppearance";

}  // namespace

objc::Ref<VXUIThemeManager> VXUIThemeManager::make() {
  auto manager = std::make_shared<VXUIThemeManager>();
  manager->init();
  return manager;
}

const objc::Ref<VXUIThemeManager>& VXUIThemeManager::shared() {
  static const objc::Ref<VXUIThemeManager> instance = make();
  return instance;
}

void VXUIThemeManager::init() {
  // The automatic setting follows the desktop's preference from now on.
  ns::AppearancePortalMonitor::shared().start();
  // Held weakly by the application, so a released manager stops observing by itself.
  const objc::Id observer = self();
  // The application is touched on the main thread; the call waits, so capturing the local observer
  // by reference is sound.
  vx_syncOnMain([&] {
    // Asks for the old value alone, which is why the callback reads the current appearance from
    // the application.
    ns::Application::shared()->addObserver(observer, effectiveAppearanceKey, ns::KeyValueObservers::optionOld, {});
  });
}

std::int32_t VXUIThemeManager::effectiveUITheme() const { return vx_effectiveUITheme(*ns::Application::shared()); }

void VXUIThemeManager::setEffectiveUITheme(std::int32_t theme) {
  // Applying comes first because it stops the program on a number that is no theme, so this method
  // never stores such a number.
  vx_setUITheme(*ns::Application::shared(), theme);
  setUserDefaultsUITheme(theme);
}

std::int32_t VXUIThemeManager::userDefaultsUITheme() const { return rawValue(VXCorvixUserDefaults::shared()->UITheme()); }

void VXUIThemeManager::setUserDefaultsUITheme(std::int32_t theme) {
  VXCorvixUserDefaults::shared()->setUIThemeRawValue(theme);
}

void VXUIThemeManager::observeValue(const std::optional<std::string>& keyPath, const objc::Value& object,
                                    const std::optional<objc::Dictionary>& change, const objc::Value&) {
  if (keyPath != effectiveAppearanceKey) return;
  const objc::Id* sender = object.object();
  if (!sender || *sender != ns::Application::shared()) return;
  // Sits before the checks of the change, so a callback without a usable old value still counts as
  // usage.
  reportFeatureUsage();
  if (!change) return;
  const auto old = change->find(ns::KeyValueObservers::changeOldKey);
  if (old == change->end()) return;
  const objc::Id* oldObject = old->second.object();
  // The old value may be absent or an object of another kind, such as Null; the cast then gives
  // null and listeners are left alone.
  const auto oldAppearance = oldObject ? std::dynamic_pointer_cast<ns::Appearance>(*oldObject) : nullptr;
  if (!oldAppearance) return;
  objc::Ref<ns::Appearance> current;
  vx_syncOnMain([&] { current = ns::Application::shared()->effectiveAppearance(); });
  // Compares by name: old dark and current dark ends here, old light and current dark goes on.
  if (current && oldAppearance->name() == current->name()) return;
  scheduleListenerNotification();
}

void VXUIThemeManager::reportFeatureUsage() const {
  const auto theme = makeVXUITheme(effectiveUITheme()).value_or(VXUITheme::automatic);
  VXAppAnalyticsManager::shared()->track(featureEvent,
                                         std::map<std::string, std::string>{{colorSchemeProperty, std::string(stringValue(theme))}});
}

void VXUIThemeManager::scheduleListenerNotification() {
  // A weak reference, so a queued notification does not keep a released manager alive.
  const objc::Weak<VXUIThemeManager> weak = std::static_pointer_cast<VXUIThemeManager>(self());
  dispatch::Queue::main().async([weak] {
    const auto manager = weak.lock();
    if (!manager) return;
    // Read at delivery, not when queued: if dark and then light are set before the queue runs,
    // both notifications carry 2.
    const std::int32_t theme = manager->effectiveUITheme();
    for (const auto& listener : manager->listenerManager_.listeners()) listener->uiThemeManager(manager, theme);
  });
}
