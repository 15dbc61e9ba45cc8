#pragma once

#include <cstdint>
#include <functional>

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelConfiguration.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelFileType.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelResult.h"
#include "Platform/AppKit/SavePanel.h"

// What the open and save dialogs share: a platform panel configured once, when made, from a
// configuration, and its answer turned into a result.
class VXFilePanel : public objc::Object {
 public:
  using FileType = VXFilePanelFileType;
  using Configuration = VXFilePanelConfiguration;
  using Result = VXFilePanelResult;
  using Completion = std::function<void(objc::Ref<VXFilePanelResult>)>;

  OBJC_OBJECT

  const objc::Ref<ns::SavePanel>& panel() const { return panel_; }
  const objc::Ref<VXFilePanelConfiguration>& baseConfiguration() const { return configuration_; }

  // Runs the panel application-modal.
  objc::Ref<VXFilePanelResult> runModal();
  // Shows the panel as a sheet (ordering a hidden window front first); the completion runs on a
  // later pass of the main loop, after the sheet has gone. A nil window or completion raises.
  void beginSheetModalForWindow(const objc::Ref<ns::Window>& window, Completion completion);

  // OK (1) gives the panel's chosen paths; anything else is a cancellation.
  static objc::Ref<VXFilePanelResult> resultFrom(std::int64_t response, const ns::SavePanel& panel);

 protected:
  // Applies the configuration to the panel; subclasses add their own steps after these.
  virtual void configurePanel();
  // Sets both, then configures: the one place a subclass's initializer ends.
  void setUp(objc::Ref<ns::SavePanel> panel, objc::Ref<VXFilePanelConfiguration> configuration);
  // Raises NSInvalidArgumentException for a missing argument.
  static void require(bool present, const char* what);

 private:
  objc::Ref<ns::SavePanel> panel_;
  objc::Ref<VXFilePanelConfiguration> configuration_;
};
