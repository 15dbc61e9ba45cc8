#pragma once

#include <optional>

#include "CorvixNativeUI/UI/Generic/VXComboBox.h"
#include "CorvixNativeUI/UI/Specialized/ComboBoxCredentialList/VXComboBoxCredentialListDataSource.h"

// The credential list of a combo box (credentialListItems): setting items installs a data source
// serving and completing their names and a table delegate drawing the rows, both held by the box
// as associated objects (it refers to them weakly) until the next setting; nothing returns the box
// to its own entries and lets both go.
std::optional<VXComboBoxCredentialListDataSource::Items> vx_credentialListItems(const VXComboBox& comboBox);
void vx_setCredentialListItems(VXComboBox& comboBox, const std::optional<VXComboBoxCredentialListDataSource::Items>& items);
