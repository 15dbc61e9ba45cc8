/*
 * Exercises connections over Unix sockets inside one test process: the main thread owns the server
 * and runs its run loop while a second thread plays the client. Where the identity of a process or
 * a user matters, a forked child takes the peer's part. The fixture points the runtime folder at a
 * temporary one, so socket files stay apart from the user's own. Several tests go beneath the
 * connection and write raw bytes or accept raw sockets, to reach states a well-behaved client
 * would not produce. Results cross between threads in atomics, or in plain variables read after
 * the join.
 */
#include "Platform/IPC/Connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ChildProcessRun.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;
// An upper bound for waits that should end much sooner, so a slow machine does not fail a test and
// a passing one does not pay for it.
constexpr auto patience = 20s;

// The name of the exception the body raises, or "" when it raises none.
std::string raisedBy(const std::function<void()>& body) {
  // Only ns::Exception is turned into a name; anything else passes through to the caller.
  try {
    body();
  } catch (const ns::Exception& e) {
    return e.name();
  }
  return "";
}

// Runs the body on a thread of its own while the main run loop serves the connections made there.
bool runAsPeer(const std::function<void()>& body) {
  // Atomic because the peer thread sets it while the main run loop's condition reads it.
  std::atomic<bool> done{false};
  std::thread peer([&] {
    body();
    // An ASSERT that fails inside the body returns from the body alone, so this line is still
    // reached and the main loop stops waiting.
    done = true;
  });
  // The calls the body makes are answered by this loop, so blocking here in a plain join would
  // leave them without a reply.
  const bool finished = ns::RunLoop::main().runUntil([&] { return done.load(); }, patience);
  // The join comes before the return because the body and the flag are captured by reference from
  // frames that are about to end.
  peer.join();
  return finished;
}

// The object a connection offers: keeps what the peer hands it, echoes, fails, and calls back.
struct Root {
  // Filled by setRemoteProxyObject: and used by askRemote:, so a peer must send the first before
  // the second.
  objc::Value remote;
  // The handler captures this, so a Root must stay at one address for as long as its object can be
  // called.
  objc::Ref<objc::ForeignObject> object =
      objc::ForeignObject::make({}, [this](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
        const auto& name = selector.name();
        if (name == "setRemoteProxyObject:") remote = args[0];
        if (name == "echo:") return args[0];
        // Calls back into the peer while the peer is still waiting for askRemote: to return, so it
        // needs a client that serves calls during its own wait.
        if (name == "askRemote:") return objc::send(remote, "answer:", args[0]);
        if (name == "fail") throw ns::Exception("CorvixTestException", "failed on purpose");
        // The error is returned as an ordinary result; the caller's sendWithError is what
        // separates it from a value.
        if (name == "openFile:error:") return objc::Value(ns::Error::make("CorvixTestDomain", 4));
        return objc::Value();
      });
};

// The client's side of the callback: "hello" comes back as "peer says hello". The argument must be
// a string, since it is dereferenced without a check.
objc::Ref<objc::ForeignObject> answerer() {
  return objc::ForeignObject::make({}, [](objc::Selector selector, std::span<const objc::Value> args) -> objc::Value {
    if (selector.name() == "answer:") return "peer says " + *args[0].string();
    return objc::Value();
  });
}

// Member order matters: the folder exists before the environment variable takes its path, and the
// variable is torn down before the folder. The process number in the name keeps test runs going on
// at the same time apart.
class ConnectionTests : public ::testing::Test {
 protected:
  std::string path() const { return ns::Connection::socketPath(name); }

  TemporaryFolder runtime;
  ScopedEnvironmentVariable xdg{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  const std::string name = "corvix-test-" + std::to_string(::getpid());
  Root root;
};

TEST_F(ConnectionTests, APeerCallsTheRootObjectAndIsCalledBackDuringItsCall) {
  auto server = ns::Connection::make();
  server->setRootObject(objc::Value(root.object));
  ASSERT_TRUE(server->registerName(name));
  EXPECT_EQ(ns::Connection::socketPath(name), (runtime / "corvix" / name).string());

  std::string echoed, callback, failure, errorDomain;
  // Starts as true, so the later check for nil proves that the call really replaced it.
  objc::Value errorResult = true;
  bool sameProxy = false;
  ASSERT_TRUE(runAsPeer([&] {
    auto client = ns::Connection::connectionWithRegisteredName(name);
    ASSERT_TRUE(client);
    EXPECT_TRUE(client->isValid());
    const auto proxy = client->rootProxy();
    ASSERT_TRUE(proxy.object());
    // Asking twice for the root must give the same proxy, not a second one for the same remote
    // object.
    sameProxy = *client->rootProxy().object() == *proxy.object();
    echoed = objc::description(objc::send(proxy, "echo:", objc::Dictionary{{"list", objc::Array{1, "two", 3.5}}}));
    // The answerer is a temporary that the client does not keep, so the callback on the next line
    // also shows that an object handed to the peer stays alive.
    objc::send(proxy, "setRemoteProxyObject:", objc::Value(answerer()));
    callback = objc::send<std::string>(proxy, "askRemote:", "hello");
    failure = raisedBy([&] { objc::send(proxy, "fail"); });
    ns::ErrorRef error;
    errorResult = objc::sendWithError(proxy, "openFile:error:", error, "x");
    if (error) errorDomain = error->domain();
  }));
  EXPECT_EQ(echoed, "{list = (1, two, 3.5); }");
  EXPECT_TRUE(sameProxy);
  EXPECT_EQ(callback, "peer says hello");
  EXPECT_EQ(failure, "CorvixTestException");
  EXPECT_TRUE(errorResult.isNil());
  EXPECT_EQ(errorDomain, "CorvixTestDomain");
  EXPECT_TRUE(root.remote.object());
}

TEST_F(ConnectionTests, InvalidatingEndsThePeersConnectionAndRemovesTheSocket) {
  auto server = ns::Connection::make();
  server->setRootObject(objc::Value(root.object));
  ASSERT_TRUE(server->registerName(name));
  // These flags pass between the two threads, and the connected and go flags also order them:
  // connect, invalidate, observe the end, finish.
  std::atomic<bool> connected{false}, sawEnd{false}, go{false}, told{false}, toldOnce{false};
  std::string afterEnd;
  std::thread peer([&] {
    auto client = ns::Connection::connectionWithRegisteredName(name);
    if (!client) return;
    // Fetched while the server is alive and kept, so that a call can be tried on it after the
    // connection has ended.
    const auto proxy = client->rootProxy();
    int deaths = 0;
    const auto token = ns::NotificationCenter::defaultCenter()->addObserver(
        ns::Connection::didDieNotification, objc::Value(client), [&](const auto&) { ++deaths; });
    connected = true;
    sawEnd = ns::RunLoop::current().runUntil([&] { return !client->isValid(); }, patience);
    told = ns::RunLoop::current().runUntil([&] { return deaths > 0; }, patience);
    // The condition is never true, so this runs the loop for the full 50 ms and gives a second,
    // unwanted notification time to arrive before the count is compared with 1.
    ns::RunLoop::current().runUntil([] { return false; }, 50ms);
    toldOnce = deaths == 1;
    ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
    afterEnd = raisedBy([&] { objc::send(proxy, "echo:", 1); });
    go = true;
  });
  // The server must not be invalidated before the observer is registered, or the client could miss
  // the notification it is meant to count.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return connected.load(); }, patience));
  EXPECT_EQ(server->sendPort(), server->receivePort());
  server->invalidate();
  EXPECT_FALSE(server->isValid());
  EXPECT_FALSE(server->receivePort()->isValid());
  EXPECT_TRUE(server->rootObject().isNil());
  // Keeps the main loop running until the peer has made its last call, which is the one expected
  // to fail.
  ns::RunLoop::main().runUntil([&] { return go.load(); }, patience);
  peer.join();
  EXPECT_TRUE(sawEnd);
  EXPECT_TRUE(told);
  EXPECT_TRUE(toldOnce);
  EXPECT_EQ(afterEnd, "NSInvalidSendPortException");
  EXPECT_FALSE(std::filesystem::exists(runtime / "corvix" / name));
  // With the socket file gone, a new client has nothing to connect to.
  EXPECT_FALSE(ns::Connection::connectionWithRegisteredName(name));
}

TEST_F(ConnectionTests, ServingChildrenOnlyClosesAnyOtherPeerUnread) {
  auto server = ns::Connection::make();
  server->setRootObject(objc::Value(root.object));
  server->setServesChildProcessesOnly(true);
  ASSERT_TRUE(server->registerName(name));
  EXPECT_TRUE(server->servesChildProcessesOnly());
  // This process is not its own child.
  std::string raised;
  // The client itself is still made, because the refusal comes after the connect; it shows up at
  // the first call. The remote being nil afterwards proves that the root's handler did not run.
  ASSERT_TRUE(runAsPeer([&] {
    auto client = ns::Connection::connectionWithRegisteredName(name);
    ASSERT_TRUE(client);
    raised = raisedBy([&] { objc::send(client->rootProxy(), "setRemoteProxyObject:", objc::Value(answerer())); });
  }));
  EXPECT_EQ(raised, "NSInvalidSendPortException");
  EXPECT_TRUE(root.remote.isNil());

}

// Uses a real fork, because the answer depends on the parent of the process at the other end. The
// child is checked three ways: from its own side, while it lives, and after it has been reaped.
TEST_F(ConnectionTests, APeerIsAChildOnlyWhenItsParentIsThisProcess) {
  const std::string socket = (runtime / "peers").string();
  const auto listening = ns::ipc::listenAt(socket);
  ASSERT_TRUE(listening);
  // The child tells its verdict on one pipe and stays connected until the other one ends.
  int verdict[2], hold[2];
  ASSERT_EQ(::pipe(verdict), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child first drops its copy of the hold pipe's write end. While it kept one, its read
  // further down would not see the end of the pipe and the child would not exit.
  if (child == 0) {
    ::close(hold[1]);
    const auto fd = ns::ipc::connectTo(socket, 5s);
    // Its own view: the listening process is its parent, not its child.
    const char said = fd && !ns::ipc::peerIsChildProcess(*fd) ? 'y' : 'n';
    [[maybe_unused]] const auto written = ::write(verdict[1], &said, 1);
    char wait;
    // Blocks until the parent closes its write end, so the child is still alive when the parent
    // looks it up.
    [[maybe_unused]] const auto gone = ::read(hold[0], &wait, 1);
    ::_exit(0);
  }
  ::close(hold[0]);
  ::close(verdict[1]);
  char said = 0;
  // The parent has closed its own copy of the write end, so a child that dies early gives a read
  // of 0 here and not a hang.
  ASSERT_EQ(::read(verdict[0], &said, 1), 1);
  int accepted = -1;
  // Up to 1000 tries of at most 5 ms each bound the wait to about five seconds.
  for (int tries = 0; accepted < 0 && tries < 1000; ++tries) {
    pollfd waiting{.fd = *listening, .events = POLLIN, .revents = 0};
    ::poll(&waiting, 1, 5);
    accepted = ns::ipc::acceptPeer(*listening);
  }
  ASSERT_GE(accepted, 0);
  EXPECT_EQ(ns::ipc::peerProcessIdentifier(accepted), child);
  EXPECT_TRUE(ns::ipc::peerIsChildProcess(accepted));
  EXPECT_EQ(said, 'y');
  ::close(hold[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Ended and reaped: whatever process has that number now, this peer is no child any more.
  EXPECT_FALSE(ns::ipc::peerIsChildProcess(accepted));
  for (const int fd : {accepted, *listening, verdict[0]}) ::close(fd);
}

// Takes one name through its states in turn: held by a live connection, released, left behind by a
// dead socket, and occupied by an ordinary file.
TEST_F(ConnectionTests, ANameIsServedOnceAndAStaleSocketIsReplaced) {
  auto first = ns::Connection::make();
  ASSERT_TRUE(first->registerName(name));
  // A connection that already has a name refuses a second one, even a free one.
  EXPECT_FALSE(first->registerName(name + "-again"));
  auto second = ns::Connection::make();
  EXPECT_FALSE(second->registerName(name));
  // Dropping the last reference must free the name at once, since the next line registers it
  // without waiting.
  first.reset();
  EXPECT_TRUE(second->registerName(name));
  second.reset();

  // A socket whose process is gone.
  const auto stale = ns::ipc::listenAt(path());
  ASSERT_TRUE(stale);
  ::close(*stale);
  // Closing a Unix socket does not remove its file, which is what makes the leftover one here.
  ASSERT_TRUE(std::filesystem::exists(path()));
  auto third = ns::Connection::make();
  EXPECT_TRUE(third->registerName(name));
  third.reset();

  // Replacing is for dead sockets alone: a regular file at that path makes registration fail and
  // keeps its contents.
  std::ofstream(path()) << "not a socket";
  EXPECT_FALSE(ns::Connection::make()->registerName(name));
  EXPECT_EQ(TemporaryFolder::contents(path()), "not a socket");
}

TEST_F(ConnectionTests, OnlyPlainShortNamesAreRegistered) {
  // The explicit length of 5 keeps the embedded NUL and the x after it, which a plain C string
  // would lose. The 200 letters are also longer than the path a Unix socket address holds, 108
  // bytes on Linux.
  for (const std::string& bad : {std::string(), std::string(".hidden"), std::string("a/b"), std::string("../up"),
                                 std::string("with space"), std::string("caf\u00e9"), std::string("nul\0x", 5),
                                 std::string(200, 'n')}) {
    EXPECT_FALSE(ns::Connection::make()->registerName(bad)) << bad;
    EXPECT_FALSE(ns::Connection::connectionWithRegisteredName(bad)) << bad;
  }
  // Shows what is allowed: letters of both cases, digits, underscore, hyphen, and a dot that is
  // not at the start.
  EXPECT_TRUE(ns::Connection::make()->registerName("Corvix.helper_1-2"));
}

TEST_F(ConnectionTests, APeerThatNeverAnswersTimesOutAfterTheReplyTimeOut) {
  // No server registers in this test, so the folder that holds the sockets has to be made by hand.
  std::filesystem::create_directories(runtime / "corvix");
  ::chmod((runtime / "corvix").c_str(), 0700);
  // Connections queue on a listener that nobody serves.
  const auto silent = ns::ipc::listenAt(path());
  ASSERT_TRUE(silent);
  // The kernel completes a connect as soon as a listener has room in its queue, so the client is
  // made although nobody accepts it.
  auto client = ns::Connection::connectionWithRegisteredName(name);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->replyTimeout(), ns::Connection::defaultReplyTimeout);
  EXPECT_EQ(client->requestTimeout(), ns::Connection::defaultRequestTimeout);
  client->setReplyTimeout(0.3);
  EXPECT_EQ(client->replyTimeout(), 0.3);
  const auto start = std::chrono::steady_clock::now();
  // Fetching the root is itself a call to the peer, so it is the first thing to time out.
  EXPECT_EQ(raisedBy([&] { client->rootProxy(); }), "NSPortTimeoutException");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 300ms);
  // The upper bound is 10 seconds, loose enough for a busy machine but still able to catch a wait
  // that ignores the 0.3 seconds set above.
  EXPECT_LT(waited, patience / 2);
  ::close(*silent);
}

TEST_F(ConnectionTests, BadFramesCloseThePeersSocketAndTheConnectionServesOn) {
  auto server = ns::Connection::make();
  server->setRootObject(objc::Value(root.object));
  ASSERT_TRUE(server->registerName(name));

  // The common start of a request, 31 bytes: type 1, an eight-byte sequence, an eight-byte target
  // of 0, then the length 10 and "rootObject". The cases add an argument count and arguments to
  // it.
  std::string request(1, '\x01');
  request += std::string(8, '\0') + std::string(8, '\0') + std::string("\x0a\0\0\0rootObject", 14);
  // The frame's length goes in front with its high byte first, while the numbers inside the
  // payload have their low byte first.
  const auto frame = [](const std::string& payload) {
    const auto n = static_cast<std::uint32_t>(payload.size());
    return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                       static_cast<char>(n)} +
           payload;
  };
  // The first case announces 16,777,217 bytes. The truncated one keeps 20 of 39 bytes. The last
  // two announce one argument each: one with tag 200, which does not exist, the other with tag 13
  // and identifier 5, an object the server has not handed out.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"oversized length", std::string("\x01\0\0\x01", 4)},
      {"zero length", std::string(4, '\0')},
      {"truncated frame", frame(request + std::string("\0\0\0\0", 4)).substr(0, 20)},
      {"unknown message type", frame(std::string(1, '\x07') + request.substr(1) + std::string(4, '\0'))},
      {"unknown value tag", frame(request + std::string("\x01\0\0\0\xc8", 5))},
      {"an object never offered", frame(request + std::string("\x01\0\0\0\x0d\x05\0\0\0\0\0\0\0", 13))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a socket of its own, so closing it must leave the listener and the other peers
    // alone.
    const auto fd = ns::ipc::connectTo(path(), 5s);
    ASSERT_TRUE(fd);
    ASSERT_EQ(::send(*fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
    ::shutdown(*fd, SHUT_WR);
    // The server answers nothing and closes its end.
    std::string answered;
    // The server runs on this same thread, so the receive must not block. A result of 0 means the
    // server has closed its end; -1 while nothing has arrived just means another round.
    const bool closed = ns::RunLoop::main().runUntil(
        [&] {
          char buffer[256];
          const ssize_t n = ::recv(*fd, buffer, sizeof buffer, MSG_DONTWAIT);
          if (n > 0) answered.append(buffer, static_cast<std::size_t>(n));
          return n == 0;
        },
        patience);
    EXPECT_TRUE(closed);
    EXPECT_EQ(answered, "");
    ::close(*fd);
  }
  EXPECT_TRUE(server->isValid());
  std::string echoed;
  ASSERT_TRUE(runAsPeer([&] {
    auto client = ns::Connection::connectionWithRegisteredName(name);
    if (client) echoed = objc::send<std::string>(client->rootProxy(), "echo:", "still here");
  }));
  EXPECT_EQ(echoed, "still here");
}

TEST_F(ConnectionTests, AnotherUserCanNeitherConnectNorBeConnectedTo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  auto server = ns::Connection::make();
  server->setRootObject(objc::Value(root.object));
  ASSERT_TRUE(server->registerName(name));
  // Through the private folder there is no way in at all.
  EXPECT_EQ(runInChild([&] { return ns::Connection::connectionWithRegisteredName(name) ? 1 : 0; }, true), 0);

  // Past an open folder the peer check still refuses both ways.
  TemporaryFolder open;
  ::chmod(open.path().c_str(), 0777);
  const std::string ours = (open / "ours").string();
  const auto listening = ns::ipc::listenAt(ours);
  ASSERT_TRUE(listening);
  ::chmod(ours.c_str(), 0666);
  // The acceptor needs its own thread because the main one is blocked while the child runs. Its 50
  // ms poll lets it notice that the child is done.
  std::atomic<bool> childDone{false}, accepted{false};
  std::thread acceptor([&] {
    while (!childDone) {
      pollfd ready{.fd = *listening, .events = POLLIN, .revents = 0};
      if (::poll(&ready, 1, 50) > 0 && ns::ipc::acceptPeer(*listening) >= 0) accepted = true;
    }
  });
  // A plain socket is used because connectTo makes a peer check of its own, and here the
  // listener's check is the one under test. The result tells the outcomes apart: 0 refused, 2 no
  // connection, 4 nothing happened within 10 seconds, 5 data arrived.
  const int served = runInChild(
      [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, ours.c_str(), sizeof where.sun_path - 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return 2;
        // The server may already have closed it: then the bytes cannot even be sent.
        const char hello[] = "hello";
        [[maybe_unused]] const auto sent = ::send(fd, hello, sizeof hello, MSG_NOSIGNAL);
        pollfd closed{.fd = fd, .events = POLLIN, .revents = 0};
        char buffer[8];
        // Closed unread: the end arrives, or a reset for the bytes nobody read.
        if (::poll(&closed, 1, 10000) <= 0) return 4;
        return ::recv(fd, buffer, sizeof buffer, 0) <= 0 ? 0 : 5;
      },
      true);
  // Must be set before the join, since the acceptor loops until it sees it.
  childDone = true;
  acceptor.join();
  ::close(*listening);
  EXPECT_EQ(served, 0);
  EXPECT_FALSE(accepted);

  // The child writes one byte to this pipe once it listens, so the connector does not try a path
  // that does not exist yet.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const std::string theirs = (open / "theirs").string();
  std::atomic<int> refusedWith{0};
  std::thread connector([&] {
    char byte;
    pollfd readable{.fd = ready[0], .events = POLLIN, .revents = 0};
    if (::poll(&readable, 1, 10000) <= 0 || ::read(ready[0], &byte, 1) != 1) return;
    const auto fd = ns::ipc::connectTo(theirs, 5s);
    // A successful connect would leave 0, so the final comparison with EPERM fails both when the
    // peer is accepted and when the connector gave up early.
    refusedWith = fd ? 0 : static_cast<int>(fd.error()->code());
    if (fd) ::close(*fd);
  });
  const int listened = runInChild(
      [&] {
        const auto fd = ns::ipc::listenAt(theirs);
        if (!fd || ::write(ready[1], "r", 1) != 1) return 2;
        pollfd incoming{.fd = *fd, .events = POLLIN, .revents = 0};
        // The child stays until a connection comes in, so the connector meets a live listener
        // owned by the other user.
        return ::poll(&incoming, 1, 10000) > 0 ? 0 : 3;
      },
      true);
  connector.join();
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(listened, 0);
  EXPECT_EQ(refusedWith, EPERM);
}

}  // namespace
