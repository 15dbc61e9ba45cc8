/*
 * Declares the UI manager protocol, again as one member list expanded into an abstract class and a
 * foreign adapter here and into the protocol's definition in the source file. The picker handler
 * is its client in native code: once a token is chosen, it calls one of the three insertion
 * members, according to the kind of control being edited.
 */
#pragma once

#include <cstdint>
#include <string>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/ObjC/Protocol.h"

// A forward declaration, because the handler's header includes this one and including it back
// would form a cycle. Code that uses a returned handler has to include that header itself.
class VXReplacementTokenPickerHandler;

// The user-interface side of replacement tokens: the default picker kind (a plain integer, 0 menu,
// 1 popover), the pickers of either kind over an array of tokens (nil: none), handlers on pickers,
// and putting a chosen token's text into the control the user was editing.
#define VX_REPLACEMENT_TOKEN_UI_MANAGER_PROTOCOL(X, C)                                                        \
  X(C, std::int64_t, defaultTokenPickerKind, "defaultTokenPickerKind", const)                                \
  X(C, void, setDefaultTokenPickerKind, "setDefaultTokenPickerKind:", , std::int64_t)                         \
  X(C, objc::Ref<VXReplacementTokenPicker>, createDefaultTokenPickerWithTokens,                               \
    "createDefaultTokenPickerWithTokens:delegate:", , const objc::Value&,                                     \
    const objc::Ref<VXReplacementTokenPickerDelegate>&)                                                       \
  X(C, objc::Ref<VXReplacementTokenPicker>, createMenuTokenPickerWithTokens,                                  \
    "createMenuTokenPickerWithTokens:delegate:", , const objc::Value&,                                        \
    const objc::Ref<VXReplacementTokenPickerDelegate>&)                                                       \
  X(C, objc::Ref<VXReplacementTokenPicker>, createPopoverTokenPickerWithTokens,                               \
    "createPopoverTokenPickerWithTokens:delegate:", , const objc::Value&,                                     \
    const objc::Ref<VXReplacementTokenPickerDelegate>&)                                                       \
  X(C, objc::Ref<VXReplacementTokenPickerHandler>, createDefaultTokenPickerHandlerWithTokens,                 \
    "createDefaultTokenPickerHandlerWithTokens:", , const objc::Value&)                                       \
  X(C, objc::Ref<VXReplacementTokenPickerHandler>, createTokenPickerHandlerWithPicker,                        \
    "createTokenPickerHandlerWithPicker:", , const objc::Ref<VXReplacementTokenPicker>&)                      \
  X(C, void, storeSelectedRangeOfTextField, "storeSelectedRangeOfTextField:", , const objc::Ref<ns::TextField>&) \
  X(C, void, insertTokenInTextField, "insertToken:inTextField:", , const std::string&,                        \
    const objc::Ref<ns::TextField>&)                                                                          \
  X(C, void, insertTokenInTextView, "insertToken:inTextView:", , const std::string&, const objc::Ref<ns::TextView>&) \
  X(C, void, insertTokenInText, "insertToken:inText:", , const std::string&, const objc::Ref<ns::Text>&)

// An abstract face for the manager, so the picker handler can hold it by reference without knowing
// which implementation answers.
class VXReplacementTokenUIManager {
 public:
  virtual ~VXReplacementTokenUIManager() = default;
  // A row becomes a virtual member: "insertToken:inTextField:" becomes insertTokenInTextField,
  // taking the text and then the field. The slot after the selector holds const or stays empty for
  // members that may change the manager, and the argument types follow it in selector order.
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_UI_MANAGER_PROTOCOL)
};

// Uses the same list as the class, so the selectors sent to a foreign object cannot drift from the
// C++ members.
OBJC_FOREIGN_ADAPTER(VXReplacementTokenUIManager, VX_REPLACEMENT_TOKEN_UI_MANAGER_PROTOCOL)
