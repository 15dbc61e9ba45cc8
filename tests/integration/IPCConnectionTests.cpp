// The connection that lends an object to a helper program, across a real process boundary.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "CorvixNativeUI/Files/IPC/VXIPCConnection.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
constexpr auto patience = 30s;

TEST(IPCConnectionTests, AHelperHandsBackItsObjectAndQuitsWhenTheConnectionIsReleased) {
  TemporaryFolder runtime;
  // The name is registered under this folder, as the check of "corvix" and the name below shows.
  // The helper inherits the variable and so looks in the same place.
  ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
  const std::string name = "corvix-helper-" + std::to_string(::getpid());

  objc::Value remote;
  // Keeps the object that the helper hands over; any other message is answered with an empty value
  // too.
  const auto root = objc::ForeignObject::make({}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "setRemoteProxyObject:") remote = args[0];
    return objc::Value();
  });
  auto connection = VXIPCConnection::make();
  connection->setRootObject(objc::Value(root));
  connection->setReplyTimeout(10);
  ASSERT_TRUE(connection->registerName(name));

  std::string program = IPC_PEER_EXECUTABLE;
  char* argv[] = {program.data(), const_cast<char*>(name.c_str()), nullptr};
  pid_t peer = 0;
  ASSERT_EQ(::posix_spawn(&peer, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  bool exited = false;
  const auto peerExited = [&] {
    // A child can be reaped just once, so the flag remembers the end for later calls.
    if (!exited && ::waitpid(peer, &status, WNOHANG) == peer) exited = true;
    return exited;
  };

  // The hand-over is served by this run loop. It also stops when the helper ends early, which
  // gives a failure at once instead of after 30 seconds.
  const bool handedBack = ns::RunLoop::main().runUntil([&] { return remote.object() != nullptr || peerExited(); }, patience);
  ASSERT_TRUE(handedBack && remote.object()) << "the helper ended with status " << status;
  EXPECT_EQ(objc::send<std::string>(remote, "answer:", "ping"), "the helper answers ping");
  EXPECT_TRUE(connection->isValid());

  // The helper's object is let go before the connection that carries it.
  remote = objc::Value();
  connection.reset();
  EXPECT_FALSE(std::filesystem::exists(runtime / "corvix" / name));
  ASSERT_TRUE(ns::RunLoop::main().runUntil(peerExited, patience));
  ASSERT_TRUE(WIFEXITED(status));
  // The peer returns 0 only after it has seen its connection become invalid.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
