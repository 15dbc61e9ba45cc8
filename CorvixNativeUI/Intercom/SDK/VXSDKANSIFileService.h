#pragma once

#include <string>

#include "Platform/ObjC/ForeignObject.h"

// Turns an ANSI text file (terminal output with escape sequences) into plain text; implemented by
// the managed program.
class VXSDKANSIFileService {
 public:
  virtual ~VXSDKANSIFileService() = default;
  virtual std::string convertANSITextFileToPlainTextString(const std::string& ansiFilePath) = 0;
};

class VXSDKANSIFileServiceForeignAdapter final : public VXSDKANSIFileService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  std::string convertANSITextFileToPlainTextString(const std::string& ansiFilePath) override;
};
