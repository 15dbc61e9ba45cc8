#pragma once

// A row of the credential picker's table: a credential or a group heading (C++ only; the picker
// tells the two apart by their class).
class VXCredentialPickerWindowControllerRow {
 public:
  virtual ~VXCredentialPickerWindowControllerRow() = default;
};
