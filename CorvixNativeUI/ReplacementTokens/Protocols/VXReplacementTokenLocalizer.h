#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Protocol.h"

// The managed program's translations for its tokens' texts; native code never calls it.
#define VX_REPLACEMENT_TOKEN_LOCALIZER_PROTOCOL(X, C) \
  X(C, std::optional<std::string>, localizeString, "localizeString:", , const std::optional<std::string>&)

class VXReplacementTokenLocalizer {
 public:
  virtual ~VXReplacementTokenLocalizer() = default;
  OBJC_PROTOCOL_MEMBERS(VX_REPLACEMENT_TOKEN_LOCALIZER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReplacementTokenLocalizer, VX_REPLACEMENT_TOKEN_LOCALIZER_PROTOCOL)
