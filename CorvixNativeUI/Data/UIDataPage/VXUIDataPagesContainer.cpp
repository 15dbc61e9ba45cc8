/*
 * Registers the protocol for page containers from the header's member list.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPagesContainer.h"

OBJC_PROTOCOL(VXUIDataPagesContainer, VX_UI_DATA_PAGES_CONTAINER_PROTOCOL, objc::ForeignAnswers);
