#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelFileType.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/AppKit/PopUpButton.h"

// The format menu a save panel shows for two or more types: a caption and a pop-up button whose
// items name the types; choosing one tells the action its extension.
class VXSavePanelFileTypeSelector final : public objc::Object {
 public:
  using FileTypeDidChangeAction = std::function<void(const std::string& fileExtension)>;

  VXSavePanelFileTypeSelector() = default;
  static objc::Ref<VXSavePanelFileTypeSelector> make(const std::string& labelText,
                                                     const std::vector<objc::Ref<VXFilePanelFileType>>& fileTypes,
                                                     FileTypeDidChangeAction action);
  OBJC_OBJECT

  const objc::Ref<ns::View>& accessoryView() const { return accessoryView_; }
  const objc::Ref<ns::PopUpButton>& popUpButtonFileType() const { return popUpButtonFileType_; }
  const FileTypeDidChangeAction& fileTypeDidChangeAction() const { return fileTypeDidChangeAction_; }

  // The menu items' action.
  void menuItemFileType_action(const objc::Ref<ns::MenuItem>& item);

  // A caption in front of the control, both fitted and centred vertically in a container.
  static objc::Ref<ns::View> createLabelView(const std::string& text, double width, const objc::Ref<ns::Control>& control);

 private:
  objc::Ref<ns::View> accessoryView_;
  objc::Ref<ns::PopUpButton> popUpButtonFileType_;
  FileTypeDidChangeAction fileTypeDidChangeAction_;
};
