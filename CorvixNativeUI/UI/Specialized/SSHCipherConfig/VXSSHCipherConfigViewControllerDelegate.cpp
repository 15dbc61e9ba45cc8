/*
 * Expands the protocol's member list from the header in this one source file, where the
 * forward-declared list, algorithm and category types are complete.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipher.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategory.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewController.h"

OBJC_PROTOCOL(VXSSHCipherConfigViewControllerDelegate, VX_SSH_CIPHER_CONFIG_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
