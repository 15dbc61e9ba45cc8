/*
 * Registers MTLDevice with the runtime and answers both ways of looking for a device with none.
 */
#include "Platform/Metal/MetalDevice.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(MetalDevice, "MTLDevice",
           .instanceMethods = {
               objc::unavailableInit(),
               {"name", &MetalDevice::name},
               {"isHeadless", &MetalDevice::isHeadless},
               {"isLowPower", &MetalDevice::isLowPower},
           });

std::vector<objc::Ref<MetalDevice>> MetalDevice::copyAllDevices() { return {}; }

// Null matches the empty list above, so a caller must test the result before using it.
objc::Ref<MetalDevice> MetalDevice::createSystemDefaultDevice() { return nullptr; }

}  // namespace ns
