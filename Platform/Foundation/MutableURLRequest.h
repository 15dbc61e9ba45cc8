#pragma once

#include "Platform/Foundation/URLRequest.h"

namespace ns {

// A request whose URL, policy, time-out, method and header fields may change (NSMutableURLRequest).
class MutableURLRequest final : public URLRequest {
 public:
  using URLRequest::URLRequest;
  OBJC_OBJECT
};

}  // namespace ns
