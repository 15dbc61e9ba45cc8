#pragma once

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanel.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanelConfiguration.h"
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanelFileTypeSelector.h"

// The save dialog; two or more types without an accessory view get a format menu, and the panel
// allows the type the menu shows.
class VXSavePanel final : public VXFilePanel {
 public:
  using Configuration = VXSavePanelConfiguration;
  using FileTypeSelector = VXSavePanelFileTypeSelector;

  VXSavePanel() = default;
  // A nil configuration raises NSInvalidArgumentException.
  static objc::Ref<VXSavePanel> make(const objc::Ref<VXSavePanelConfiguration>& configuration);
  OBJC_OBJECT
  void initWithConfiguration(const objc::Ref<VXSavePanelConfiguration>& configuration);

  objc::Ref<VXSavePanelConfiguration> configuration() const;
  const objc::Ref<ns::SavePanel>& savePanel() const { return panel(); }
  const objc::Ref<VXSavePanelFileTypeSelector>& fileTypeSelector() const { return fileTypeSelector_; }

  static objc::Ref<VXFilePanelResult> runModalWithConfiguration(const objc::Ref<VXSavePanelConfiguration>& configuration);
  // The panel lives until the completion has run.
  static void beginSheetModalWithConfiguration(const objc::Ref<VXSavePanelConfiguration>& configuration,
                                               const objc::Ref<ns::Window>& window, Completion completion);

 protected:
  void configurePanel() override;

 private:
  objc::Ref<VXSavePanelFileTypeSelector> fileTypeSelector_;
};
