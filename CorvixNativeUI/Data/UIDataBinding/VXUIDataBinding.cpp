/*
 * Registers the binding protocol with the runtime from the header's method table.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBinding.h"

OBJC_PROTOCOL(VXUIDataBinding, VX_UI_DATA_BINDING_PROTOCOL, objc::ForeignAnswers);
