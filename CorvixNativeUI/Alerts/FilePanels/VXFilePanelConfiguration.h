/*
 * Holds the settings of a file panel as plain values with defaults. The setters store what they
 * are given without checking it or telling a panel, so a change made after a panel was configured
 * does not reach that panel. Empty texts and lists and a null view mean "not set", and
 * VXFilePanel::configurePanel then leaves the panel's own value alone.
 */
#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelFileType.h"
#include "Platform/AppKit/View.h"

// What every file panel can be told; read once, when a panel is made from it.
class VXFilePanelConfiguration : public objc::Object {
 public:
  VXFilePanelConfiguration() = default;
  static objc::Ref<VXFilePanelConfiguration> make() { return std::make_shared<VXFilePanelConfiguration>(); }
  OBJC_OBJECT

  const std::vector<objc::Ref<VXFilePanelFileType>>& allowedFileTypes() const { return allowedFileTypes_; }
  void setAllowedFileTypes(std::vector<objc::Ref<VXFilePanelFileType>> types) { allowedFileTypes_ = std::move(types); }
  bool allowOtherFileTypes() const { return allowOtherFileTypes_; }
  void setAllowOtherFileTypes(bool allow) { allowOtherFileTypes_ = allow; }
  const std::string& defaultDirectoryPath() const { return defaultDirectoryPath_; }
  void setDefaultDirectoryPath(std::string path) { defaultDirectoryPath_ = std::move(path); }
  bool hideFileExtension() const { return hideFileExtension_; }
  void setHideFileExtension(bool hide) { hideFileExtension_ = hide; }
  bool showHiddenFiles() const { return showHiddenFiles_; }
  void setShowHiddenFiles(bool show) { showHiddenFiles_ = show; }
  bool canCreateDirectories() const { return canCreateDirectories_; }
  void setCanCreateDirectories(bool can) { canCreateDirectories_ = can; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
  const std::string& message() const { return message_; }
  void setMessage(std::string message) { message_ = std::move(message); }
  const objc::Ref<ns::View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(objc::Ref<ns::View> view) { accessoryView_ = std::move(view); }

  static std::vector<objc::MethodDef> methods();

 private:
  // Null entries are tolerated: fileExtensions skips them when the panel is configured.
  std::vector<objc::Ref<VXFilePanelFileType>> allowedFileTypes_;
  bool allowOtherFileTypes_ = false;
  // While empty, the panel chooses its own starting folder.
  std::string defaultDirectoryPath_;
  // Passed to the panel even when nobody has set it, as are the other flags.
  bool hideFileExtension_ = true;
  bool showHiddenFiles_ = false;
  // The save panel's configuration starts with true instead.
  bool canCreateDirectories_ = false;
  // Left empty, a save panel keeps the platform's wording, such as "Save" for the title and the
  // prompt.
  std::string title_;
  std::string prompt_;
  std::string message_;
  // On a save panel, setting this also rules out the format menu otherwise offered for several
  // types.
  objc::Ref<ns::View> accessoryView_;
};
