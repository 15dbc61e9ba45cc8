#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Intercom/AppIntercom/VXNavigationPanelRefreshConfiguration.h"
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"
#include "Platform/AppKit/TabViewItem.h"
#include "Platform/Base/UUID.h"

// Every member of the intercom, in declaration order. The name is what a call logs and the stem of
// its handler slot or subscription selectors; the selector is what the managed program sends.
//   SLOT(name, Name, selector, Result, (parameters), (arguments))   one handler, answers its default without it
//   EVENT(name, Name, selector, (parameters), (arguments))          any number of subscribers
// Selection kinds and connection statuses cross as the plain integers the caller passed.
// The members come in groups by the feature they drive; each group's definitions and selectors
// compile in a file of their own (VXAppIntercom<Group>.cpp), so the groups build in parallel.

// Members of the navigation panel and the dashboard.
#define VX_APP_INTERCOM_NAVIGATION_MEMBERS(SLOT, EVENT)                                                               \
  SLOT(navigationPanelDidBecomeFirstResponder, NavigationPanelDidBecomeFirstResponder,                                \
       "navigationPanelDidBecomeFirstResponder", void, (), ())                                                        \
  EVENT(refreshNavigationPanel, RefreshNavigationPanel, "refreshNavigationPanelWithConfiguration:",                   \
        (const objc::Ref<VXNavigationPanelRefreshConfiguration>& configuration), (configuration))                     \
  EVENT(reloadNavigationPanel, ReloadNavigationPanel, "reloadNavigationPanel", (), ())                                \
  EVENT(reloadNavigationPanelItem, ReloadNavigationPanelItem, "reloadNavigationPanelItemWithObjectID:",               \
        (ns::UUID objectID), (objectID))                                                                              \
  SLOT(removeNavigationPanelItem, RemoveNavigationPanelItem, "removeNavigationPanelItemWithObjectID:", void,          \
       (ns::UUID objectID), (objectID))                                                                               \
  SLOT(selectAndScrollToNavigationPanelItem, SelectAndScrollToNavigationPanelItem,                                    \
       "selectAndScrollToNavigationPanelItemWithObjectID:", void, (ns::UUID objectID), (objectID))                    \
  SLOT(selectAndScrollToFirstNavigationPanelItemInDocument, SelectAndScrollToFirstNavigationPanelItemInDocument,      \
       "selectAndScrollToFirstNavigationPanelItemInDocumentWithID:", void, (ns::UUID documentID), (documentID))       \
  SLOT(scrollToNavigationPanelItem, ScrollToNavigationPanelItem, "scrollToNavigationPanelItemWithObjectID:", void,    \
       (ns::UUID objectID), (objectID))                                                                               \
  SLOT(selectNavigationPanelItem, SelectNavigationPanelItem,                                                          \
       "selectNavigationPanelItemWithObjectID:skipExecutionOfDefaultNavigationPanelSelectionAction:", void,           \
       (ns::UUID objectID, bool skipExecutionOfDefaultNavigationPanelSelectionAction),                                \
       (objectID, skipExecutionOfDefaultNavigationPanelSelectionAction))                                              \
  SLOT(selectedNavigationPanelItem, SelectedNavigationPanelItem, "selectedNavigationPanelItem",                       \
       std::optional<ns::UUID>, (), ())                                                                               \
  SLOT(clickedNavigationPanelItem, ClickedNavigationPanelItem, "clickedNavigationPanelItem", std::optional<ns::UUID>, \
       (), ())                                                                                                        \
  SLOT(editNavigationPanelItem, EditNavigationPanelItem, "editNavigationPanelItemWithObjectID:", void,                \
       (ns::UUID objectID), (objectID))                                                                               \
  SLOT(resetNavigationPanelColors, ResetNavigationPanelColors, "resetNavigationPanelColors", void, (), ())            \
  SLOT(resetNavigationPanelFontSize, ResetNavigationPanelFontSize, "resetNavigationPanelFontSize", void, (), ())      \
  SLOT(abortEditingNavigationPanelItem, AbortEditingNavigationPanelItem, "abortEditingNavigationPanelItem", void, (), \
       ())                                                                                                            \
  SLOT(toggleFilterFavorites, ToggleFilterFavorites, "toggleFilterFavorites", void, (), ())                           \
  SLOT(toggleFilterConnected, ToggleFilterConnected, "toggleFilterConnected", void, (), ())                           \
  SLOT(resetFilters, ResetFilters, "resetFilters", void, (), ())                                                      \
  SLOT(isNavigationPanelHidden, IsNavigationPanelHidden, "isNavigationPanelHidden", bool, (), ())                     \
  SLOT(toggleNavigationPanel, ToggleNavigationPanel, "toggleNavigationPanelWithAutoHide:trackFeatureUsage:", void,    \
       (bool autoHide, bool trackFeatureUsage), (autoHide, trackFeatureUsage))                                        \
  EVENT(didSelectNavigationPanelItem, DidSelectNavigationPanelItem, "didSelectNavigationPanelItemWithObjectID:",      \
        (ns::UUID objectID), (objectID))                                                                              \
  SLOT(clickedDashboardItems, ClickedDashboardItems, "clickedDashboardItems", std::vector<ns::UUID>, (), ())          \
  SLOT(selectedDashboardItems, SelectedDashboardItems, "selectedDashboardItems", std::vector<ns::UUID>, (), ())       \
  SLOT(refreshDashboardDataForItem, RefreshDashboardDataForItem, "refreshDashboardDataForItemWithObjectID:", void,    \
       (ns::UUID objectID), (objectID))                                                                               \
  SLOT(refreshDashboardData, RefreshDashboardData, "refreshDashboardData", void, (), ())                              \
  SLOT(folderDashboardDidBecomeFirstResponder, FolderDashboardDidBecomeFirstResponder,                                \
       "folderDashboardDidBecomeFirstResponder", void, (), ())                                                        \
  SLOT(isDashboardFirstResponder, IsDashboardFirstResponder, "isDashboardFirstResponder", bool, (), ())               \
  SLOT(toggleActiveSuperView, ToggleActiveSuperView, "toggleActiveSuperView", void, (), ())                           \
  EVENT(activeSuperViewDidChange, ActiveSuperViewDidChange, "activeSuperViewDidChange:",                              \
        (std::int64_t objectSelectionKind), (objectSelectionKind))                                                    \
  SLOT(initializeOverviewNow, InitializeOverviewNow, "initializeOverviewNow", void, (), ())

// Members of the session tabs.
#define VX_APP_INTERCOM_TABS_MEMBERS(SLOT, EVENT)                                                                      \
  SLOT(selectTabViewItem, SelectTabViewItem, "selectTabViewItem:", void,                                               \
       (const objc::Ref<ns::TabViewItem>& tabViewItem), (tabViewItem))                                                 \
  SLOT(closeTabViewItem, CloseTabViewItem, "closeTabViewItem:", void,                                                  \
       (const objc::Ref<ns::TabViewItem>& tabViewItem), (tabViewItem))                                                 \
  SLOT(closeSelectedTabViewItem, CloseSelectedTabViewItem, "closeSelectedTabViewItem", void, (), ())                   \
  SLOT(tabViewItemDidClose, TabViewItemDidClose, "tabViewItemDidClose:", void,                                         \
       (const objc::Ref<ns::TabViewItem>& tabViewItem), (tabViewItem))                                                 \
  SLOT(mainTabsViewWindowDidChange, MainTabsViewWindowDidChange, "mainTabsViewWindowDidChange", void, (), ())          \
  SLOT(selectedTabViewItem, SelectedTabViewItem, "selectedTabViewItem", objc::Ref<ns::TabViewItem>, (), ())            \
  SLOT(selectNextTabViewItem, SelectNextTabViewItem, "selectNextTabViewItem", void, (), ())                            \
  SLOT(selectPreviousTabViewItem, SelectPreviousTabViewItem, "selectPreviousTabViewItem", void, (), ())                \
  SLOT(selectTabAtIndex, SelectTabAtIndex, "selectTabAtIndex:", void, (std::int64_t index), (index))                   \
  SLOT(selectLastTab, SelectLastTab, "selectLastTab", void, (), ())                                                    \
  SLOT(addTabViewItem, AddTabViewItem, "addTabViewItem:", void, (const objc::Ref<ns::TabViewItem>& tabViewItem),       \
       (tabViewItem))                                                                                                  \
  SLOT(addTabViewItemNextTo, AddTabViewItemNextTo, "addTabViewItem:nextTo:", void,                                     \
       (const objc::Ref<ns::TabViewItem>& tabViewItem, const objc::Ref<ns::TabViewItem>& nextTo),                      \
       (tabViewItem, nextTo))                                                                                          \
  SLOT(tabViewItems, TabViewItems, "tabViewItems", std::vector<objc::Ref<ns::TabViewItem>>, (), ())                    \
  EVENT(didSelectTabViewItem, DidSelectTabViewItem, "didSelectTabViewItem:",                                           \
        (const objc::Ref<ns::TabViewItem>& tabViewItem), (tabViewItem))                                                \
  EVENT(tabBarItemDisplaySettingsDidChange, TabBarItemDisplaySettingsDidChange, "tabBarItemDisplaySettingsDidChange:", \
        (const objc::Ref<ns::TabViewItem>& tabViewItem), (tabViewItem))

// Members of the main window: connections, toolbar, fields, options, and the objects it shows.
#define VX_APP_INTERCOM_WINDOW_MEMBERS(SLOT, EVENT)                                                                   \
  SLOT(lastSelectedConnectionID, LastSelectedConnectionID, "lastSelectedConnectionID", std::optional<ns::UUID>, (),   \
       ())                                                                                                            \
  EVENT(connectionStatusDidChange, ConnectionStatusDidChange, "connectionWithID:statusDidChange:",                    \
        (ns::UUID connectionID, std::uint64_t status), (connectionID, status))                                        \
  SLOT(isMainToolbarVisible, IsMainToolbarVisible, "isMainToolbarVisible", bool, (), ())                              \
  SLOT(searchFieldText, SearchFieldText, "searchFieldText", std::string, (), ())                                      \
  SLOT(setSearchFieldText, SetSearchFieldText, "setSearchFieldText:", void, (const std::string& text), (text))        \
  SLOT(adHocHostnameFieldText, AdHocHostnameFieldText, "adHocHostnameFieldText", std::string, (), ())                 \
  SLOT(setAdHocHostnameFieldText, SetAdHocHostnameFieldText, "setAdHocHostnameFieldText:", void,                      \
       (const std::string& text), (text))                                                                             \
  SLOT(activateAdHocField, ActivateAdHocField, "activateAdHocField", void, (), ())                                    \
  SLOT(showAdHocMenu, ShowAdHocMenu, "showAdHocMenu", void, (), ())                                                   \
  SLOT(customizeToolbar, CustomizeToolbar, "customizeToolbar", void, (), ())                                          \
  SLOT(customizeTouchBar, CustomizeTouchBar, "customizeTouchBar", void, (), ())                                       \
  SLOT(refreshOverview, RefreshOverview, "refreshOverview", void, (), ())                                             \
  SLOT(resetAutohidingNavigationPanel, ResetAutohidingNavigationPanel, "resetAutohidingNavigationPanel", void, (),    \
       ())                                                                                                            \
  SLOT(checkForUpdates, CheckForUpdates, "checkForUpdatesWithInBackground:", void, (bool inBackground),               \
       (inBackground))                                                                                                \
  SLOT(loggingOptionsDidChange, LoggingOptionsDidChange, "loggingOptionsDidChange", void, (), ())                     \
  SLOT(adHocMRUDidChange, AdHocMRUDidChange, "adHocMRUDidChange", void, (), ())                                       \
  EVENT(saveOptions, SaveOptions, "saveOptions", (), ())                                                              \
  EVENT(windowTitleOptionsDidChange, WindowTitleOptionsDidChange, "windowTitleOptionsDidChange", (), ())              \
  EVENT(tabColorizationOptionsDidChange, TabColorizationOptionsDidChange, "tabColorizationOptionsDidChange", (), ())  \
  EVENT(activateSearchField, ActivateSearchField, "activateSearchFieldWithOnlyTargetNavigationPanelSearchField:",     \
        (bool onlyTargetNavigationPanelSearchField), (onlyTargetNavigationPanelSearchField))                          \
  SLOT(renameObject, RenameObject, "renameObjectWithID:to:", void, (ns::UUID objectID, const std::string& newName),   \
       (objectID, newName))                                                                                           \
  SLOT(isLockdownHidePasswordsEnforcedForObject, IsLockdownHidePasswordsEnforcedForObject,                            \
       "isLockdownHidePasswordsEnforcedForObjectWithID:", bool, (ns::UUID objectID), (objectID))                      \
  SLOT(isLockdownHidePasswordsEnforcedForWebConnection, IsLockdownHidePasswordsEnforcedForWebConnection,              \
       "isLockdownHidePasswordsEnforcedForWebConnectionWithID:", bool, (ns::UUID connectionID), (connectionID))       \
  SLOT(isLockdownAllowPasswordsEnforcedForWebConnection, IsLockdownAllowPasswordsEnforcedForWebConnection,            \
       "isLockdownAllowPasswordsEnforcedForWebConnectionWithID:", bool, (ns::UUID connectionID), (connectionID))      \
  SLOT(isLockdownReadOnlyEnforcedForObject, IsLockdownReadOnlyEnforcedForObject,                                      \
       "isLockdownReadOnlyEnforcedForObjectWithID:", bool, (ns::UUID objectID), (objectID))                           \
  SLOT(passwordGeneratorSettings, PasswordGeneratorSettings, "passwordGeneratorSettings",                             \
       objc::Ref<VXPasswordGeneratorSettings>, (), ())                                                                \
  SLOT(passwordGeneratorSettingsDidChange, PasswordGeneratorSettingsDidChange, "passwordGeneratorSettingsDidChange:", \
       void, (const objc::Ref<VXPasswordGeneratorSettings>& settings), (settings))                                    \
  SLOT(didDismissPropertiesDialog, DidDismissPropertiesDialog, "didDismissPropertiesDialogWithObjectIDs:didModify:",  \
       void, (const std::vector<ns::UUID>& objectIDs, bool didModify), (objectIDs, didModify))

// Every member, in declaration order.
#define VX_APP_INTERCOM_MEMBERS(SLOT, EVENT)      \
  VX_APP_INTERCOM_NAVIGATION_MEMBERS(SLOT, EVENT) \
  VX_APP_INTERCOM_TABS_MEMBERS(SLOT, EVENT)       \
  VX_APP_INTERCOM_WINDOW_MEMBERS(SLOT, EVENT)
