#pragma once

#include <string>

#include "CorvixNativeUI/Data/UIDataPage/VXUIDataBindingsContainer.h"
#include "Platform/AppKit/Image.h"

// A property page of the managed program: its identity, its name and image for an object, its
// bindings and its view.
#define VX_UI_DATA_PAGE_PROTOCOL(X, C)                                                                   \
  X(C, ns::UUID, id, "id", const)                                                                        \
  X(C, std::string, nameForDataContainer, "nameForDataContainer:", const, const objc::Ref<VXDataContainer>&) \
  X(C, objc::Ref<ns::Image>, imageForDataContainer, "imageForDataContainer:", const,                      \
    const objc::Ref<VXDataContainer>&)                                                                   \
  X(C, objc::Ref<VXUIDataBindingsContainer>, bindingsContainer, "bindingsContainer", const)               \
  X(C, objc::Ref<ns::View>, view, "view", const)

class VXUIDataPage {
 public:
  virtual ~VXUIDataPage() = default;
  OBJC_PROTOCOL_MEMBERS(VX_UI_DATA_PAGE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXUIDataPage, VX_UI_DATA_PAGE_PROTOCOL)
