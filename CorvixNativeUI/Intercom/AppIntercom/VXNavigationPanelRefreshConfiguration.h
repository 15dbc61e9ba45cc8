/*
 * Holds a filter string and four flags that describe one refresh, readable through const getters.
 * Native code gets an instance from make, a factory or a preset, with the fields set in the
 * constructor; the runtime path allocates first and fills the fields through initWithFilter. Both
 * paths take the fields in the same order: filter, userInitiated, keepFilter, keepSelection,
 * reloadDocumentContent.
 */
#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// What a refresh of the navigation panel should keep and reload; carried to the subscribers of the
// refresh event, which act on it. Immutable once made.
class VXNavigationPanelRefreshConfiguration final : public objc::Object {
 public:
  // Leaves an empty filter and four false flags, the same values as defaultConfiguration, until
  // initWithFilter replaces them.
  VXNavigationPanelRefreshConfiguration() = default;
  VXNavigationPanelRefreshConfiguration(std::string filter, bool userInitiated, bool keepFilter, bool keepSelection,
                                        bool reloadDocumentContent)
      : filter_(std::move(filter)),
        userInitiated_(userInitiated),
        keepFilter_(keepFilter),
        keepSelection_(keepSelection),
        reloadDocumentContent_(reloadDocumentContent) {}
  // The four adjacent bools are interchangeable to the compiler, so a swapped pair still compiles;
  // check the order at each call.
  static objc::Ref<VXNavigationPanelRefreshConfiguration> make(std::string filter, bool userInitiated,
                                                               bool keepFilter, bool keepSelection,
                                                               bool reloadDocumentContent) {
    return std::make_shared<VXNavigationPanelRefreshConfiguration>(std::move(filter), userInitiated, keepFilter,
                                                                   keepSelection, reloadDocumentContent);
  }
  // Returns a new object per call, with all four flags false.
  static objc::Ref<VXNavigationPanelRefreshConfiguration> configurationWithFilter(std::string filter);
  static objc::Ref<VXNavigationPanelRefreshConfiguration> configurationWithUserInitiatedFilter(std::string filter);

  // Shared presets, each made once.
  static const objc::Ref<VXNavigationPanelRefreshConfiguration>& defaultConfiguration();
  static const objc::Ref<VXNavigationPanelRefreshConfiguration>& configurationForKeepingFilterAndSelection();
  static const objc::Ref<VXNavigationPanelRefreshConfiguration>& userInitiatedConfiguration();
  // Differs from userInitiatedConfiguration in reloadDocumentContent alone, which is true here.
  static const objc::Ref<VXNavigationPanelRefreshConfiguration>& userInitiatedForcedRefreshConfiguration();

  OBJC_OBJECT

  const std::string& filter() const { return filter_; }
  bool userInitiated() const { return userInitiated_; }
  bool keepFilter() const { return keepFilter_; }
  bool keepSelection() const { return keepSelection_; }
  bool reloadDocumentContent() const { return reloadDocumentContent_; }

  // The runtime's initializer on an allocated instance.
  void initWithFilter(std::string filter, bool userInitiated, bool keepFilter, bool keepSelection,
                      bool reloadDocumentContent);

 private:
  std::string filter_;
  // The default constructor relies on these initializers for the flags to start false.
  bool userInitiated_ = false;
  bool keepFilter_ = false;
  bool keepSelection_ = false;
  bool reloadDocumentContent_ = false;
};
