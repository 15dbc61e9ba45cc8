/*
 * Builds the answer of a file panel and registers its accessors with the Objective-C runtime.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelResult.h"

#include "Platform/ObjC/Registration.h"

using R = VXFilePanelResult;

VX_CLASS(VXFilePanelResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"wasCanceled", &R::wasCanceled},
             {"setWasCanceled:", &R::setWasCanceled},
             {"selectedPaths", &R::selectedPaths},
             {"setSelectedPaths:", &R::setSelectedPaths},
         });

// Stores the two values independently and does not check that they agree; VXFilePanel::resultFrom
// passes an empty list with a cancellation.
objc::Ref<VXFilePanelResult> VXFilePanelResult::make(bool wasCanceled, std::vector<std::string> selectedPaths) {
  auto result = std::make_shared<VXFilePanelResult>();
  result->wasCanceled_ = wasCanceled;
  result->selectedPaths_ = std::move(selectedPaths);
  return result;
}
