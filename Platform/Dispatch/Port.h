#pragma once

#include <chrono>
#include <memory>

#include "Platform/ObjC/Object.h"

namespace ns {

class Port;
using PortRef = std::shared_ptr<Port>;

// A message port on an eventfd: a message sent to it makes a run loop that watches it return from
// its wait. Messages carry no components.
class Port : public objc::Object {
 public:
  static PortRef make();
  Port();
  ~Port() override;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  OBJC_OBJECT

  // False when the message could not be queued before the limit passed.
  bool send(std::chrono::steady_clock::duration limit);
  // Takes the queued messages; true when there were any.
  bool receive();
  int fileDescriptor() const { return fd_; }

 private:
  int fd_;
};

}  // namespace ns
