#pragma once

#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

// Packs a folder's contents into one archive file, and unpacks such a file into a folder.
#define VX_COMPRESSOR_PROTOCOL(X, C)                                                                                  \
  X(C, ns::Result<void>, compressItemsAtPath, "compressItemsAtPath:toFileAtPath:error:", , const std::string&,       \
    const std::string&)                                                                                               \
  X(C, ns::Result<void>, decompressFileAtPath, "decompressFileAtPath:toDirectoryAtPath:error:", , const std::string&, \
    const std::string&)

class VXCompressor {
 public:
  virtual ~VXCompressor() = default;
  OBJC_PROTOCOL_MEMBERS(VX_COMPRESSOR_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCompressor, VX_COMPRESSOR_PROTOCOL)
