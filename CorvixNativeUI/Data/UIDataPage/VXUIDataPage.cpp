/*
 * Registers the page protocol with the runtime from the header's member list.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPage.h"

OBJC_PROTOCOL(VXUIDataPage, VX_UI_DATA_PAGE_PROTOCOL, objc::ForeignAnswers);
