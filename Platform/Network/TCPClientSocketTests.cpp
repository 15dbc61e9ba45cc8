/*
 * Runs the client socket against loopback listeners and checks the callbacks a recording delegate
 * receives. Connects and lookups finish on other threads, so tests wait on the recorder's
 * condition variable before they look at events. Delegate queues are mostly concurrent, so that
 * order and mutual exclusion have to come from the socket itself.
 */
#include "Platform/Network/TCPClientSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "testsupport/LoopbackTCPListener.h"

namespace {

using namespace std::chrono_literals;
// Bounds a wait that would otherwise hang; a wait that is met ends at once.
constexpr auto patience = 20s;

using Listener = LoopbackTCPListener;
using FullListener = FullLoopbackTCPListener;
const auto closedPort = &LoopbackTCPListener::closedPort;

// Stores each callback as an event and counts callbacks that ran at the same time.
class Recorder final : public ns::TCPClientSocketDelegate {
 public:
  struct Event {
    bool connected;
    ns::ErrorRef error;
  };
  void socketDidConnect(ns::TCPClientSocket&, const std::string& host, std::uint16_t port) override {
    {
      // Stored before the event is recorded, so a test woken by the event already sees the host.
      std::lock_guard lock(mutex_);
      host_ = host;
      port_ = port;
    }
    record({true, nullptr});
  }
  void socketDidDisconnect(ns::TCPClientSocket&, const ns::ErrorRef& error) override { record({false, error}); }

  // The events once there are at least n, or what came within the patience.
  std::vector<Event> waitFor(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, patience, [&] { return events_.size() >= n; });
    return events_;
  }
  int overlaps() const { return overlaps_; }
  std::string host() {
    std::lock_guard lock(mutex_);
    return host_;
  }

 private:
  void record(Event event) {
    // The exchange returns the old value, so true means another callback has not left yet. The
    // yield that follows gives such an overlap more chance to show.
    if (inside_.exchange(true)) ++overlaps_;
    std::this_thread::yield();
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    inside_ = false;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::atomic<bool> inside_{false};
  std::atomic<int> overlaps_{0};
  std::string host_;
  std::uint16_t port_ = 0;
};

dispatch::QueueRef concurrentQueue() {
  return dispatch::Queue::make("socket-test", {.concurrent = true, .qos = dispatch::QoS::utility});
}

TEST(TCPClientSocketTests, ConnectsAndDisconnectsOnceAndCanConnectAgain) {
  Listener listener;
  const auto recorder = std::make_shared<Recorder>();
  const auto socket = ns::TCPClientSocket::make(recorder, concurrentQueue());
  ASSERT_TRUE(socket->connect("localhost", listener.port()));
  auto events = recorder->waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].connected);
  // The delegate gets the name as it was passed to connect, not the address it resolved to.
  EXPECT_EQ(recorder->host(), "localhost");
  EXPECT_TRUE(socket->isConnected());
  // Already connected: refused at once.
  const auto again = socket->connect("localhost", listener.port());
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error()->domain(), ns::TCPClientSocket::errorDomain);
  EXPECT_EQ(again.error()->code(), ns::TCPClientSocket::badArgument);
  socket->disconnect();
  // The second call finds the socket idle and must report nothing; a surplus event would also show
  // as a wrong entry at index 2 below.
  socket->disconnect();
  events = recorder->waitFor(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[1].connected);
  EXPECT_EQ(events[1].error, nullptr);
  ASSERT_TRUE(socket->connect("127.0.0.1", listener.port()));
  EXPECT_TRUE(recorder->waitFor(3).at(2).connected);
  socket->disconnect();
  EXPECT_EQ(recorder->waitFor(4).size(), 4u);
}

TEST(TCPClientSocketTests, FailuresComeThroughTheDisconnectedCallback) {
  FullListener full;
  // A time-out of 0 sets no timer. Names under "invalid" are reserved never to resolve, and the
  // full listener leaves a connect pending, so only the 0.3 second timer can end the last case.
  const struct {
    const char* what;
    std::string host;
    std::uint16_t port;
    double timeout;
    const char* domain;
    std::int64_t code;
  } cases[] = {
      {"a closed port", "127.0.0.1", closedPort(), 0, "NSPOSIXErrorDomain", ECONNREFUSED},
      {"a name that does not resolve", "no-such-host.invalid", 22, 0, ns::TCPClientSocket::errorDomain,
       ns::TCPClientSocket::hostNotFound},
      {"a pending connect past its time-out", "127.0.0.1", full.port(), 0.3, ns::TCPClientSocket::errorDomain,
       ns::TCPClientSocket::connectTimeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto recorder = std::make_shared<Recorder>();
    const auto socket = ns::TCPClientSocket::make(recorder, concurrentQueue());
    // The call itself succeeds even in these cases; the failure comes later as an event.
    ASSERT_TRUE(socket->connect(c.host, c.port, c.timeout));
    const auto events = recorder->waitFor(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].connected);
    ASSERT_NE(events[0].error, nullptr);
    EXPECT_EQ(events[0].error->domain(), c.domain);
    EXPECT_EQ(events[0].error->code(), c.code);
    EXPECT_FALSE(socket->isConnected());
  }
}

TEST(TCPClientSocketTests, BadArgumentsRefuseAtOnce) {
  const auto recorder = std::make_shared<Recorder>();
  const auto socket = ns::TCPClientSocket::make(recorder, concurrentQueue());
  // The explicit length of 3 keeps the NUL inside the string; the bare literal would stop at "a".
  for (const std::string& host : {std::string(), std::string("a\0b", 3)}) {
    const auto refused = socket->connect(host, 80);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error()->code(), ns::TCPClientSocket::badArgument);
  }
  FullListener full;
  // Accepted because the refusals left the socket idle. The next call is refused since this
  // attempt is still pending.
  ASSERT_TRUE(socket->connect("127.0.0.1", full.port()));
  EXPECT_FALSE(socket->connect("127.0.0.1", full.port()));
  socket->disconnect();
  const auto events = recorder->waitFor(1);
  // Only the disconnect is reported; the three refusals made no callback.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].error, nullptr);
}

TEST(TCPClientSocketTests, CallbacksRunOneAtATimeInOrderAndStopWithTheDelegate) {
  Listener listener;
  const auto recorder = std::make_shared<Recorder>();
  const auto socket = ns::TCPClientSocket::make(recorder, concurrentQueue());
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(socket->connect("127.0.0.1", listener.port()));
    // Each earlier round leaves two events and this connect adds one: round 3 waits for 7.
    ASSERT_EQ(recorder->waitFor(2 * i + 1).size(), static_cast<std::size_t>(2 * i + 1));
    socket->disconnect();
  }
  const auto events = recorder->waitFor(40);
  ASSERT_EQ(events.size(), 40u);
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].connected, i % 2 == 0) << i;
  EXPECT_EQ(recorder->overlaps(), 0);

  // Cleared before its callbacks run: none reaches the old delegate.
  const auto blocked = dispatch::Queue::make("blocked");
  std::mutex gate;
  // Locked before the block is queued, so the block is sure to wait and hold up everything queued
  // behind it.
  std::unique_lock hold(gate);
  blocked->async([&] { std::lock_guard wait(gate); });
  const auto silent = std::make_shared<Recorder>();
  const auto cleared = ns::TCPClientSocket::make(silent, blocked);
  ASSERT_TRUE(cleared->connect("127.0.0.1", closedPort()));
  // Whether the refusal or this call ends the attempt first, a disconnected callback is queued
  // behind the gate.
  cleared->disconnect();
  cleared->clearDelegate();
  hold.unlock();
  // Returns only after the blocks queued earlier, the socket's drain among them, have run.
  blocked->sync([] {});
  // Zero events satisfy the wait at once, so this reads the record without delay.
  EXPECT_TRUE(silent->waitFor(0).empty());
}

}  // namespace
