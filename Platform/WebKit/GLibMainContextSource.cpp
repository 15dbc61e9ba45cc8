/*
 * Splits one iteration of GLib's context around the run loop's own poll. prepare() passes on
 * GLib's descriptors and time-out and stacks a Pass; dispatch() pops the newest one, fills in the
 * poll results and runs the ready sources.
 */
#include "Platform/WebKit/GLibMainContextSource.h"

#include <glib.h>

#include <algorithm>

namespace ns {

struct GLibMainContextSource::Pass {
  gint maxPriority = 0;
  std::vector<GPollFD> fds;
};

GLibMainContextSource::GLibMainContextSource() { g_main_context_acquire(g_main_context_default()); }

GLibMainContextSource::~GLibMainContextSource() { g_main_context_release(g_main_context_default()); }

RunLoopEventSource::Clock::duration GLibMainContextSource::prepare(std::vector<pollfd>& fds) {
  GMainContext* context = g_main_context_default();
  auto pass = std::make_unique<Pass>();
  const bool ready = g_main_context_prepare(context, &pass->maxPriority);
  gint timeoutMs = -1;
  // Eight is a first guess. The query returns the number it needs, so 11 descriptors grow the
  // vector to 11 and repeat the query, while 3 shrink it.
  pass->fds.resize(8);
  for (;;) {
    const gint needed = g_main_context_query(context, pass->maxPriority, &timeoutMs, pass->fds.data(),
                                             static_cast<gint>(pass->fds.size()));
    if (needed <= static_cast<gint>(pass->fds.size())) {
      pass->fds.resize(static_cast<std::size_t>(needed));
      break;
    }
    pass->fds.resize(static_cast<std::size_t>(needed));
  }
  for (const auto& fd : pass->fds) fds.push_back({.fd = fd.fd, .events = static_cast<short>(fd.events), .revents = 0});
  passes_.push_back(std::move(pass));
  if (ready || timeoutMs == 0) return Clock::duration::zero();
  // A negative GLib time-out means no limit, so it must not be converted to milliseconds.
  if (timeoutMs < 0) return Clock::duration::max();
  return std::chrono::milliseconds(timeoutMs);
}

bool GLibMainContextSource::dispatch(std::span<const pollfd> fds) {
  if (passes_.empty()) return false;
  const std::unique_ptr<Pass> pass = std::move(passes_.back());
  passes_.pop_back();
  // Results are matched by position, so fds must keep the order in which prepare() appended them.
  const std::size_t count = std::min(fds.size(), pass->fds.size());
  for (std::size_t i = 0; i < count; ++i) pass->fds[i].revents = static_cast<gushort>(fds[i].revents);
  GMainContext* context = g_main_context_default();
  if (!g_main_context_check(context, pass->maxPriority, pass->fds.data(), static_cast<gint>(pass->fds.size()))) return false;
  g_main_context_dispatch(context);
  return true;
}

}  // namespace ns
