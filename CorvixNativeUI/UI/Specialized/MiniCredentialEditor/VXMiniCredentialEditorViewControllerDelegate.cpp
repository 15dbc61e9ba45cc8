/*
 * Registers the delegate protocol from the header's message list, with the view controller's full
 * type included.
 */
#include "CorvixNativeUI/UI/Specialized/MiniCredentialEditor/VXMiniCredentialEditorViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/MiniCredentialEditor/VXMiniCredentialEditorViewController.h"

OBJC_PROTOCOL(VXMiniCredentialEditorViewControllerDelegate, VX_MINI_CREDENTIAL_EDITOR_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
