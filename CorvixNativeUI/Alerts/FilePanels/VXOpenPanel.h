/*
 * Declares the file panel specialised for opening: the getters narrow what VXFilePanel holds, and
 * configurePanel adds the open settings to the base's. The static functions make a panel for each
 * call.
 */
#pragma once

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanel.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanelConfiguration.h"
#include "Platform/AppKit/OpenPanel.h"

// The open dialog.
class VXOpenPanel final : public VXFilePanel {
 public:
  using Configuration = VXOpenPanelConfiguration;

  // A panel built this way has no configuration yet; initWithConfiguration must run before
  // configurePanel can read one.
  VXOpenPanel() = default;
  // A nil configuration raises NSInvalidArgumentException.
  static objc::Ref<VXOpenPanel> make(const objc::Ref<VXOpenPanelConfiguration>& configuration);
  OBJC_OBJECT
  void initWithConfiguration(const objc::Ref<VXOpenPanelConfiguration>& configuration);

  objc::Ref<VXOpenPanelConfiguration> configuration() const;
  objc::Ref<ns::OpenPanel> openPanel() const;

  static objc::Ref<VXFilePanelResult> runModalWithConfiguration(const objc::Ref<VXOpenPanelConfiguration>& configuration);
  // The panel lives until the completion has run.
  static void beginSheetModalWithConfiguration(const objc::Ref<VXOpenPanelConfiguration>& configuration,
                                               const objc::Ref<ns::Window>& window, Completion completion);

 protected:
  void configurePanel() override;
};
