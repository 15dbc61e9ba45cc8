/*
 * Declares the one yes-or-no question a password prompt asks its delegate. A single macro list
 * feeds both the C++ interface and the adapter for foreign objects, which keeps selector and
 * signature in step.
 */
#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

// The method list just names the controller inside a reference, so the full type is not needed
// here.
class VXPasswordAuthenticationWindowController;

// The managed program's judge of each password the user submits in the prompt.
#define VX_PASSWORD_AUTHENTICATION_WINDOW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                     \
  X(C, bool, passwordAuthenticationWindowControllerIsPasswordCorrect,                             \
    "passwordAuthenticationWindowController:isPasswordCorrect:", ,                                \
    const objc::Ref<VXPasswordAuthenticationWindowController>&, const std::string&)

class VXPasswordAuthenticationWindowControllerDelegate {
 public:
  virtual ~VXPasswordAuthenticationWindowControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PASSWORD_AUTHENTICATION_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPasswordAuthenticationWindowControllerDelegate,
                     VX_PASSWORD_AUTHENTICATION_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
