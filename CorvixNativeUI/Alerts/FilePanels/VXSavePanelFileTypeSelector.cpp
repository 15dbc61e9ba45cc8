/*
 * Builds the accessory view in which a user chooses a save panel's file type: a caption beside a
 * pop-up button. make gives each item its extension as represented object and the selector as
 * target. A pick arrives at menuItemFileType_action, which reads the extension off the item, so no
 * lookup by index or title is needed. createLabelView does the layout and knows nothing of file
 * types.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanelFileTypeSelector.h"

#include <algorithm>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXSavePanelFileTypeSelector, "VXSavePanel.FileTypeSelector",
           .instanceMethods = {
               objc::unavailableInit(),
               {"menuItemFileType_action:", &VXSavePanelFileTypeSelector::menuItemFileType_action},
           });

objc::Ref<VXSavePanelFileTypeSelector> VXSavePanelFileTypeSelector::make(
    const std::string& labelText, const std::vector<objc::Ref<VXFilePanelFileType>>& fileTypes,
    FileTypeDidChangeAction action) {
  auto selector = std::make_shared<VXSavePanelFileTypeSelector>();
  selector->fileTypeDidChangeAction_ = std::move(action);
  // The frame is provisional: createLabelView fits the height, sets the width to the 192 passed
  // below and moves the button behind the caption.
  auto popUp = ns::PopUpButton::make({0, 6, 200, 18}, false);
  popUp->setAutoresizingMask(ns::View::widthSizable | ns::View::maxXMargin);
  selector->popUpButtonFileType_ = popUp;
  selector->accessoryView_ = createLabelView(labelText, 192, popUp);
  for (const auto& type : fileTypes) {
    if (!type) continue;
    const auto& description = type->localizedDescription();
    // The description "Image" with the extension png gives "Image (.png)"; a missing or empty
    // description gives ".png".
    const std::string title = description && !description->empty()
                                  ? *description + " (." + type->fileExtension() + ")"
                                  : "." + type->fileExtension();
    auto item = ns::MenuItem::make(title, "menuItemFileType_action:");
    item->setTarget(selector);
    item->setKeyEquivalent("");
    item->setRepresentedObject(type->fileExtension());
    popUp->menu()->addItem(item);
  }
  // Without items, index 0 would be out of range.
  if (popUp->numberOfItems() > 0) popUp->selectItemAtIndex(0);
  return selector;
}

void VXSavePanelFileTypeSelector::menuItemFileType_action(const objc::Ref<ns::MenuItem>& item) {
  if (!item || !fileTypeDidChangeAction_) return;
  // An item whose represented object is not a string yields null here and is ignored.
  if (const auto* extension = item->representedObject().string()) fileTypeDidChangeAction_(*extension);
}

objc::Ref<ns::View> VXSavePanelFileTypeSelector::createLabelView(const std::string& text, double width,
                                                                 const objc::Ref<ns::Control>& control) {
  auto container = ns::View::make({0, 0, width, 28});
  container->setAutoresizesSubviews(true);
  auto label = ns::TextField::makeLabel(text);
  label->textFieldCell()->setDrawsBackground(false);
  label->setControlSize(ns::ControlSize::small);
  label->setFont(ns::Font::systemFont(ns::Font::smallSystemFontSize));
  label->setTextColor(ns::Color::system("secondaryLabelColor"));
  label->setFrame({0, 6, 100, 20});
  label->sizeToFit();
  const ns::Size labelSize = label->frame().size;

  // Fitted for the height alone; the width that comes out is replaced by the one asked for.
  control->sizeToFit();
  const double controlHeight = control->frame().size.height;
  control->setFrame({labelSize.width + 4, 0, width, controlHeight});

  // A caption of 40 by 14 and a control 22 high with width 192 give a container of 236 by 32. The
  // caption then lands at y 10, one more than exact centring, and the control at x 44, y 5.
  const ns::Size containerSize{labelSize.width + 4 + control->frame().size.width,
                               std::max(labelSize.height, controlHeight) + 10};
  // Sized without moving the subviews: they are placed below.
  container->setAutoresizesSubviews(false);
  container->setFrameSize(containerSize);
  container->setAutoresizesSubviews(true);
  label->setFrameOrigin({0, containerSize.height * 0.5 - labelSize.height * 0.5 + 1});
  control->setFrameOrigin({control->frame().origin.x, containerSize.height * 0.5 - controlHeight * 0.5});
  container->addSubview(label);
  container->addSubview(control);
  return container;
}
