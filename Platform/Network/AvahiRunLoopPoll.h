#pragma once

#include <avahi-common/watch.h>

#include <memory>
#include <vector>

#include "Platform/Dispatch/RunLoop.h"

namespace ns {

// Avahi's event loop interface over a thread's run loop, in its default mode: watches are
// descriptors the loop polls, time-outs bound its waits. Avahi's callbacks therefore run on that
// thread whenever its loop runs.
class AvahiRunLoopPoll final : public RunLoopEventSource {
 public:
  // The poll of the calling thread's run loop, made and added to it on first use.
  static AvahiRunLoopPoll& current();
  AvahiRunLoopPoll();
  ~AvahiRunLoopPoll() override;
  AvahiRunLoopPoll(const AvahiRunLoopPoll&) = delete;
  AvahiRunLoopPoll& operator=(const AvahiRunLoopPoll&) = delete;

  const AvahiPoll* api() const { return &api_; }

  Clock::duration prepare(std::vector<pollfd>& fds) override;
  bool dispatch(std::span<const pollfd> fds) override;

  struct Watch;
  struct Timeout;

 private:
  static AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent event, AvahiWatchCallback callback,
                              void* userdata);
  static void watchUpdate(AvahiWatch* watch, AvahiWatchEvent event);
  static AvahiWatchEvent watchGetEvents(AvahiWatch* watch);
  static void watchFree(AvahiWatch* watch);
  static AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* tv, AvahiTimeoutCallback callback,
                                  void* userdata);
  static void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* tv);
  static void timeoutFree(AvahiTimeout* timeout);
  void collect();

  AvahiPoll api_;
  std::vector<std::unique_ptr<Watch>> watches_;
  std::vector<std::unique_ptr<Timeout>> timeouts_;
  std::vector<Watch*> prepared_;
  int dispatching_ = 0;
};

}  // namespace ns
