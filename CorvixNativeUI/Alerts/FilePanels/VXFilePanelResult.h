/*
 * Carries a panel's answer as two independent values that callers can read and replace.
 */
#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// What a file panel answered: whether it was cancelled, and the chosen paths.
class VXFilePanelResult final : public objc::Object {
 public:
  VXFilePanelResult() = default;
  static objc::Ref<VXFilePanelResult> make(bool wasCanceled, std::vector<std::string> selectedPaths);
  OBJC_OBJECT

  bool wasCanceled() const { return wasCanceled_; }
  void setWasCanceled(bool canceled) { wasCanceled_ = canceled; }
  const std::vector<std::string>& selectedPaths() const { return selectedPaths_; }
  void setSelectedPaths(std::vector<std::string> paths) { selectedPaths_ = std::move(paths); }

 private:
  // A result nobody has filled in counts as a cancellation with no paths, not as a successful
  // empty choice.
  bool wasCanceled_ = true;
  std::vector<std::string> selectedPaths_;
};
