/*
 * Holds the four switches that VXOpenPanel::configurePanel copies to the dialog, on top of the
 * base configuration. They are plain values: a later change does not reach a panel that is already
 * configured by itself.
 */
#pragma once

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelConfiguration.h"

// An open panel's configuration: what may be chosen, and how many.
class VXOpenPanelConfiguration final : public VXFilePanelConfiguration {
 public:
  static objc::Ref<VXOpenPanelConfiguration> make() { return std::make_shared<VXOpenPanelConfiguration>(); }
  OBJC_OBJECT

  bool canSelectDirectories() const { return canSelectDirectories_; }
  void setCanSelectDirectories(bool can) { canSelectDirectories_ = can; }
  bool canSelectFiles() const { return canSelectFiles_; }
  void setCanSelectFiles(bool can) { canSelectFiles_ = can; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool discloseAccessoryView() const { return discloseAccessoryView_; }
  void setDiscloseAccessoryView(bool disclose) { discloseAccessoryView_ = disclose; }

 private:
  bool canSelectDirectories_ = false;
  // With these defaults the user can pick one file and no folder.
  bool canSelectFiles_ = true;
  bool allowsMultipleSelection_ = false;
  // Applied just when the configuration has an accessory view.
  bool discloseAccessoryView_ = false;
};
