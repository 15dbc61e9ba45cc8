#pragma once

#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Protocol.h"

// The icon of a replacement token, as the managed program names it.
#define VX_REPLACEMENT_TOKEN_IMAGE_PROTOCOL(X, C) X(C, objc::Ref<ns::Image>, nsImage, "nsImage", const)

class VXReplacementTokenImage {
 public:
  virtual ~VXReplacementTokenImage() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_IMAGE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenImage, VX_REPLACEMENT_TOKEN_IMAGE_PROTOCOL)
