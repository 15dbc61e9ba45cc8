#pragma once

#include <cstdint>
#include <string>

#include "Platform/Network/TCPClientSocket.h"

// The socket's two callbacks as the port monitor and the port check take them; both are optional.
class VXSocketDelegate {
 public:
  virtual ~VXSocketDelegate() = default;
  virtual void socketDidConnect(ns::TCPClientSocket&, const std::string&, std::uint16_t) {}
  virtual void socketDidDisconnect(ns::TCPClientSocket&, const ns::ErrorRef&) {}
};
