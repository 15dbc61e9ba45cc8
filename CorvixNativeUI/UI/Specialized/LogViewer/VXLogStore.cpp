/*
 * Registers the log store protocol so that foreign objects can answer it.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogStore.h"

OBJC_PROTOCOL(VXLogStore, VX_LOG_STORE_PROTOCOL, objc::ForeignAnswers);
