/*
 * Shows the system's save dialog from a configuration and adds a format menu when there are
 * several file types to choose from. The static entry points make a panel for each call, and
 * configurePanel copies the configuration's values to it. A pick in the menu comes back through a
 * callback that narrows the panel's allowed types to the chosen extension.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanel.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSavePanel,
         .superclass = "VXFilePanel",
         .instanceMethods =
             {
                 {"initWithConfiguration:", &VXSavePanel::initWithConfiguration},
                 {"configuration", &VXSavePanel::configuration},
                 {"savePanel", &VXSavePanel::savePanel},
             },
         .classMethods = {
             {"runModalWithConfiguration:", &VXSavePanel::runModalWithConfiguration},
             {"beginSheetModalWithConfiguration:forWindow:completion:", &VXSavePanel::beginSheetModalWithConfiguration},
         });

objc::Ref<VXSavePanel> VXSavePanel::make(const objc::Ref<VXSavePanelConfiguration>& configuration) {
  auto panel = std::make_shared<VXSavePanel>();
  panel->initWithConfiguration(configuration);
  return panel;
}

void VXSavePanel::initWithConfiguration(const objc::Ref<VXSavePanelConfiguration>& configuration) {
  require(configuration != nullptr, "the configuration");
  // Drops the selector of an earlier set-up; configurePanel returns early when no menu is needed
  // and would leave the old one in place.
  fileTypeSelector_.reset();
  setUp(ns::SavePanel::make(), configuration);
}

objc::Ref<VXSavePanelConfiguration> VXSavePanel::configuration() const {
  return std::static_pointer_cast<VXSavePanelConfiguration>(baseConfiguration());
}

void VXSavePanel::configurePanel() {
  VXFilePanel::configurePanel();
  const auto& c = *configuration();
  const auto& p = savePanel();
  p->setCanSelectHiddenExtension(true);
  // Empty text leaves the panel's own label and name alone instead of blanking them.
  if (!c.nameFieldLabelText().empty()) p->setNameFieldLabel(c.nameFieldLabelText());
  if (!c.nameFieldContentText().empty()) p->setNameFieldStringValue(c.nameFieldContentText());
  const auto& types = c.allowedFileTypes();
  // A menu would displace the caller's own accessory view, and with fewer than two types there is
  // nothing to choose.
  if (c.accessoryView() || types.size() < 2) return;
  // The callback refers to the panel weakly, so it does not keep the panel alive, and a pick after
  // the panel has gone does nothing. With png and jpg, picking jpg replaces the allowed list with
  // jpg alone.
  fileTypeSelector_ = VXSavePanelFileTypeSelector::make(
      c.fileTypeSelectionLabelText(), types, [weak = objc::Weak<ns::SavePanel>(p)](const std::string& extension) {
        if (const auto panel = weak.lock()) panel->setAllowedFileTypes({extension});
      });
  p->setAccessoryView(fileTypeSelector_->accessoryView());
  // The menu shows the first type, so that is the one the panel allows until another is picked.
  if (types.front()) p->setAllowedFileTypes({types.front()->fileExtension()});
}

objc::Ref<VXFilePanelResult> VXSavePanel::runModalWithConfiguration(
    const objc::Ref<VXSavePanelConfiguration>& configuration) {
  return make(configuration)->runModal();
}

void VXSavePanel::beginSheetModalWithConfiguration(const objc::Ref<VXSavePanelConfiguration>& configuration,
                                                   const objc::Ref<ns::Window>& window, Completion completion) {
  require(completion != nullptr, "the completion");
  auto panel = make(configuration);
  // Capturing the panel also keeps its format menu's selector alive while the sheet is up.
  panel->beginSheetModalForWindow(window, [panel, completion = std::move(completion)](objc::Ref<VXFilePanelResult> result) {
    completion(std::move(result));
  });
}
