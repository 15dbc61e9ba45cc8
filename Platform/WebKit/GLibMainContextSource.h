#pragma once

#include <memory>
#include <vector>

#include "Platform/Dispatch/RunLoop.h"

namespace ns {

// Serves GLib's default main context from a run loop: each pass prepares the context, waits on its
// descriptors together with the loop's own, then checks and dispatches it. The context is acquired
// by the owning thread for good, so the engine's callbacks all arrive there.
class GLibMainContextSource final : public RunLoopEventSource {
 public:
  GLibMainContextSource();
  ~GLibMainContextSource() override;

  Clock::duration prepare(std::vector<pollfd>& fds) override;
  bool dispatch(std::span<const pollfd> fds) override;

 private:
  struct Pass;
  // Passes nest when a dispatched callback runs the loop again; each pops its own on dispatch.
  std::vector<std::unique_ptr<Pass>> passes_;
};

}  // namespace ns
