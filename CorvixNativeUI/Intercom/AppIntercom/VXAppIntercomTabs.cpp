/*
 * Defines the session tab members by expanding their list through the group macro.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXAppIntercomGroups.h"

VX_INTERCOM_GROUP(VX_APP_INTERCOM_TABS_MEMBERS, tabsMethods)
