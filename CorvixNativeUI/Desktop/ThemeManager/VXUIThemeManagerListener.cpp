/*
 * Defines the theme listener's runtime protocol from the header's member list.
 */
#include "CorvixNativeUI/Desktop/ThemeManager/VXUIThemeManagerListener.h"

#include "CorvixNativeUI/Desktop/ThemeManager/VXUIThemeManager.h"

OBJC_PROTOCOL(VXUIThemeManagerListener, VX_UI_THEME_MANAGER_LISTENER_PROTOCOL, objc::ForeignAnswers);
