#pragma once

#include "Platform/ObjC/Protocol.h"

class VXSSHCipher;
class VXSSHCipherCategory;
class VXSSHCipherConfigViewController;

// The managed program's side of the SSH algorithm list: told when the user tried to turn off the
// last enabled algorithm of a category.
#define VX_SSH_CIPHER_CONFIG_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                      \
  X(C, void, didPreventDisableOfCipher, "cipherConfigViewController:didPreventDisableOfCipher:inCategory:", , \
    const objc::Ref<VXSSHCipherConfigViewController>&, const objc::Ref<VXSSHCipher>&,                      \
    const objc::Ref<VXSSHCipherCategory>&)

class VXSSHCipherConfigViewControllerDelegate {
 public:
  virtual ~VXSSHCipherConfigViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SSH_CIPHER_CONFIG_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSSHCipherConfigViewControllerDelegate, VX_SSH_CIPHER_CONFIG_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
