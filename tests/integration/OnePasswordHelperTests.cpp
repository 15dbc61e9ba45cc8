// The 1Password helper program as the application starts it: a separate process that loads the
// fake 1Password frameworks and lends its bridge over the test's connection.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "CorvixNativeUI/Files/IPC/VXObjCIPCConnection.h"
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordApp.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "tests/integration/ChildProcess.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;
using integration::Environment;
using integration::RunningProcess;

constexpr auto patience = 30s;
// The texts below are compared with the helper's output character for character, so their
// punctuation and line breaks count.
const std::string helper = ONEPASSWORD_HELPER_EXECUTABLE;
const std::string notSpecified = "Corvix_DovAvuvirerErivid: IPC Server Name not specified.\n";
const std::string notLocated = "Corvix_DovAvuvirerErivid: Failed to locate 1Password application.)\n";
// A prefix: the loader's own message follows the space.
const std::string notLoaded = "Corvix_DovAvuvirerErivid: Failed to load 1Password frameworks. ";
const std::string initializing =
    "Initializing 1Password Helper\nTrying to establish 1Password Helper IPC Connection\n";
const std::string established = "1Password Helper IPC Connection established\n";
const std::string closed = "1Password Helper IPC Connection closed\n";

std::string couldNotBeEstablished(const std::string& name) {
  return "1Password Helper IPC Connection could not be established, Name: " + name + "\n";
}

// Gives each test a folder of its own for the runtime, home, data and state paths, a set of fake
// applications, and the application's side of the connection. Members are destroyed in reverse
// order, so the variables that point into the runtime folder go before the folder does.
class OnePasswordHelperTests : public ::testing::Test {
 protected:
  // A 1Password bundle with every framework the bridge needs.
  void installOnePassword(bool withDatabase = true) {
    const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
    for (const char* framework : {"AgileLibrary", "XPlatformCore", "OnePasswordGeneratedCode", "OnePasswordCore",
                                  "OnePasswordDataModel", "OnePasswordDatabase"})
      if (withDatabase || std::string(framework) != "OnePasswordDatabase")
        FakeOnePasswordApps::addFramework(bundle, framework);
  }

  // The application's side: a connection that serves only this process's children, whose root
  // keeps what the helper hands over.
  objc::Ref<VXObjCIPCConnection> serve(bool raiseOnHandOver = false) {
    // The callback uses members of the fixture, which keeps the root object in a member as well.
    root = objc::ForeignObject::make({"DovAvuvirerErividLocalProxyObject"},
                                     [this, raiseOnHandOver](objc::Selector selector,
                                                             std::span<const objc::Value> args) -> objc::Value {
                                       // Counts every message, not just the hand-over, so a test
                                       // can also show that nothing else was called.
                                       ++calls;
                                       // The object is stored before the exception is thrown, so a
                                       // test can use it even when the hand-over raises.
                                       if (selector.name() == "setRemoteProxyObject:") remote = args[0];
                                       if (raiseOnHandOver) throw ns::Exception("CorvixTestException", "refused");
                                       return objc::Value();
                                     });
    auto connection = VXObjCIPCConnection::make();
    connection->setRootObject(objc::Value(root));
    // Set before the name is registered, so the restriction already holds when the first client
    // can find the connection.
    connection->setServesChildProcessesOnly(true);
    EXPECT_TRUE(connection->registerName(name));
    return connection;
  }

  static bool endsWithin(RunningProcess& process, std::chrono::seconds limit = patience) {
    // Waiting runs the main loop, so calls from the helper are still answered, and poll() empties
    // its pipes on the way.
    return ns::RunLoop::main().runUntil([&] { return process.poll(); }, limit);
  }

  TemporaryFolder runtime;
  ScopedEnvironmentVariable xdg{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  ScopedEnvironmentVariable home{"HOME", runtime.path().c_str()};
  ScopedEnvironmentVariable data{"XDG_DATA_HOME", (runtime.path() / "data").c_str()};
  ScopedEnvironmentVariable state{"XDG_STATE_HOME", (runtime.path() / "state").c_str()};
  FakeOnePasswordApps apps;
  const std::string name = "corvix-1password-" + std::to_string(::getpid());
  objc::Ref<objc::ForeignObject> root;
  objc::Value remote;
  int calls = 0;
};

TEST_F(OnePasswordHelperTests, StartUpFailuresEndWithTheirStatusBeforeAnyConnection) {
  // Environment starts from this process's variables, so the fixture's folders reach the helper.
  // Without a name it ends with status 1, before it looks for any application.
  const auto missing = integration::runProcess({helper}, Environment().set("XDG_DATA_DIRS", "/nonexistent"));
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, notSpecified);
  EXPECT_EQ(missing.out, "");

  // No bundle has been added yet, so the name is accepted and the search for the application fails
  // with status 51.
  const auto none = integration::runProcess({helper, name});
  EXPECT_EQ(none.exitStatus, 51);
  EXPECT_EQ(none.err, notLocated);
  EXPECT_EQ(none.out, "");

  installOnePassword(false);
  const auto broken = integration::runProcess({helper, name});
  EXPECT_EQ(broken.exitStatus, 52);
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(broken.err.rfind(notLoaded, 0), 0u) << broken.err;
  EXPECT_NE(broken.err.find("OnePasswordDatabase"), std::string::npos) << "the loader's message: " << broken.err;
  EXPECT_EQ(broken.out, "");
}

// Two lines announce the attempt and a third reports its failure. The exit status is still 0,
// unlike that of the start-up failures above.
TEST_F(OnePasswordHelperTests, ANameNobodyServesEndsTheHelperWithThreeLines) {
  installOnePassword();
  const struct {
    std::string argument, printed;
  } cases[] = {
      {"nope", "nope"},
      {"../nope", "../nope"},
      {"", ""},
      {"n\xff", "n\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    const auto result = integration::runProcess({helper, c.argument});
    EXPECT_EQ(result.exitStatus, 0) << c.argument;
    EXPECT_EQ(result.out, initializing + couldNotBeEstablished(c.printed)) << c.argument;
  }
}

TEST_F(OnePasswordHelperTests, TheHelperLendsItsBridgeAndQuitsOnceTheConnectionIsReleased) {
  installOnePassword();
  // Both rounds expect the same output and status: an exception from the application's side must
  // not stop the helper from serving.
  for (const bool raiseOnHandOver : {false, true}) {
    SCOPED_TRACE(raiseOnHandOver ? "the hand-over raises" : "the hand-over returns");
    auto connection = serve(raiseOnHandOver);
    RunningProcess process({helper, name});
    // Also ends when the helper does, so that an early exit is reported with its error output
    // instead of after the full wait.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !remote.isNil() || process.poll(); }, patience))
        << process.result().err;
    ASSERT_FALSE(remote.isNil()) << process.result().out << process.result().err;
    // Printed before the hand-over was sent.
    process.poll();
    // Compared as a whole, so the "closed" line must not have appeared yet.
    EXPECT_EQ(process.result().out, initializing + established);
    EXPECT_EQ(calls, 1);

    // The helper goes on answering, with objects that live in it.
    const auto loader = objc::send(remote, "sharedLoader");
    EXPECT_TRUE(objc::send<bool>(loader, "allFrameworksLoaded"));
    const auto databases = objc::send(objc::send(remote, "sharedDatabase"), "allDatabases");
    ASSERT_TRUE(databases.array());
    EXPECT_EQ(databases.array()->size(), 4u);

    // The loader and the databases from above are still held here; the helper has to quit all the
    // same once the connection is gone.
    remote = objc::Value();
    connection.reset();
    ASSERT_TRUE(endsWithin(process));
    EXPECT_EQ(process.result().exitStatus, 0);
    EXPECT_EQ(process.result().out, initializing + established + closed);
    // The remote object is already empty again, so after this reset the second round cannot pass
    // on what the first one left.
    calls = 0;
  }
}

TEST_F(OnePasswordHelperTests, AProcessThatIsNoChildOfTheApplicationIsNeverServed) {
  auto connection = serve();
  // The peer's parent is the shell, not this process.
  RunningProcess shell({"/bin/sh", "-c", "\"$0\" \"$1\" & wait $!", IPC_PEER_EXECUTABLE, name});
  // The shell takes the peer's path as $0 and the name as $1. Running it in the background keeps
  // the shell as a separate parent, and "wait $!" hands the peer's exit status on.
  ASSERT_TRUE(endsWithin(shell));
  EXPECT_NE(shell.result().exitStatus, 0);
  // The root object was not called at all, and the connection outlives the refused client.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(connection->isValid());
}

TEST_F(OnePasswordHelperTests, AProcessHoldingTheNameThatDidNotStartTheHelperGetsNoCall) {
  installOnePassword();
  RunningProcess squatter({IPC_SERVER_PEER_EXECUTABLE, name});
  // The helper must not start before the name is taken. Otherwise it would find nobody and print
  // the same lines without having met the other process.
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] { return squatter.poll() || squatter.result().out.find("registered\n") != std::string::npos; }, patience));
  RunningProcess process({helper, name});
  ASSERT_TRUE(endsWithin(process));
  EXPECT_EQ(process.result().exitStatus, 0);
  EXPECT_EQ(process.result().out, initializing + couldNotBeEstablished(name));
  // Standard output is the same as for an unknown name; this word on standard error shows that the
  // name was found and turned down.
  EXPECT_NE(process.result().err.find("Refusing"), std::string::npos) << process.result().err;
  squatter.poll();
  // The server peer prints a "call" line for each message it gets, so its output staying at this
  // one line proves that there was none.
  EXPECT_EQ(squatter.result().out, "registered\n") << "the squatter was called";
}

TEST_F(OnePasswordHelperTests, TheHelperQuitsWhenTheApplicationIsKilled) {
  installOnePassword();
  // The helper comes back to this process once its parent is gone, so it can be waited for.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  // Given a program as well, the server peer starts the helper itself, which makes the helper a
  // grandchild of this test. It inherits the peer's standard output, so the lines of both arrive
  // in one pipe.
  RunningProcess application({IPC_SERVER_PEER_EXECUTABLE, name, helper});
  // A reference, so it shows the text that later calls of poll() append.
  const auto& out = application.result().out;
  ASSERT_TRUE(ns::RunLoop::main().runUntil(
      [&] { return application.poll() || out.find("call setRemoteProxyObject:") != std::string::npos; }, patience))
      << out << application.result().err;
  const auto at = out.find("helper ");
  ASSERT_NE(at, std::string::npos);
  // Skips the seven characters of "helper ", and stoi stops at the line break: "helper 4321" gives
  // 4321. The helper's own lines write "Helper" with a capital and do not match. The peer prints
  // this line before it serves calls, so it is there once a call has been seen.
  const pid_t helperPid = std::stoi(out.substr(at + 7));
  ::kill(application.pid(), SIGKILL);
  ASSERT_TRUE(application.waitForEnd(patience));
  int status = -1;
  // Only a parent can wait for a process, which works here because the orphaned helper has been
  // handed to this one.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return ::waitpid(helperPid, &status, WNOHANG) == helperPid; }, patience));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The peer is already reaped, but poll() still reads the streams first. That brings in the lines
  // the helper wrote after the peer's death.
  application.poll();
  EXPECT_NE(out.find(established), std::string::npos) << out;
  EXPECT_NE(out.find(closed), std::string::npos) << out;
}

TEST_F(OnePasswordHelperTests, AHandOverNeverAnsweredEndsTheHelperOnceTheReplyWaitPasses) {
  installOnePassword();
  // Declared before the callback that uses it and filled in later; the callback runs only from the
  // main loop, which is not turned until the process has been started.
  std::unique_ptr<RunningProcess> process;
  // The application takes the hand-over and never returns while the helper lives.
  root = objc::ForeignObject::make({"DovAvuvirerErividLocalProxyObject"},
                                   [&](objc::Selector selector, std::span<const objc::Value>) -> objc::Value {
                                     if (selector.name() == "setRemoteProxyObject:") {
                                       ++calls;
                                       // Blocks the main loop inside the call, so no reply is sent
                                       // while the helper lives. It returns early when the helper
                                       // gives up and ends, which also reaps it.
                                       process->waitForEnd(std::chrono::seconds(120));
                                     }
                                     return objc::Value();
                                   });
  auto connection = VXObjCIPCConnection::make();
  connection->setRootObject(objc::Value(root));
  ASSERT_TRUE(connection->registerName(name));
  process = std::make_unique<RunningProcess>(std::vector<std::string>{helper, name});
  ASSERT_TRUE(endsWithin(*process, 110s));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(process->result().exitStatus, 0);
  // The "closed" line is missing here, unlike after an ordinary release: the helper ends from the
  // unanswered hand-over.
  EXPECT_EQ(process->result().out, initializing + established);
}

}  // namespace
