/*
 * Shows the system's open dialog, set up from a configuration, either modally or as a sheet, for
 * C++ callers and for callers that come through the Objective-C runtime. Both static entry points
 * build a new panel with make, which hands an ns::OpenPanel and the configuration to the base
 * class's setUp. The typed getters cast what the base class returns back to the open-panel types.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanel.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXOpenPanel,
         .superclass = "VXFilePanel",
         .instanceMethods =
             {
                 {"initWithConfiguration:", &VXOpenPanel::initWithConfiguration},
                 {"configuration", &VXOpenPanel::configuration},
                 {"openPanel", &VXOpenPanel::openPanel},
             },
         .classMethods = {
             {"runModalWithConfiguration:", &VXOpenPanel::runModalWithConfiguration},
             {"beginSheetModalWithConfiguration:forWindow:completion:", &VXOpenPanel::beginSheetModalWithConfiguration},
         });

objc::Ref<VXOpenPanel> VXOpenPanel::make(const objc::Ref<VXOpenPanelConfiguration>& configuration) {
  auto panel = std::make_shared<VXOpenPanel>();
  panel->initWithConfiguration(configuration);
  return panel;
}

void VXOpenPanel::initWithConfiguration(const objc::Ref<VXOpenPanelConfiguration>& configuration) {
  // configurePanel dereferences the configuration without a test of its own, so a null one has to
  // be stopped here.
  require(configuration != nullptr, "the configuration");
  setUp(ns::OpenPanel::make(), configuration);
}

objc::Ref<VXOpenPanelConfiguration> VXOpenPanel::configuration() const {
  return std::static_pointer_cast<VXOpenPanelConfiguration>(baseConfiguration());
}

objc::Ref<ns::OpenPanel> VXOpenPanel::openPanel() const { return std::static_pointer_cast<ns::OpenPanel>(panel()); }

void VXOpenPanel::configurePanel() {
  // The base settings go in first, so the values below win wherever both touch the same property.
  VXFilePanel::configurePanel();
  const auto& c = *configuration();
  auto& p = *openPanel();
  if (c.accessoryView()) p.setAccessoryViewDisclosed(c.discloseAccessoryView());
  p.setCanSelectHiddenExtension(false);
  p.setCanChooseDirectories(c.canSelectDirectories());
  p.setCanChooseFiles(c.canSelectFiles());
  p.setAllowsMultipleSelection(c.allowsMultipleSelection());
}

objc::Ref<VXFilePanelResult> VXOpenPanel::runModalWithConfiguration(
    const objc::Ref<VXOpenPanelConfiguration>& configuration) {
  return make(configuration)->runModal();
}

void VXOpenPanel::beginSheetModalWithConfiguration(const objc::Ref<VXOpenPanelConfiguration>& configuration,
                                                   const objc::Ref<ns::Window>& window, Completion completion) {
  require(completion != nullptr, "the completion");
  auto panel = make(configuration);
  // The lambda holds the panel because the local reference ends with this function, while the
  // sheet may be answered later.
  panel->beginSheetModalForWindow(window, [panel, completion = std::move(completion)](objc::Ref<VXFilePanelResult> result) {
    completion(std::move(result));
  });
}
