#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Protocol.h"

class VXCorvaneSortSettingsViewController;

// The managed program's side of the sort settings view, kept for its host; the view itself takes
// the custom field names from its resources and never asks.
#define VX_CORVANE_SORT_SETTINGS_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                  \
  X(C, std::string, customFieldNameForCustomFieldNumber, "sortSettingsViewController:customFieldNameForCustomFieldNumber:", , \
    const objc::Ref<VXCorvaneSortSettingsViewController>&, std::int32_t)

class VXCorvaneSortSettingsViewControllerDelegate {
 public:
  virtual ~VXCorvaneSortSettingsViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CORVANE_SORT_SETTINGS_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCorvaneSortSettingsViewControllerDelegate, VX_CORVANE_SORT_SETTINGS_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
