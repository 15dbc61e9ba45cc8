/*
 * Registers the colour well's delegate protocol and its foreign adapter by hand, under the
 * framework-qualified name.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXPopoverColorWellDelegate.h"

#include "CorvixNativeUI/Alerts/Pickers/VXPopoverColorWell.h"

namespace {

// Known to the runtime only under the framework-qualified name.
constexpr const char* protocolName = "CorvixNativeUI.VXPopoverColorWellDelegate";

const objc::ProtocolRegistration protocol{
    {.name = protocolName, .selectors = {VX_POPOVER_COLOR_WELL_DELEGATE_PROTOCOL(OBJC_PROTOCOL_SELECTOR, )}}};
// Shares the constant with the protocol, so both are registered under one name.
const objc::AdapterRegistration<VXPopoverColorWellDelegate, VXPopoverColorWellDelegateForeignAdapter> adapter{protocolName};

}  // namespace

// Outside the unnamed namespace, because the adapter is declared at global scope.
VX_POPOVER_COLOR_WELL_DELEGATE_PROTOCOL(OBJC_PROTOCOL_ADAPTER_METHOD, (VXPopoverColorWellDelegate, objc::ForeignAnswers))
