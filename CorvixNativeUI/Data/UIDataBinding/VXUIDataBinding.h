/*
 * Defines what a control's binding must answer, as one method table from which both the C++
 * interface and its Objective-C protocol are built. The table is expanded for the class members
 * and the foreign adapter here, for the protocol's registration, and for the method list of
 * VXUIDataBindingBase, so a row added once reaches them all and then needs an implementation
 * there. State, such as keys, label and flags, is reached through plain accessors, while behaviour
 * is exchanged as blocks. Step blocks return an error and so can report failure; hook blocks
 * return nothing and cannot.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Protocol.h"

// The block aliases below take a reference to a binding, and the class in turn has methods that
// take and return those aliases. This declaration breaks the circle and has to stay ahead of the
// aliases.
class VXUIDataBinding;

// The four shapes of block a binding exchanges. The binding passed in is the one that owns the block;
// the container is the one being loaded, validated or saved.
using VXUIDataBindingToggleBlock = std::function<void(const objc::Ref<VXUIDataBinding>& binding, bool value)>;
using VXUIDataBindingKeysBlock = std::function<std::vector<std::string>(const objc::Ref<VXUIDataBinding>& binding,
                                                                        const objc::Ref<VXDataContainer>& container)>;
using VXUIDataBindingHookBlock =
    std::function<void(const objc::Ref<VXUIDataBinding>& binding, const objc::Ref<VXDataContainer>& container)>;
// Answers the error that ends the operation, or nil for success.
using VXUIDataBindingStepBlock = std::function<ns::ErrorRef(const objc::Ref<VXUIDataBinding>& binding,
                                                            const objc::Ref<VXDataContainer>& container)>;

using VXUIDataBindingOptionalText = std::optional<std::string>;

// The control and its keys; the label beside it and its texts; the state flags, whose setters run the
// toggle blocks; then the blocks that load, validate and save the control's value.
#define VX_UI_DATA_BINDING_PROTOCOL(X, C)                                                                        \
  X(C, objc::Ref<ns::View>, view, "view", const)                                                                 \
  X(C, std::vector<std::string>, dataKeys, "dataKeys", const)                                                    \
  X(C, VXUIDataBindingOptionalText, primaryDataKey, "primaryDataKey", const)                                     \
  X(C, objc::Ref<ns::View>, labelView, "labelView", const)                                                       \
  X(C, void, setLabelView, "setLabelView:", , const objc::Ref<ns::View>&)                                        \
  X(C, VXUIDataBindingOptionalText, labelText, "labelText", const)                                               \
  X(C, void, setLabelText, "setLabelText:", , const VXUIDataBindingOptionalText&)                                \
  X(C, VXUIDataBindingOptionalText, bulkEditLabelText, "bulkEditLabelText", const)                               \
  X(C, void, setBulkEditLabelText, "setBulkEditLabelText:", , const VXUIDataBindingOptionalText&)                \
  X(C, bool, isAvailableInBulkEditMode, "isAvailableInBulkEditMode", const)                                      \
  X(C, VXUIDataBindingOptionalText, tooltipText, "tooltipText", const)                                           \
  X(C, void, setTooltipText, "setTooltipText:", , const VXUIDataBindingOptionalText&)                            \
  X(C, bool, isOverridden, "isOverridden", const)                                                                \
  X(C, void, setIsOverridden, "setIsOverridden:", , bool)                                                        \
  X(C, bool, isEnabled, "isEnabled", const)                                                                      \
  X(C, void, setIsEnabled, "setIsEnabled:", , bool)                                                              \
  X(C, VXUIDataBindingToggleBlock, toggleEnabled, "toggleEnabled", const)                                        \
  X(C, void, setToggleEnabled, "setToggleEnabled:", , const VXUIDataBindingToggleBlock&)                         \
  X(C, bool, isReadOnly, "isReadOnly", const)                                                                    \
  X(C, void, setIsReadOnly, "setIsReadOnly:", , bool)                                                            \
  X(C, VXUIDataBindingToggleBlock, toggleReadOnly, "toggleReadOnly", const)                                      \
  X(C, void, setToggleReadOnly, "setToggleReadOnly:", , const VXUIDataBindingToggleBlock&)                       \
  X(C, VXUIDataBindingKeysBlock, bulkEditDataKeys, "bulkEditDataKeys", const)                                    \
  X(C, void, setBulkEditDataKeys, "setBulkEditDataKeys:", , const VXUIDataBindingKeysBlock&)                     \
  X(C, VXUIDataBindingHookBlock, willLoadData, "willLoadData", const)                                            \
  X(C, void, setWillLoadData, "setWillLoadData:", , const VXUIDataBindingHookBlock&)                             \
  X(C, VXUIDataBindingStepBlock, loadData, "loadData", const)                                                    \
  X(C, void, setLoadData, "setLoadData:", , const VXUIDataBindingStepBlock&)                                     \
  X(C, VXUIDataBindingHookBlock, didLoadData, "didLoadData", const)                                              \
  X(C, void, setDidLoadData, "setDidLoadData:", , const VXUIDataBindingHookBlock&)                               \
  X(C, VXUIDataBindingStepBlock, validateDataForSavingToDataContainer, "validateDataForSavingToDataContainer",   \
    const)                                                                                                       \
  X(C, void, setValidateDataForSavingToDataContainer, "setValidateDataForSavingToDataContainer:", ,              \
    const VXUIDataBindingStepBlock&)                                                                             \
  X(C, VXUIDataBindingHookBlock, willSaveData, "willSaveData", const)                                            \
  X(C, void, setWillSaveData, "setWillSaveData:", , const VXUIDataBindingHookBlock&)                             \
  X(C, VXUIDataBindingStepBlock, saveData, "saveData", const)                                                    \
  X(C, void, setSaveData, "setSaveData:", , const VXUIDataBindingStepBlock&)                                     \
  X(C, VXUIDataBindingHookBlock, didSaveData, "didSaveData", const)                                              \
  X(C, void, setDidSaveData, "setDidSaveData:", , const VXUIDataBindingHookBlock&)

// One control of a property page tied to keys of a data container. Bindings of the managed program
// answer it too, so they stand in the same bindings container as the native kinds.
class VXUIDataBinding {
 public:
  // Virtual so that deleting through a pointer to the interface also runs the implementing class's
  // destructor, which in VXUIDataBindingBase releases the views, strings and blocks it holds.
  virtual ~VXUIDataBinding() = default;
  // Each table row gives the return type, the C++ name, the selector, const or nothing, and then
  // the argument types. In the setIsEnabled row the fourth place is blank because the setter is
  // not const; its comma must stay, or bool would slide into the qualifier's place. A selector
  // with an argument ends in a colon and a getter's has none. A type with a comma between angle
  // brackets needs an alias first, since the preprocessor would split it in two.
  // VXUIDataBindingBase overrides every one of these members, so a signature changed in the table
  // must change there as well.
  OBJC_PROTOCOL_MEMBERS(VX_UI_DATA_BINDING_PROTOCOL)
};

// The adapter is given the same table as the class, which keeps the two in step when a row is
// added or its signature changes. It names VXUIDataBinding as a complete type, so it stands after
// the class.
OBJC_FOREIGN_ADAPTER(VXUIDataBinding, VX_UI_DATA_BINDING_PROTOCOL)
