#include "Apps/ScriptHost/VXJavaScriptRunnerService.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewJavaScriptRunner.h"
#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXJavaScriptRunnerServiceTests, EveryConnectionGetsARunnerOfItsOwnThatBringsPanelsToTheFront) {
  const auto service = VXJavaScriptRunnerService::make();
  std::vector<objc::Value> exported;
  for (int i = 0; i < 2; ++i) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair), 0);
    auto connection = ns::XPCConnection::makeServiceEnd(pair[0]);
    auto ended = std::make_shared<std::promise<void>>();
    auto endedFuture = ended->get_future();
    connection->setEndedHandler([ended] { ended->set_value(); });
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
  EXPECT_FALSE(objc::identical(exported[0], exported[1]));
}

TEST(ScriptHostTests, WithoutItsDescriptorTheServiceSaysSoAndExitsNonZero) {
  auto task = ns::Task::launch({.executable = CORVIX_SCRIPT_HOST, .discardStandardInput = true,
                                .standardError = ns::TaskStream::pipe});
  ASSERT_TRUE(task) << task.error()->localizedDescription();
  std::string said;
  (*task)->readOutput([&](int, ns::Task::Event, std::span<const std::uint8_t> bytes) { said.append(bytes.begin(), bytes.end()); });
  (*task)->waitUntilExit();
  EXPECT_EQ((*task)->terminationStatus(), 1);
  EXPECT_NE(said.find("No connection was passed"), std::string::npos) << said;
}

}  // namespace
