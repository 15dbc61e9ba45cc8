/*
 * Registers the save panel's configuration with the Objective-C runtime: three text properties,
 * each with a getter and a setter selector bound to the inline accessors, on top of the superclass
 * named here.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXSavePanelConfiguration.h"

#include "Platform/ObjC/Registration.h"

using C = VXSavePanelConfiguration;

VX_CLASS(VXSavePanelConfiguration,
         .superclass = "VXFilePanelConfiguration",
         .instanceMethods = {
             {"fileTypeSelectionLabelText", &C::fileTypeSelectionLabelText},
             {"setFileTypeSelectionLabelText:", &C::setFileTypeSelectionLabelText},
             {"nameFieldLabelText", &C::nameFieldLabelText},
             {"setNameFieldLabelText:", &C::setNameFieldLabelText},
             {"nameFieldContentText", &C::nameFieldContentText},
             {"setNameFieldContentText:", &C::setNameFieldContentText},
         });
