/*
 * Lets Avahi's C callbacks be driven by a thread's run loop. Avahi creates, changes and frees
 * watches and time-outs through the function table in api_. On each pass the loop calls prepare(),
 * which lists the descriptors to poll and the longest wait, and then dispatch(), which runs the
 * callbacks that are due. Freeing only marks an entry; collect() erases it when no dispatch is
 * running, so a callback may free any entry, its own included.
 */
#include "Platform/Network/AvahiRunLoopPoll.h"

#include <sys/time.h>

#include <algorithm>
#include <utility>

// Avahi names these types in its C interface and leaves their definition to the poll.
struct AvahiWatch {
  ns::AvahiRunLoopPoll* owner;
  int fd;
  AvahiWatchEvent events;
  // The events being delivered: set just before the callback and zero again after it, so
  // watchGetEvents() answers zero outside the callback.
  AvahiWatchEvent seen;
  AvahiWatchCallback callback;
  void* userdata;
  bool freed;
};

struct AvahiTimeout {
  ns::AvahiRunLoopPoll* owner;
  bool enabled;
  timeval when;
  AvahiTimeoutCallback callback;
  void* userdata;
  bool freed;
};

namespace ns {

struct AvahiRunLoopPoll::Watch : AvahiWatch {};
struct AvahiRunLoopPoll::Timeout : AvahiTimeout {};

namespace {

RunLoopEventSource::Clock::duration untilTime(const timeval& when) {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  // Each part may be negative while the sum is right: from 9 s 900000 us to 10 s 200000 us is 1 s
  // - 700000 us = 300 ms.
  const auto left = std::chrono::seconds(when.tv_sec - now.tv_sec) + std::chrono::microseconds(when.tv_usec - now.tv_usec);
  // A time already past counts as zero, which dispatch() takes as due.
  return std::max<RunLoopEventSource::Clock::duration>(left, RunLoopEventSource::Clock::duration::zero());
}

thread_local std::shared_ptr<AvahiRunLoopPoll> currentPoll;

}  // namespace

AvahiRunLoopPoll& AvahiRunLoopPoll::current() {
  if (!currentPoll) {
    currentPoll = std::make_shared<AvahiRunLoopPoll>();
    RunLoop::current().addEventSource(currentPoll, RunLoop::defaultMode);
  }
  return *currentPoll;
}

// The table holds the address of this object, from which watchNew() and timeoutNew() find their
// poll, so the object must stay where it was made.
AvahiRunLoopPoll::AvahiRunLoopPoll()
    : api_{.userdata = this,
           .watch_new = &watchNew,
           .watch_update = &watchUpdate,
           .watch_get_events = &watchGetEvents,
           .watch_free = &watchFree,
           .timeout_new = &timeoutNew,
           .timeout_update = &timeoutUpdate,
           .timeout_free = &timeoutFree} {}

AvahiRunLoopPoll::~AvahiRunLoopPoll() = default;

AvahiWatch* AvahiRunLoopPoll::watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent event,
                                       AvahiWatchCallback callback, void* userdata) {
  auto* poll = static_cast<AvahiRunLoopPoll*>(api->userdata);
  auto watch = std::make_unique<Watch>();
  *static_cast<AvahiWatch*>(watch.get()) = {poll, fd, event, static_cast<AvahiWatchEvent>(0), callback, userdata, false};
  poll->watches_.push_back(std::move(watch));
  return poll->watches_.back().get();
}

// Takes effect at the next prepare(), which copies the events into the descriptor list.
void AvahiRunLoopPoll::watchUpdate(AvahiWatch* watch, AvahiWatchEvent event) { watch->events = event; }

AvahiWatchEvent AvahiRunLoopPoll::watchGetEvents(AvahiWatch* watch) { return watch->seen; }

void AvahiRunLoopPoll::watchFree(AvahiWatch* watch) {
  watch->freed = true;
  watch->owner->collect();
}

AvahiTimeout* AvahiRunLoopPoll::timeoutNew(const AvahiPoll* api, const struct timeval* tv,
                                           AvahiTimeoutCallback callback, void* userdata) {
  auto* poll = static_cast<AvahiRunLoopPoll*>(api->userdata);
  auto timeout = std::make_unique<Timeout>();
  *static_cast<AvahiTimeout*>(timeout.get()) = {poll, tv != nullptr, tv ? *tv : timeval{}, callback, userdata, false};
  poll->timeouts_.push_back(std::move(timeout));
  return poll->timeouts_.back().get();
}

void AvahiRunLoopPoll::timeoutUpdate(AvahiTimeout* timeout, const struct timeval* tv) {
  timeout->enabled = tv != nullptr;
  if (tv) timeout->when = *tv;
}

void AvahiRunLoopPoll::timeoutFree(AvahiTimeout* timeout) {
  timeout->freed = true;
  timeout->owner->collect();
}

// Freed watches and time-outs go only when no dispatch still walks over them.
void AvahiRunLoopPoll::collect() {
  // Erasing here would destroy an entry whose callback is still on the stack. dispatch() calls
  // collect() again when it is done.
  if (dispatching_ > 0) return;
  std::erase_if(watches_, [](const auto& w) { return w->freed; });
  std::erase_if(timeouts_, [](const auto& t) { return t->freed; });
}

RunLoopEventSource::Clock::duration AvahiRunLoopPoll::prepare(std::vector<pollfd>& fds) {
  collect();
  prepared_.clear();
  for (const auto& watch : watches_) {
    if (watch->freed) continue;
    // Kept in step with the descriptors: entry i here belongs to the i-th descriptor this call
    // adds, and dispatch() pairs them by that index.
    prepared_.push_back(watch.get());
    fds.push_back({.fd = watch->fd, .events = static_cast<short>(watch->events), .revents = 0});
  }
  // The wait when no time-out is enabled; an enabled one can only shorten it.
  Clock::duration wait = std::chrono::hours(24);
  for (const auto& timeout : timeouts_)
    if (!timeout->freed && timeout->enabled) wait = std::min(wait, untilTime(timeout->when));
  return wait;
}

bool AvahiRunLoopPoll::dispatch(std::span<const pollfd> fds) {
  // Taken out of the member because a callback may run the loop again, and the nested prepare()
  // refills prepared_. The raw pointers stay valid meanwhile, since collect() does nothing while
  // dispatching_ is above zero.
  const auto watches = std::exchange(prepared_, {});
  ++dispatching_;
  bool ran = false;
  for (std::size_t i = 0; i < watches.size() && i < fds.size(); ++i) {
    Watch* watch = watches[i];
    if (watch->freed || fds[i].revents == 0) continue;
    watch->seen = static_cast<AvahiWatchEvent>(fds[i].revents);
    watch->callback(watch, watch->fd, watch->seen, watch->userdata);
    if (!watch->freed) watch->seen = static_cast<AvahiWatchEvent>(0);
    ran = true;
  }
  // Time-outs made by the callbacks above wait for the next pass.
  std::vector<Timeout*> due;
  // Gathered before any of them runs: a time-out callback may add to timeouts_, which would
  // invalidate this iteration.
  for (const auto& timeout : timeouts_)
    if (!timeout->freed && timeout->enabled && untilTime(timeout->when) == Clock::duration::zero())
      due.push_back(timeout.get());
  for (Timeout* timeout : due) {
    // An earlier callback in this pass may have freed or disabled it.
    if (timeout->freed || !timeout->enabled) continue;
    // Disabled first, so it fires once and the callback can arm it again through timeoutUpdate().
    timeout->enabled = false;
    timeout->callback(timeout, timeout->userdata);
    ran = true;
  }
  --dispatching_;
  collect();
  return ran;
}

}  // namespace ns
