#pragma once

#include <string>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "Platform/AppKit/Image.h"

// What the managed program offers to edit an object: a name and image for it, whether these pages
// can edit it, and the pages (or page groups) for it.
#define VX_UI_DATA_PAGES_CONTAINER_PROTOCOL(X, C)                                                        \
  X(C, std::string, nameForDataContainer, "nameForDataContainer:", const, const objc::Ref<VXDataContainer>&) \
  X(C, objc::Ref<ns::Image>, imageForDataContainer, "imageForDataContainer:", const,                      \
    const objc::Ref<VXDataContainer>&)                                                                   \
  X(C, bool, acceptsDataContainer, "acceptsDataContainer:", const, const objc::Ref<VXDataContainer>&)    \
  X(C, objc::Array, dataPagesForDataContainer, "dataPagesForDataContainer:", const,                       \
    const objc::Ref<VXDataContainer>&)

class VXUIDataPagesContainer {
 public:
  virtual ~VXUIDataPagesContainer() = default;
  OBJC_PROTOCOL_MEMBERS(VX_UI_DATA_PAGES_CONTAINER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXUIDataPagesContainer, VX_UI_DATA_PAGES_CONTAINER_PROTOCOL)
