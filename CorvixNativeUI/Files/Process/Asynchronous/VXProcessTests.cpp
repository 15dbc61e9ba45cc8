/*
 * Tests live processes with real children, from C++ and through the runtime. Most tests build a
 * configuration with program() or shell(), start it with a Recorder as delegate, wait for
 * processDidExit: and then compare what was recorded with what the process answers. The recorder
 * is filled on the watcher thread and read on the test thread, so its state sits behind a mutex.
 * Other tests cover who keeps whom alive, and the death tests cover misuse that stops the program.
 */
#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
extern "C" {
#include <sys/pidfd.h>
}

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/Waiting.h"

namespace {

using objc::Ref;
using objc::Value;

// Records what the process tells, from whichever thread it tells it.
class Recorder final : public VXProcessDelegate {
 public:
  void processDidReceiveData(const Ref<VXProcess>&, const ns::Data& data) override {
    std::lock_guard lock(mutex_);
    EXPECT_FALSE(data.empty());
    // Data after the end would break the promised order, so it is checked on each piece.
    EXPECT_FALSE(exited_);
    output_.append(reinterpret_cast<const char*>(data.data()), data.size());
  }
  void processDidNotReceiveData(const Ref<VXProcess>&) override {
    std::lock_guard lock(mutex_);
    ++streamEnds_;
  }
  void processDidExit(const Ref<VXProcess>& process) override {
    std::lock_guard lock(mutex_);
    // Querying from inside the call also shows that the watcher does not hold the process's mutex
    // here; otherwise this would deadlock.
    EXPECT_FALSE(process->isRunning());
    exitCode_ = process->exitCode().value_or(-1);
    exited_ = true;
  }

  // The lock is taken anew for each check, so the watcher can record between two checks.
  bool waitForExit() const {
    return waitUntil([this] {
      std::lock_guard lock(mutex_);
      return exited_;
    });
  }
  bool exited() const {
    std::lock_guard lock(mutex_);
    return exited_;
  }
  std::string output() const {
    std::lock_guard lock(mutex_);
    return output_;
  }
  int streamEnds() const {
    std::lock_guard lock(mutex_);
    return streamEnds_;
  }
  int exitCode() const {
    std::lock_guard lock(mutex_);
    return exitCode_;
  }

 private:
  mutable std::mutex mutex_;
  std::string output_;
  int streamEnds_ = 0;
  // Stays -1 until the end is told, and also if the process then refuses its exit code.
  int exitCode_ = -1;
  bool exited_ = false;
};

Ref<VXProcessConfiguration> program(const std::string& path, std::vector<std::string> arguments = {}) {
  auto configuration = VXProcessConfiguration::make(ns::URL::fileURLWithPath(path));
  configuration->setArguments(std::move(arguments));
  return configuration;
}

Ref<VXProcessConfiguration> shell(const std::string& script) { return program("/bin/sh", {"-c", script}); }

// The process holds its delegate only weakly, so the recorder needs this strong reference to go on
// receiving.
struct Started {
  Ref<VXProcess> process;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

Started started(Ref<VXProcessConfiguration> configuration) {
  Started s{VXProcess::make(std::move(configuration))};
  // Set before the start, so that even a child that ends at once finds its listener.
  s.process->setDelegate(s.recorder);
  EXPECT_TRUE(s.process->start());
  return s;
}

TEST(VXProcessTests, BeforeTheStartEveryQueryAnswersItsError) {
  const auto process = VXProcess::make(program("/bin/true"));
  EXPECT_FALSE(process->isRunning());
  EXPECT_EQ(process->stop().error(), VXProcess::processNotRunningError());
  EXPECT_EQ(process->exitCode().error(), VXProcess::processNotStartedError());
  EXPECT_EQ(process->processIdentifier().error(), VXProcess::processNotStartedError());

  const Value cls = objc::getClass("VXProcess");
  const std::pair<const char*, const char*> errors[] = {
      {"processNotStartedError", "The process has not been started."},
      {"processNotRunningError", "The process is not running."},
      {"processNotExitedError", "The process has not exited."},
  };
  for (const auto& [selector, message] : errors) {
    const Value error = objc::send(cls, selector);
    // Asked twice, the class must answer with the same object. All three errors have code 0, so
    // identity, not the code, tells them apart.
    EXPECT_TRUE(identical(error, objc::send(cls, selector)));
    EXPECT_EQ(objc::send<std::string>(error, "localizedDescription"), message);
    EXPECT_EQ(objc::send<std::int64_t>(error, "code"), 0);
  }
}

TEST(VXProcessTests, OutputOfBothStreamsArrivesBeforeTheEnd) {
  auto [process, recorder] = started(shell("echo line; echo error >&2; exit 5"));
  ASSERT_TRUE(recorder->waitForExit());
  EXPECT_EQ(recorder->output(), "line\nerror\n");
  EXPECT_EQ(recorder->exitCode(), 5);
  // After the end the exit code stays readable, while the identifier and stop() answer "not
  // running" and a second start is refused.
  EXPECT_EQ(process->exitCode(), 5);
  EXPECT_FALSE(process->isRunning());
  EXPECT_EQ(process->processIdentifier().error(), VXProcess::processNotRunningError());
  EXPECT_EQ(process->stop().error(), VXProcess::processNotRunningError());
  EXPECT_EQ(process->start().error()->localizedDescription(), "The process has already been started.");
}

// The numbers up to 200000 with their newlines make 1,288,895 bytes, far more than a Linux pipe
// holds by default (64 KiB). The child can finish only if it is read while it writes, and the
// pieces must join up without loss.
TEST(VXProcessTests, ALargeOutputArrivesWholeAndInOrder) {
  auto [process, recorder] = started(program("/usr/bin/seq", {"1", "200000"}));
  ASSERT_TRUE(recorder->waitForExit());
  std::string expected;
  for (int i = 1; i <= 200000; ++i) expected += std::to_string(i) + "\n";
  EXPECT_EQ(recorder->output(), expected);
}

TEST(VXProcessTests, WhileRunningTheIdentifierIsKnownAndStopEndsTheChild) {
  // The shell closes both streams and then becomes sleep. Since exec keeps the process identifier,
  // the termination request reaches sleep itself and leaves no shell or grandchild behind.
  auto [process, recorder] = started(shell("exec 1>&- 2>&-; exec sleep 30"));
  EXPECT_TRUE(process->isRunning());
  const auto pid = process->processIdentifier();
  ASSERT_TRUE(pid);
  EXPECT_GT(*pid, 0);
  EXPECT_EQ(process->exitCode().error(), VXProcess::processNotExitedError());
  ASSERT_TRUE(waitUntil([&] { return recorder->streamEnds() == 2; }));  // both streams closed, child still there
  EXPECT_TRUE(process->isRunning());
  EXPECT_TRUE(process->stop());
  ASSERT_TRUE(recorder->waitForExit());
  // For a child ended by a signal the exit code is the signal's number.
  EXPECT_EQ(process->exitCode(), SIGTERM);
  EXPECT_EQ(recorder->output(), "");
}

TEST(VXProcessTests, AFailedStartReportsTheErrorAndStartsNothing) {
  auto notFile = VXProcessConfiguration::make(ns::URL::withString("https://example.com/bin/true"));
  auto missingFolder = program("/bin/true");
  missingFolder->setWorkingDirectoryURL(ns::URL::fileURLWithPath("/no/such/folder"));
  auto badVariable = program("/bin/true");
  // The name holds an equals sign: written as name=value it would be "A=B=c", which reads as A
  // with the value "B=c".
  badVariable->setEnvironmentVariables(VXProcessConfiguration::Environment{{"A=B", "c"}});
  // Covers a missing program, a file that is not executable, a URL that is not a file URL, a
  // missing folder, the bad variable name and an argument with a zero byte inside. The length 3
  // keeps that byte in the string, while a C string would end after "a".
  const Ref<VXProcessConfiguration> cases[] = {
      program("/no/such/program"), program("/etc/passwd"), notFile, missingFolder, badVariable,
      program("/bin/true", {std::string("a\0b", 3)}),
  };
  for (const auto& configuration : cases) {
    const auto process = VXProcess::make(configuration);
    const auto recorder = std::make_shared<Recorder>();
    process->setDelegate(recorder);
    const auto result = process->start();
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error()->localizedDescription().empty());
    EXPECT_FALSE(process->isRunning());
    EXPECT_EQ(process->stop().error(), VXProcess::processNotRunningError());
    // After a failed launch the identifier answers "not running" but the exit code "not started",
    // since no child ever existed to exit.
    EXPECT_EQ(process->processIdentifier().error(), VXProcess::processNotRunningError());
    EXPECT_EQ(process->exitCode().error(), VXProcess::processNotStartedError());
    // The watcher starts only after a successful launch, so a failed one tells the delegate
    // nothing.
    EXPECT_FALSE(recorder->exited());
  }
}

TEST(VXProcessTests, TheEnvironmentFollowsTheConfigurationAndUnbufferedIO) {
  // Set only in this process, so seeing it in the child's output proves that the environment was
  // inherited.
  const ScopedEnvironmentVariable marker("CORVIX_PROCESS_TEST", "inherited");
  using Map = VXProcessConfiguration::Environment;
  using Environment = std::optional<Map>;
  // Each case runs env and checks its output: lines that must be present, text that must be
  // absent, or the exact whole. The third case shows a configured NO replaced by YES, the last
  // that an empty map gives an empty environment and not the inherited one.
  const struct {
    bool unbufferedIO;
    Environment configured;
    std::vector<std::string> present, absent;
    std::optional<std::string> exactly;
  } cases[] = {
      {false, std::nullopt, {"CORVIX_PROCESS_TEST=inherited"}, {"NSUnbufferedIO="}, std::nullopt},
      {true, std::nullopt, {"CORVIX_PROCESS_TEST=inherited", "NSUnbufferedIO=YES"}, {}, std::nullopt},
      {true, Map{{"A", "1"}, {"NSUnbufferedIO", "NO"}}, {}, {}, "A=1\nNSUnbufferedIO=YES\n"},
      {true, Map{{"A", "1"}}, {}, {}, "A=1\nNSUnbufferedIO=YES\n"},
      {false, Map{}, {}, {}, ""},
  };
  for (const auto& c : cases) {
    auto configuration = program("/usr/bin/env");
    configuration->setUnbufferedIO(c.unbufferedIO);
    configuration->setEnvironmentVariables(c.configured);
    auto [process, recorder] = started(configuration);
    ASSERT_TRUE(recorder->waitForExit());
    std::string output = recorder->output();
    if (c.exactly) {
      // env lists in the environment's order: compare as sorted lines.
      std::vector<std::string> lines;
      // Each piece keeps its newline: for "A=1\nNSUnbufferedIO=YES\n" the first newline is at 3,
      // so the first line is the four characters from 0 and the next search starts at 4.
      for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start + 1));
      std::sort(lines.begin(), lines.end());
      output.clear();
      for (const auto& line : lines) output += line;
      EXPECT_EQ(output, *c.exactly);
    }
    // A present line is matched up to its newline, so its value must be complete; absent text is
    // matched without one, so that no value slips through.
    for (const auto& text : c.present) EXPECT_NE(output.find(text + "\n"), std::string::npos) << text;
    for (const auto& text : c.absent) EXPECT_EQ(output.find(text), std::string::npos) << text;
  }
}

TEST(VXProcessTests, ReleasingTheObjectEndsItsChildAndTellsNothing) {
  auto [process, recorder] = started(program("/bin/sleep", {"30"}));
  const pid_t pid = *process->processIdentifier();
  // The descriptor stays tied to this child even if its number is reused after the reaping.
  const int watch = pidfd_open(pid, 0);
  ASSERT_GE(watch, 0);
  process.reset();
  // A process descriptor becomes readable when its process ends, so poll() waits for the end
  // without reaping.
  pollfd ended{watch, POLLIN, 0};
  ASSERT_EQ(poll(&ended, 1, 10'000), 1);  // the termination request ended it
  siginfo_t info{};
  // WNOWAIT leaves the child for the watcher to reap. The call succeeds while the child is still
  // waitable and fails with ECHILD once someone has collected it.
  ASSERT_TRUE(waitUntil([&] {
    return waitid(static_cast<idtype_t>(3), static_cast<id_t>(watch), &info, WEXITED | WNOHANG | WNOWAIT) != 0;
  }));  // and it was reaped
  EXPECT_EQ(errno, ECHILD);
  ::close(watch);
  // The recorder is still alive, so its silence comes from the released process, which the watcher
  // can no longer reach.
  EXPECT_FALSE(recorder->exited());
}

// Holds its process until told of the end, so the last reference goes on the watcher thread.
class LastHolder final : public VXProcessDelegate {
 public:
  void processDidReceiveData(const Ref<VXProcess>&, const ns::Data&) override {}
  void processDidNotReceiveData(const Ref<VXProcess>&) override {}
  // The watcher holds its own reference during this call, so the reset cannot destroy the process
  // before the call returns.
  void processDidExit(const Ref<VXProcess>&) override {
    process.reset();
    released = true;
  }
  Ref<VXProcess> process;
  // Written on the watcher thread and polled on the test thread, hence atomic.
  std::atomic<bool> released = false;
};

TEST(VXProcessTests, TheLastReleaseOnTheWatcherThreadNeitherJoinsNorDeadlocks) {
  const auto holder = std::make_shared<LastHolder>();
  {
    auto process = VXProcess::make(program("/bin/true"));
    process->setDelegate(holder);
    // The holder keeps the process alive beyond this scope. The process refers back only weakly,
    // and the reset in processDidExit: ends the holder's reference.
    holder->process = process;
    ASSERT_TRUE(process->start());
  }
  EXPECT_TRUE(waitUntil([&] { return holder->released.load(); }));
}

TEST(VXProcessTests, AManagedDelegateIsHeldAsLongAsTheManagedObjectLives) {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::string output;
  auto foreign = objc::ForeignObject::make({"VXProcessDelegate"}, [&](objc::Selector selector, std::span<const Value> args) {
    std::lock_guard lock(mutex);
    calls.push_back(selector.name());
    // Only process:didReceiveData: carries two arguments, the process and the data; the other
    // calls carry just the process.
    if (args.size() == 2) output.append(reinterpret_cast<const char*>(args[1].data()->data()), args[1].data()->size());
    return Value();
  });
  const Value process = objc::send(objc::getClass("VXProcess"), "initWithConfiguration:", program("/bin/echo", {"hi"}));
  objc::send(process, "setDelegate:", Value(foreign));
  // The getter must answer the foreign object itself, not the adapter that stands between it and
  // the C++ interface.
  EXPECT_TRUE(identical(objc::send(process, "delegate"), Value(foreign)));
  ns::ErrorRef error;
  ASSERT_TRUE(objc::sendWithError<bool>(process, "startWithError:", error));
  ASSERT_TRUE(waitUntil([&] {
    std::lock_guard lock(mutex);
    // The end is the last call, so by then the output is complete.
    return !calls.empty() && calls.back() == "processDidExit:";
  }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(output, "hi\n");
  EXPECT_EQ(objc::sendWithError<std::int32_t>(process, "exitCodeWithError:", error), 0);
  // Through the runtime a failure shows as nil, with the error in the out parameter.
  EXPECT_TRUE(objc::sendWithError(process, "processIdentifierWithError:", error).isNil());
  EXPECT_EQ(error, VXProcess::processNotRunningError());

  foreign.reset();
  EXPECT_TRUE(objc::send(process, "delegate").isNil());  // held weakly
}

TEST(VXProcessDeathTests, PlainInitAndAMissingConfigurationStopTheProgram) {
  for (const char* name : {"VXProcessConfiguration", "VXProcess"})
    EXPECT_DEATH(objc::send(objc::getClass(name), "init"), std::string(name) + ": init\\(\\) has not been implemented");
  // An empty Value is nil, which the initializer refuses.
  EXPECT_DEATH(objc::send(objc::getClass("VXProcess"), "initWithConfiguration:", Value()),
               "VXProcess: initWithConfiguration: needs a configuration");
}

TEST(VXProcessDeathTests, AnExceptionRaisedByTheDelegateStopsTheProgramWithItsReason) {
  // The exception is raised on the watcher thread. The wait that never comes true keeps the
  // statement from finishing before watch() has caught it and stopped the program.
  EXPECT_DEATH(
      {
        auto foreign = objc::ForeignObject::make({"VXProcessDelegate"}, [](objc::Selector, std::span<const Value>) -> Value {
          throw ns::Exception("NSGenericException", "delegate failed");
        });
        auto process = VXProcess::make(program("/bin/echo", {"x"}));
        process->setDelegate(foreign->adapter<VXProcessDelegate>());
        (void)process->start();
        waitUntil([] { return false; });
      },
      "uncaught exception 'NSGenericException', reason: 'delegate failed'");
}

}  // namespace
