/*
 * Exposes a set of role masks to the runtime as class properties. Each named mask is built on its
 * first call and kept in a function-local static, so later callers share one object; the combined
 * mask is computed from two of them on each call.
 */
#include "CorvixNativeUI/Files/FileManager/VXLaunchServicesRoles.h"

#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXLaunchServicesRoles;

}  // namespace

VX_CLASS(VXLaunchServicesRoles,
         .instanceMethods = {
             objc::unavailableInit(),
             {"rawValue", &Self::rawValue},
             {"initWithRawValue:", &Self::initWithRawValue},
         },
         .classMethods = {
             {"none", &Self::none},
             {"viewer", &Self::viewer},
             {"editor", &Self::editor},
             {"shell", &Self::shell},
             {"all", &Self::all},
             {"viewerAndEditor", &Self::viewerAndEditor},
         });

const objc::Ref<VXLaunchServicesRoles>& VXLaunchServicesRoles::none() {
  // The static is initialised once even if threads race. The object is shared, so it must not be
  // re-initialised through initWithRawValue.
  static const auto roles = make(1);
  return roles;
}

const objc::Ref<VXLaunchServicesRoles>& VXLaunchServicesRoles::viewer() {
  static const auto roles = make(2);
  return roles;
}

const objc::Ref<VXLaunchServicesRoles>& VXLaunchServicesRoles::editor() {
  static const auto roles = make(4);
  return roles;
}

const objc::Ref<VXLaunchServicesRoles>& VXLaunchServicesRoles::shell() {
  static const auto roles = make(8);
  return roles;
}

const objc::Ref<VXLaunchServicesRoles>& VXLaunchServicesRoles::all() {
  static const auto roles = make(maximumRawValue);
  return roles;
}

objc::Ref<VXLaunchServicesRoles> VXLaunchServicesRoles::viewerAndEditor() {
  // 2 | 4 gives 6, a mask that contains both viewer and editor.
  return make(viewer()->rawValue() | editor()->rawValue());
}
