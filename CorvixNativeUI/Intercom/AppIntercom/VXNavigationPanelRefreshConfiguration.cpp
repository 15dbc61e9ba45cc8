/*
 * Registers the refresh configuration class with the Objective-C runtime and defines its
 * factories, presets and runtime initializer. The two factories and the four presets go through
 * make and differ in the filter and flags they pass. The factories return a new object per call,
 * while each preset keeps one object in a function-local static and hands out a reference to it.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXNavigationPanelRefreshConfiguration.h"

#include "Platform/ObjC/Registration.h"

using Configuration = VXNavigationPanelRefreshConfiguration;

// The runtime finds methods by these selector strings, so a C++ method can be renamed freely,
// while a changed selector breaks whoever sends it. The unavailableInit entry makes a plain init
// fatal.
VX_CLASS(VXNavigationPanelRefreshConfiguration,
    .instanceMethods =
        {
            {"filter", &Configuration::filter},
            {"userInitiated", &Configuration::userInitiated},
            {"keepFilter", &Configuration::keepFilter},
            {"keepSelection", &Configuration::keepSelection},
            {"reloadDocumentContent", &Configuration::reloadDocumentContent},
            {"initWithFilter:userInitiated:keepFilter:keepSelection:reloadDocumentContent:",
             &Configuration::initWithFilter},
            objc::unavailableInit(),
        },
    .classMethods =
        {
            {"configurationWithFilter:", &Configuration::configurationWithFilter},
            {"configurationWithUserInitiatedFilter:", &Configuration::configurationWithUserInitiatedFilter},
            {"defaultConfiguration", &Configuration::defaultConfiguration},
            {"configurationForKeepingFilterAndSelection", &Configuration::configurationForKeepingFilterAndSelection},
            {"userInitiatedConfiguration", &Configuration::userInitiatedConfiguration},
            {"userInitiatedForcedRefreshConfiguration", &Configuration::userInitiatedForcedRefreshConfiguration},
        });

objc::Ref<Configuration> Configuration::configurationWithFilter(std::string filter) {
  return make(std::move(filter), false, false, false, false);
}

objc::Ref<Configuration> Configuration::configurationWithUserInitiatedFilter(std::string filter) {
  return make(std::move(filter), true, false, false, false);
}

const objc::Ref<Configuration>& Configuration::defaultConfiguration() {
  // Built on the first call and then shared; C++ runs this initialization once even when threads
  // race. The flags are passed in the order userInitiated, keepFilter, keepSelection,
  // reloadDocumentContent.
  static const objc::Ref<Configuration> instance = make("", false, false, false, false);
  return instance;
}

const objc::Ref<Configuration>& Configuration::configurationForKeepingFilterAndSelection() {
  static const objc::Ref<Configuration> instance = make("", false, true, true, false);
  return instance;
}

const objc::Ref<Configuration>& Configuration::userInitiatedConfiguration() {
  static const objc::Ref<Configuration> instance = make("", true, false, false, false);
  return instance;
}

const objc::Ref<Configuration>& Configuration::userInitiatedForcedRefreshConfiguration() {
  static const objc::Ref<Configuration> instance = make("", true, false, false, true);
  return instance;
}

void Configuration::initWithFilter(std::string filter, bool userInitiated, bool keepFilter, bool keepSelection,
                                   bool reloadDocumentContent) {
  // Overwrites all five fields, so calling this on a shared preset would change it for every
  // holder.
  filter_ = std::move(filter);
  userInitiated_ = userInitiated;
  keepFilter_ = keepFilter;
  keepSelection_ = keepSelection;
  reloadDocumentContent_ = reloadDocumentContent;
}
