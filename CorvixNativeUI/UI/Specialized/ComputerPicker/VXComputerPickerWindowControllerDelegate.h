#pragma once

#include "Platform/ObjC/Protocol.h"

class VXComputerPickerWindowController;

// The managed program's side of the computer picker window: told of the answer before the run
// returns it.
#define VX_COMPUTER_PICKER_WINDOW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                  \
  X(C, void, didClickOK, "computerPickerWindowControllerDidClickOK:", ,                               \
    const objc::Ref<VXComputerPickerWindowController>&)                                               \
  X(C, void, didClickCancel, "computerPickerWindowControllerDidClickCancel:", ,                       \
    const objc::Ref<VXComputerPickerWindowController>&)

class VXComputerPickerWindowControllerDelegate {
 public:
  virtual ~VXComputerPickerWindowControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_COMPUTER_PICKER_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXComputerPickerWindowControllerDelegate, VX_COMPUTER_PICKER_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
