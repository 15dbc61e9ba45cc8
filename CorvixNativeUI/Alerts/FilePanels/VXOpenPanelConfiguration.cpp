/*
 * Registers the open panel's configuration with the Objective-C runtime, binding each property's
 * getter and setter selector to the inline C++ accessors, so that callers on either side read and
 * write the same fields.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXOpenPanelConfiguration.h"

#include "Platform/ObjC/Registration.h"

using C = VXOpenPanelConfiguration;

VX_CLASS(VXOpenPanelConfiguration,
         .superclass = "VXFilePanelConfiguration",
         .instanceMethods = {
             {"canSelectDirectories", &C::canSelectDirectories},
             {"setCanSelectDirectories:", &C::setCanSelectDirectories},
             {"canSelectFiles", &C::canSelectFiles},
             {"setCanSelectFiles:", &C::setCanSelectFiles},
             {"allowsMultipleSelection", &C::allowsMultipleSelection},
             {"setAllowsMultipleSelection:", &C::setAllowsMultipleSelection},
             {"discloseAccessoryView", &C::discloseAccessoryView},
             {"setDiscloseAccessoryView:", &C::setDiscloseAccessoryView},
         });
