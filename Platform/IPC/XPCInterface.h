#pragma once

#include <string>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Selector.h"

namespace ns {

// What a connection serves or calls: the selectors of one runtime protocol (NSXPCInterface).
class XPCInterface final : public objc::Object {
 public:
  explicit XPCInterface(std::string protocol) : protocol_(std::move(protocol)) {}
  // The protocol by name; raises NSInvalidArgumentException when no such protocol is registered.
  static objc::Ref<XPCInterface> interfaceWithProtocol(const std::string& protocol);
  OBJC_OBJECT

  const std::string& protocolName() const { return protocol_; }
  bool declares(const objc::Selector& selector) const;

 private:
  std::string protocol_;
};

}  // namespace ns
