/*
 * Registers the plug-in info protocol with the runtime from the header's list, keeping selectors
 * and C++ members in step.
 */
#include "CorvixNativeUI/Plugin/PluginInfo/VXPluginInfo.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

std::vector<objc::MethodDef> VXPluginInfo::methods() { return OBJC_PROTOCOL_METHODS(VXPluginInfo, VX_PLUGIN_INFO_PROTOCOL); }

OBJC_PROTOCOL(VXPluginInfo, VX_PLUGIN_INFO_PROTOCOL, objc::ForeignAnswers, .inherited = {});
