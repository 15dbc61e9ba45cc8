#include "CorvixNativeUI/Core/Bundles/VXBundleInfoProtocol.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXBundleInfoProtocol", .selectors = {"name", "identifier", "versionString", "shortVersionString", "copyright"}}};

}  // namespace
