/*
 * Registers the bundle-text protocol with the runtime from its member list.
 */
#include "CorvixNativeUI/Core/Bundles/VXBundleInfoProtocol.h"

OBJC_NATIVE_PROTOCOL(VXBundleInfoProtocol, VX_BUNDLE_INFO_PROTOCOL);
