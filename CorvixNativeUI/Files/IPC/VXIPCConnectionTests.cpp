/*
 * Checks the connection wrapper from its owner's side and from a peer's. The fixture points
 * XDG_RUNTIME_DIR at a temporary folder and takes a name that differs per process, so the tests
 * can look for the socket file directly. They go from a connection that is never registered,
 * through registration, teardown and reuse of a name, to a peer that writes encoded frames by hand
 * and then falls silent, so that a message to its object runs into the reply time-out.
 */
#include "CorvixNativeUI/Files/IPC/VXIPCConnection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;
// Upper bound for waits that should end long before; it keeps a broken run from hanging.
constexpr auto patience = 20s;

class VXIPCConnectionTests : public ::testing::Test {
 protected:
  std::string socketFile() const { return ns::Connection::socketPath(name); }

  TemporaryFolder runtime;
  // Declared after the folder because its initializer reads the folder's path; members are
  // destroyed in reverse order, so the folder also outlasts the variable.
  ScopedEnvironmentVariable xdg{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  const std::string name = "vx-ipc-test-" + std::to_string(::getpid());
};

TEST_F(VXIPCConnectionTests, TimeOutsReadBackTheLastValueAndStartAtTheDefaults) {
  // 10 and 2.5 have exact binary forms, so the doubles can be compared for equality.
  auto connection = VXIPCConnection::make();
  EXPECT_EQ(connection->requestTimeout(), ns::Connection::defaultRequestTimeout);
  EXPECT_EQ(connection->replyTimeout(), ns::Connection::defaultReplyTimeout);
  connection->setRequestTimeout(10);
  connection->setReplyTimeout(2.5);
  EXPECT_EQ(connection->requestTimeout(), 10);
  EXPECT_EQ(connection->replyTimeout(), 2.5);
  EXPECT_TRUE(connection->isValid());
  // Never registered: released without a socket or an error.
  connection.reset();
  EXPECT_FALSE(std::filesystem::exists(socketFile()));
}

TEST_F(VXIPCConnectionTests, ReleasingEndsTheConnectionAndFreesTheName) {
  const auto root = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  auto connection = VXIPCConnection::make();
  connection->setRootObject(objc::Value(root));
  EXPECT_EQ(*connection->rootObject().object(), root);
  // The root is any value, not just an object: the string replaces the object set before and reads
  // back as a string.
  connection->setRootObject("bridged");
  EXPECT_EQ(*connection->rootObject().string(), "bridged");
  ASSERT_TRUE(connection->registerName(name));
  EXPECT_TRUE(std::filesystem::exists(socketFile()));
  // The name is still held by the first connection, so a second one is refused; so is a name that
  // would lead out of the socket folder.
  EXPECT_FALSE(VXIPCConnection::make()->registerName(name));
  EXPECT_FALSE(VXIPCConnection::make()->registerName("../" + name));

  const auto owned = VXObjCIPCConnection::make();
  // Keeps the platform connection reachable on its own, so the test can end it through the class
  // method and then see the result through its owner, which still holds it.
  const auto platform = owned->connection();
  ASSERT_TRUE(owned->registerName(name + "-objc"));
  VXObjCIPCConnection::invalidateConnection(platform);
  EXPECT_FALSE(owned->isValid());
  EXPECT_FALSE(platform->receivePort()->isValid());
  VXObjCIPCConnection::invalidateConnection(nullptr);

  // Drops the only reference, which destroys the wrapper and with it the inner owner whose
  // destructor ends the connection. The socket file must be gone before the name is registered
  // again below.
  connection.reset();
  EXPECT_FALSE(std::filesystem::exists(socketFile()));
  EXPECT_TRUE(VXIPCConnection::make()->registerName(name));
}

TEST_F(VXIPCConnectionTests, AProxyWhosePeerNeverAnswersFailsWithTheTimeOutException) {
  // Filled by the root object's handler when the peer's request arrives. The handler captures it
  // by reference, so it is declared first and outlives both the root and the connection.
  objc::Value remote;
  const auto root = objc::ForeignObject::make({}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "setRemoteProxyObject:") remote = args[0];
    return objc::Value();
  });
  auto connection = VXIPCConnection::make();
  connection->setRootObject(objc::Value(root));
  connection->setReplyTimeout(0.3);
  ASSERT_TRUE(connection->registerName(name));

  // A peer that hands over an object of its own and then never reads again.
  const auto fd = ns::ipc::connectTo(socketFile(), 5s);
  ASSERT_TRUE(fd);
  // The peer's side of the coding: an object it sends is written as its own number 1, and nothing
  // it receives is ever decoded, so the second function can answer null.
  const ns::ipc::ObjectCoding coding{
      .reference = [](const objc::Id&) { return ns::ipc::ObjectReference{.heldByReceiver = false, .identifier = 1, .protocols = {}}; },
      .object = [](const ns::ipc::ObjectReference&) -> objc::Id { return nullptr; }};
  const auto own = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  // The root object is the first the connection hands out, so the peer can name it before asking.
  const auto payload = ns::ipc::encodeMessage(
      {.type = ns::ipc::MessageType::request, .sequence = 1, .target = 1, .selector = "setRemoteProxyObject:",
       .reason = {}, .arguments = {objc::Value(own)}, .result = {}},
      coding);
  // Target 0 with the selector rootObject asks for the root, which is then known as number 1, the
  // target of the other request. This frame is therefore written first, although its sequence
  // number is the higher one.
  const auto ask = ns::ipc::encodeMessage({.type = ns::ipc::MessageType::request, .sequence = 2, .target = 0,
                                           .selector = "rootObject", .reason = {}, .arguments = {}, .result = {}},
                                          coding);
  ASSERT_EQ(ns::ipc::writeFrame(*fd, ask, std::chrono::steady_clock::now() + 5s), ns::ipc::WriteResult::written);
  ASSERT_EQ(ns::ipc::writeFrame(*fd, payload, std::chrono::steady_clock::now() + 5s), ns::ipc::WriteResult::written);
  // The requests are handled while the main run loop turns, so the test has to run it until the
  // handler has stored the peer's object.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return remote.object() != nullptr; }, patience));

  // Taken before the send so that the measured time covers the whole wait for a reply.
  const auto start = std::chrono::steady_clock::now();
  std::string raised;
  try {
    objc::send(remote, "answer:", "anyone?");
  } catch (const ns::Exception& e) {
    raised = e.name();
  }
  // The string stays empty if the send returns normally, so a missing exception fails here as
  // well.
  EXPECT_EQ(raised, "NSPortTimeoutException");
  // The lower bound is the 0.3 s reply time-out set above, which shows that the send really
  // waited; the upper bound of 10 s shows that it did not wait without limit.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, patience / 2);
  ::close(*fd);
}

}  // namespace
