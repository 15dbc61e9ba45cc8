/*
 * Drives a platform save panel from a configuration and converts its answer into a result object.
 * A subclass hands both objects to setUp, which stores them and applies the settings at once;
 * later the panel runs either modally or as a sheet. Both routes turn the response into a result
 * through resultFrom, but the sheet route delivers it through the main queue.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanel.h"

#include <string>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/SavePanelAdditions.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXFilePanel,
         .instanceMethods = {
             objc::unavailableInit(),
             {"runModal", &VXFilePanel::runModal},
             {"beginSheetModalForWindow:completion:", &VXFilePanel::beginSheetModalForWindow},
         });

// The name given becomes the start of the message, as in "the window must not be nil".
void VXFilePanel::require(bool present, const char* what) {
  if (!present) throw ns::Exception("NSInvalidArgumentException", std::string(what) + " must not be nil");
}

// Both references must be non-null, since configurePanel dereferences them. Because configurePanel
// is virtual, this has to run after construction: called from a base constructor it would not
// reach a subclass's override.
void VXFilePanel::setUp(objc::Ref<ns::SavePanel> panel, objc::Ref<VXFilePanelConfiguration> configuration) {
  panel_ = std::move(panel);
  configuration_ = std::move(configuration);
  configurePanel();
}

// Empty texts, an empty type list and a missing accessory view are skipped, which leaves the
// panel's own values in place. The flags have no unset state and are written every time.
void VXFilePanel::configurePanel() {
  const auto& c = *configuration_;
  auto& p = *panel_;
  if (!c.allowedFileTypes().empty()) p.setAllowedFileTypes(fileExtensions(c.allowedFileTypes()));
  if (c.accessoryView()) p.setAccessoryView(c.accessoryView());
  p.setAllowsOtherFileTypes(c.allowOtherFileTypes());
  if (!c.title().empty()) p.setTitle(c.title());
  if (!c.prompt().empty()) p.setPrompt(c.prompt());
  if (!c.message().empty()) p.setMessage(c.message());
  p.setExtensionHidden(c.hideFileExtension());
  p.setShowsHiddenFiles(c.showHiddenFiles());
  // Handed over as given: a folder that does not exist lists nothing.
  if (!c.defaultDirectoryPath().empty()) p.setDirectoryURL(ns::URL::fileURLWithPath(c.defaultDirectoryPath()));
  p.setCanCreateDirectories(c.canCreateDirectories());
}

objc::Ref<VXFilePanelResult> VXFilePanel::resultFrom(std::int64_t response, const ns::SavePanel& panel) {
  if (response == ns::ModalResponse::ok) return VXFilePanelResult::make(false, selectedFilePaths(panel));
  return VXFilePanelResult::make(true, {});
}

objc::Ref<VXFilePanelResult> VXFilePanel::runModal() { return resultFrom(panel_->runModal(), *panel_); }

void VXFilePanel::beginSheetModalForWindow(const objc::Ref<ns::Window>& window, Completion completion) {
  // Both arguments are checked before the window is touched, so a refused call does not order it
  // front.
  require(window != nullptr, "the window");
  require(completion != nullptr, "the completion");
  if (!window->isVisible()) window->makeKeyAndOrderFront();
  // Captures the platform panel and not this object, so the answer can still be read if the
  // wrapper is released while the sheet is up.
  panel_->beginSheetModalForWindow(window, [panel = panel_, completion = std::move(completion)](std::int64_t response) {
    // The paths are read now, while the answer is fresh; only the finished result travels to the
    // later pass.
    auto result = resultFrom(response, *panel);
    dispatch::Queue::main().async([completion, result = std::move(result)] { completion(result); });
  });
}
