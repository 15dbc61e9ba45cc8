/*
 * Carries the texts that VXSavePanel::configurePanel reads in addition to the base configuration.
 */
#pragma once

#include <string>

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelConfiguration.h"

// A save panel's configuration: the captions and the proposed name; folders may be created.
class VXSavePanelConfiguration final : public VXFilePanelConfiguration {
 public:
  // The setting belongs to the base class, so its value for save panels is set here and not by a
  // member initialiser; a caller can still change it afterwards.
  VXSavePanelConfiguration() { setCanCreateDirectories(true); }
  static objc::Ref<VXSavePanelConfiguration> make() { return std::make_shared<VXSavePanelConfiguration>(); }
  OBJC_OBJECT

  const std::string& fileTypeSelectionLabelText() const { return fileTypeSelectionLabelText_; }
  void setFileTypeSelectionLabelText(std::string text) { fileTypeSelectionLabelText_ = std::move(text); }
  const std::string& nameFieldLabelText() const { return nameFieldLabelText_; }
  void setNameFieldLabelText(std::string text) { nameFieldLabelText_ = std::move(text); }
  const std::string& nameFieldContentText() const { return nameFieldContentText_; }
  void setNameFieldContentText(std::string text) { nameFieldContentText_ = std::move(text); }

 private:
  // The format menu's caption, used just when that menu is built.
  std::string fileTypeSelectionLabelText_ = "Format:";
  // Empty means that the panel keeps its own label; the same goes for the proposed name below.
  std::string nameFieldLabelText_;
  std::string nameFieldContentText_;
};
