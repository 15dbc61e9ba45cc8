#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

#define VX_SDK_ANSI_FILE_SERVICE_PROTOCOL(X, C) \
  X(C, std::string, convertANSITextFileToPlainTextString, "convertANSITextFileToPlainTextStringWithANSIFilePath:", , const std::string&)

// Turns an ANSI text file (terminal output with escape sequences) into plain text; implemented by
// the managed program.
class VXSDKANSIFileService {
 public:
  virtual ~VXSDKANSIFileService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_ANSI_FILE_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKANSIFileService, VX_SDK_ANSI_FILE_SERVICE_PROTOCOL)
