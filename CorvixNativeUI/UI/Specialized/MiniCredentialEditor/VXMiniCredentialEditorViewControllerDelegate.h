/*
 * Declares the two messages the editor sends its delegate in one X-macro list, which the class
 * members, the foreign adapter and the registration in the .cpp all read, so selectors and
 * argument types cannot drift apart.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

// The messages only take references to the controller, so its definition isn't needed here.
class VXMiniCredentialEditorViewController;

// Hears the mini credential editor's OK and Cancel; it reads the values and closes the popover.
#define VX_MINI_CREDENTIAL_EDITOR_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                       \
  X(C, void, miniCredentialEditorViewControllerDidClickCancel, "miniCredentialEditorViewControllerDidClickCancel:", , \
    const objc::Ref<VXMiniCredentialEditorViewController>&)                                                       \
  X(C, void, miniCredentialEditorViewControllerDidClickOK, "miniCredentialEditorViewControllerDidClickOK:", ,     \
    const objc::Ref<VXMiniCredentialEditorViewController>&)

class VXMiniCredentialEditorViewControllerDelegate {
 public:
  virtual ~VXMiniCredentialEditorViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_MINI_CREDENTIAL_EDITOR_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXMiniCredentialEditorViewControllerDelegate, VX_MINI_CREDENTIAL_EDITOR_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
