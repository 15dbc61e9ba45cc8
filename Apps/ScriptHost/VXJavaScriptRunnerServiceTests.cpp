/*
 * Tests the script service at two levels. The first test calls the delegate in-process over socket
 * pairs and looks at what it exports. The others launch the real service program, once without a
 * connection and once with a peer of another user, and expect exit status 1 and a reason on
 * standard error.
 */
#include "Apps/ScriptHost/VXJavaScriptRunnerService.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewJavaScriptRunner.h"
#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(VXJavaScriptRunnerServiceTests, EveryConnectionGetsARunnerOfItsOwnThatBringsPanelsToTheFront) {
  const auto service = VXJavaScriptRunnerService::make();
  std::vector<objc::Value> exported;
  for (int i = 0; i < 2; ++i) {
    int pair[2];
    // The first descriptor becomes the service's end of the connection; the second plays the
    // client and is closed by the test itself.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair), 0);
    auto connection = ns::XPCConnection::makeServiceEnd(pair[0]);
    // The handler shares ownership of the promise, so the promise is still there whenever the
    // connection reports its end.
    auto ended = std::make_shared<std::promise<void>>();
    auto endedFuture = ended->get_future();
    connection->setEndedHandler([ended] { ended->set_value(); });
    // Sent by selector rather than called directly, so the class's registration is tested along
    // with the method.
    EXPECT_TRUE(objc::send<bool>(objc::Value(objc::Id(service)), "listener:shouldAcceptNewConnection:",
                                 objc::Value(objc::Id(ns::XPCListener::serviceListener())), objc::Value(objc::Id(connection))));
    ASSERT_TRUE(connection->exportedInterface());
    EXPECT_EQ(connection->exportedInterface()->protocolName(), "VXJavaScriptRunner");
    const auto runner = objc::Value(connection->exportedObject());
    ASSERT_TRUE(objc::conformsToProtocol(runner, "VXJavaScriptRunner"));
    EXPECT_TRUE(objc::send<bool>(runner, "needsAppActivationToPresentUI"));
    exported.push_back(runner);
    connection->invalidate();
    EXPECT_EQ(endedFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the connection ends";
    ::close(pair[1]);
  }
  // Both runners are still held in the vector, so the second cannot have reused the first one's
  // address.
  EXPECT_FALSE(objc::identical(exported[0], exported[1]));
}

TEST(ScriptHostTests, WithoutItsDescriptorTheServiceSaysSoAndExitsNonZero) {
  // No descriptor is passed and no variable names one, so the listener has nothing to serve.
  auto task = ns::Task::launch({.executable = CORVIX_SCRIPT_HOST, .discardStandardInput = true,
                                .standardError = ns::TaskStream::pipe});
  ASSERT_TRUE(task) << task.error()->localizedDescription();
  std::string said;
  (*task)->readOutput([&](int, ns::Task::Event, std::span<const std::uint8_t> bytes) { said.append(bytes.begin(), bytes.end()); });
  (*task)->waitUntilExit();
  EXPECT_EQ((*task)->terminationStatus(), 1);
  EXPECT_NE(said.find("No connection was passed"), std::string::npos) << said;
}

TEST(ScriptHostTests, APeerOfAnotherUserIsClosedAndTheServiceExitsNonZero) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can have a peer of another user";
  TemporaryFolder folder;
  // The folder belongs to root, and the child needs write access to create its socket there after
  // it has changed user.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const auto path = (folder.path() / "peer").string();
  // The child writes a byte here once it listens; without that signal the parent could connect
  // before the socket exists.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The other user listens, so the socket's peer credentials are that user's.
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The user is changed last, since giving up root first would take away the right to change the
    // groups. Status 126 marks a failure here, 125 one in bind or listen.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed, so copying at most one byte less than the field keeps the path
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening, 1) != 0) ::_exit(125);
    [[maybe_unused]] const auto told = ::write(ready[1], "r", 1);
    const int peer = ::accept(listening, nullptr, nullptr);
    // After the greeting the child reads until its peer closes, and only then exits with 0.
    [[maybe_unused]] const auto sent = ::write(peer, "hello", 5);
    char byte;
    while (::read(peer, &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // The service gets the socket as its passed descriptor, and the parent closes its own copy
  // straight after the launch. An open copy would keep the connection alive, and the child would
  // never see it end.
  auto task = ns::Task::launch({.executable = CORVIX_SCRIPT_HOST,
                                .environment = std::map<std::string, std::string>{{ns::XPCConnection::descriptorVariable, "3"}},
                                .discardStandardInput = true,
                                .standardError = ns::TaskStream::pipe,
                                .passedDescriptor = fd});
  ::close(fd);
  ASSERT_TRUE(task) << task.error()->localizedDescription();
  std::string said;
  (*task)->readOutput([&](int, ns::Task::Event, std::span<const std::uint8_t> bytes) { said.append(bytes.begin(), bytes.end()); });
  (*task)->waitUntilExit();
  EXPECT_EQ((*task)->terminationStatus(), 1);
  EXPECT_NE(said.find("another user"), std::string::npos) << said;
  // Status 0 is reached only past the child's read loop, so it proves that the service let go of
  // the connection.
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other side saw its connection end";
}

}  // namespace
