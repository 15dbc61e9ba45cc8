#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// The switches of the signing tool.
class VXCodeSigningOptions final : public objc::Object {
 public:
  VXCodeSigningOptions() = default;
  static objc::Ref<VXCodeSigningOptions> make() { return std::make_shared<VXCodeSigningOptions>(); }
  // Made once on first use and shared: a change to it is seen by every later user.
  static const objc::Ref<VXCodeSigningOptions>& defaultOptions();
  OBJC_OBJECT

  bool deep() const { return deep_; }
  void setDeep(bool deep) { deep_ = deep; }
  bool force() const { return force_; }
  void setForce(bool force) { force_ = force; }
  bool strict() const { return strict_; }
  void setStrict(bool strict) { strict_ = strict; }
  bool preserveEntitlements() const { return preserveEntitlements_; }
  void setPreserveEntitlements(bool preserve) { preserveEntitlements_ = preserve; }

  // The tool's arguments that these switches stand for, in the tool's order.
  std::vector<std::string> arguments() const;

 private:
  bool deep_ = false;
  bool force_ = true;
  bool strict_ = true;
  bool preserveEntitlements_ = true;
};
