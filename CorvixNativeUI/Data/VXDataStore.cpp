/*
 * Registers the store protocol's selectors and defines the adapter that lets a foreign store serve
 * as a native one. The container header is needed here because the protocol's own header just
 * forward-declares that type.
 */
#include "CorvixNativeUI/Data/VXDataStore.h"

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "Platform/ObjC/Send.h"

std::vector<objc::MethodDef> VXDataStore::methods() { return OBJC_PROTOCOL_METHODS(VXDataStore, VX_DATA_STORE_PROTOCOL); }

OBJC_PROTOCOL(VXDataStore, VX_DATA_STORE_PROTOCOL, VXDataForeignAnswers);
