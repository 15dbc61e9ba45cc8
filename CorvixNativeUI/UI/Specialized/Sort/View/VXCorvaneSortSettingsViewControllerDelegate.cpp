/*
 * Instantiates the delegate protocol from its one-method list, here where the controller class is
 * a complete type.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewController.h"

OBJC_PROTOCOL(VXCorvaneSortSettingsViewControllerDelegate, VX_CORVANE_SORT_SETTINGS_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
