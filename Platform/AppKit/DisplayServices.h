#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/ObjC/Value.h"

namespace ns {

// The model's displays as the display services know them: each display's vendor, model and serial
// numbers, and the display connectors' information dictionaries ("DisplayVendorID",
// "DisplayProductID", "DisplaySerialNumber", "DisplayProductName" by locale). Like the screens they
// are the model's own, empty until a test sets them.
class DisplayServices {
 public:
  struct Display {
    std::uint32_t displayID = 0;
    std::uint32_t vendor = 0;
    std::uint32_t model = 0;
    std::uint32_t serial = 0;
  };

  static std::vector<Display> displays();
  static void setDisplays(std::vector<Display> displays);
  // An unknown display has vendor, model and serial 0, as the platform answers.
  static Display display(std::uint32_t displayID);

  static std::vector<objc::Dictionary> connectorInformation();
  static void setConnectorInformation(std::vector<objc::Dictionary> information);
};

}  // namespace ns
