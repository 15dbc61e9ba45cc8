/*
 * Expands the context protocol's member list into selector registrations for native classes and an
 * adapter for foreign objects, whose replies VXDataForeignAnswers reads.
 */
#include "CorvixNativeUI/Data/VXDataContext.h"

#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "Platform/ObjC/Send.h"

std::vector<objc::MethodDef> VXDataContext::methods() { return OBJC_PROTOCOL_METHODS(VXDataContext, VX_DATA_CONTEXT_PROTOCOL); }

OBJC_PROTOCOL(VXDataContext, VX_DATA_CONTEXT_PROTOCOL, VXDataForeignAnswers);
