#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// What the managed program asks of the computer picker: which tabs it offers, whether several
// computers may be picked, the Bonjour service types to browse and the Custom tab's first text
// (entries separated by ";"). Read-only once made.
class VXComputerPickerSettings final : public objc::Object {
 public:
  struct Fields {
    bool bonjourIsEnabled = false;
    bool customEntryIsEnabled = false;
    bool canAddMultiple = false;
    bool supportsMultipleDestinationHosts = false;
    std::vector<std::string> serviceTypes;
    std::string hosts;
  };

  VXComputerPickerSettings() = default;
  static objc::Ref<VXComputerPickerSettings> make(Fields fields);
  OBJC_OBJECT
  void initWithFields(Fields fields) { fields_ = std::move(fields); }

  bool bonjourIsEnabled() const { return fields_.bonjourIsEnabled; }
  bool customEntryIsEnabled() const { return fields_.customEntryIsEnabled; }
  bool canAddMultiple() const { return fields_.canAddMultiple; }
  bool supportsMultipleDestinationHosts() const { return fields_.supportsMultipleDestinationHosts; }
  const std::vector<std::string>& serviceTypes() const { return fields_.serviceTypes; }
  const std::string& hosts() const { return fields_.hosts; }

 private:
  Fields fields_;
};
