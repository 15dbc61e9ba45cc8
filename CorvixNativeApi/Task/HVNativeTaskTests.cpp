/*
 * Runs real children, such as small /bin/sh scripts, and checks what a task reports and in which
 * order. shell() pairs a task with a recording delegate, and ranToEnd() starts it, waits for the
 * exit report and returns the joined output. The delegate stores its events under a mutex, because
 * they arrive on the task's threads while the test polls. The tests need HOME to be set.
 */
#include "CorvixNativeApi/Task/HVNativeTask.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/Waiting.h"

namespace {

using namespace std::chrono_literals;

// Every report, in order; "out:" for data, "silent" and "exit".
class RecordingTaskDelegate final : public HVNativeTaskDelegate {
 public:
  // One event per chunk. Where a stream is cut into chunks is not fixed, so tests compare the
  // joined text instead of single events.
  void taskDidReceiveData(const objc::Ref<HVNativeTask>&, const ns::Data& data) override {
    add("out:" + std::string(reinterpret_cast<const char*>(data.data()), data.size()));
  }
  void taskDidNotReceiveData(const objc::Ref<HVNativeTask>&) override { add("silent"); }
  void taskDidExit(const objc::Ref<HVNativeTask>&) override { add("exit"); }

  std::vector<std::string> events() const {
    // Returns a copy, so callers can walk the events while further ones arrive.
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool exited() const {
    const auto all = events();
    return std::find(all.begin(), all.end(), "exit") != all.end();
  }
  // The output, both streams joined.
  std::string output() const {
    std::string joined;
    for (const auto& event : events())
      if (event.starts_with("out:")) joined += event.substr(4);
    return joined;
  }

 private:
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// Owns the delegate, which the task holds only weakly; without this reference it would be gone as
// soon as shell() returned.
struct TaskRun {
  objc::Ref<HVNativeTask> task;
  std::shared_ptr<RecordingTaskDelegate> delegate = std::make_shared<RecordingTaskDelegate>();
};

TaskRun shell(const std::string& script, std::optional<HVNativeTask::Environment> environment = std::nullopt,
          bool unbufferedIO = false, std::optional<std::string> folder = std::nullopt) {
  TaskRun run{HVNativeTask::make("/bin/sh", std::vector<std::string>{"-c", script}, std::move(folder),
                             std::move(environment), unbufferedIO)};
  run.task->setDelegate(run.delegate);
  return run;
}

std::string ranToEnd(const TaskRun& run) {
  // The exit is the last report, so once it is seen the output can no longer grow.
  run.task->start();
  EXPECT_TRUE(waitUntil([&] { return run.delegate->exited(); }));
  return run.delegate->output();
}

TEST(HVNativeTaskTests, BeforeStartNothingRuns) {
  const auto task = HVNativeTask::make("/bin/true", std::nullopt, std::nullopt, std::nullopt, false);
  EXPECT_FALSE(task->isRunning());
  EXPECT_EQ(task->exitCode(), -1);  // not 0: it never ran, so it did not succeed
  // With no child, stop() does nothing.
  task->stop();
  EXPECT_EQ(objc::send<std::int32_t>(task, "exitCode"), -1);
}

TEST(HVNativeTaskTests, OutputThenOneExitWithTheStatus) {
  const auto run = shell("printf one; printf two >&2; printf three; exit 3");
  run.task->start();
  ASSERT_TRUE(waitUntil([&] { return run.delegate->exited(); }));
  const auto events = run.delegate->events();
  EXPECT_EQ(events.back(), "exit");
  EXPECT_EQ(std::count(events.begin(), events.end(), "exit"), 1);
  std::string out;
  for (const auto& event : events)
    if (event.starts_with("out:")) out += event.substr(4);
  // Each stream in order; the two may interleave.
  EXPECT_EQ(out.size(), 11u);
  // The 11 bytes are "one", "two" and "three", 3 + 3 + 5.
  EXPECT_NE(out.find("two"), std::string::npos);
  std::string standardOutput = out;
  // Taking out the word from standard error leaves standard output alone: "onetwothree" and
  // "twoonethree" both become "onethree".
  standardOutput.erase(standardOutput.find("two"), 3);
  EXPECT_EQ(standardOutput, "onethree");
  EXPECT_FALSE(run.task->isRunning());
  EXPECT_EQ(run.task->exitCode(), 3);
}

TEST(HVNativeTaskTests, TheEnvironmentArgumentsAndFolderFollowTheProperties) {
  // ${A-unset} prints "unset" only when A does not exist, which shows that the entry named "A=B"
  // did not set A.
  const std::string print = "printf '%s|%s|%s|%s' \"$NSUnbufferedIO\" \"$CALLER\" \"${A-unset}\" \"$HOME\"";
  EXPECT_EQ(ranToEnd(shell(print, std::nullopt, true)), "YES||unset|" + std::string(std::getenv("HOME")));
  // The caller's variables win; empty names, names with "=" and values that are no text are skipped.
  const HVNativeTask::Environment variables{
      {"NSUnbufferedIO", "NO"}, {"CALLER", "c"}, {"", "x"}, {"A=B", "y"}, {"HOME", objc::Value()}};
  // The caller's "NO" replaces the "YES" from unbufferedIO, and the nil HOME leaves the inherited
  // one in place.
  EXPECT_EQ(ranToEnd(shell(print, variables, true)), "NO|c|unset|" + std::string(std::getenv("HOME")));

  TemporaryFolder folder;
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::optional<std::string> folder;
    std::string printed;
  };
  // An empty folder, a single space and none at all leave the child in the test's own folder. The
  // expected path is made canonical because pwd -P resolves symlinks.
  for (const auto& c : {Case{folder.path().string(), folder.path().string()}, Case{"", here}, Case{" ", here},
                        Case{std::nullopt, here}})
    EXPECT_EQ(ranToEnd(shell("pwd -P", std::nullopt, false, c.folder)),
              std::filesystem::canonical(c.printed).string() + "\n");

  TaskRun noArguments{HVNativeTask::make("/bin/echo", std::vector<std::string>{}, std::nullopt, std::nullopt, false)};
  noArguments.task->setDelegate(noArguments.delegate);
  // With no arguments echo prints just a newline.
  EXPECT_EQ(ranToEnd(noArguments), "\n");
}

TEST(HVNativeTaskTests, AStartThatCannotLaunchRaisesAndRunsNothing) {
  TemporaryFolder folder;
  std::ofstream(folder / "plain") << "#!/bin/sh\n";
  struct Case {
    std::optional<std::string> filename;
    std::vector<std::string> arguments;
    HVNativeTask::Environment environment;
    std::optional<std::string> folder;
  };
  // The strings with a NUL are built with an explicit length of 3; from a plain literal they would
  // end at "a" and the child would launch normally.
  const Case cases[] = {
      {std::nullopt, {}, {}, std::nullopt},
      {"", {}, {}, std::nullopt},
      {"sh", {}, {}, std::nullopt},  // no "PATH" search
      {(folder / "missing").string(), {}, {}, std::nullopt},
      {(folder / "plain").string(), {}, {}, std::nullopt},  // not executable
      {"/bin/echo", {}, {}, (folder / "missing").string()},
      {"/bin/echo", {std::string("a\0b", 3)}, {}, std::nullopt},
      {"/bin/echo", {}, {{"V", std::string("a\0b", 3)}}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto task = HVNativeTask::make(c.filename, c.arguments, c.folder, c.environment, false);
    try {
      task->start();
      ADD_FAILURE() << "started " << c.filename.value_or("(nil)");
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_FALSE(task->isRunning());
    // A failed launch leaves no child behind, so the status is still unknown.
    EXPECT_EQ(task->exitCode(), -1);
  }
}

TEST(HVNativeTaskTests, AStartWhileTheChildRunsRaisesAndTheChildGoesOn) {
  // exec puts sleep in the shell's place, so the signal from stop() reaches sleep itself and
  // leaves no process behind.
  const auto run = shell("exec sleep 30");
  run.task->start();
  EXPECT_THROW(run.task->start(), ns::Exception);
  EXPECT_TRUE(run.task->isRunning());
  run.task->stop();
  // Waits for the report rather than for isRunning() to turn false, since start() refuses until
  // the watcher has cleared its flag.
  ASSERT_TRUE(waitUntil([&] { return run.delegate->exited(); }));
  // After the exit has been reported, the task may run again.
  EXPECT_NO_THROW(run.task->start());
  run.task->stop();
}

TEST(HVNativeTaskTests, StoppedChildReportsTheSignalNumber) {
  const auto run = shell("exec sleep 30");
  run.task->start();
  EXPECT_TRUE(run.task->isRunning());
  objc::send(run.task, "stop");
  ASSERT_TRUE(waitUntil([&] { return run.delegate->exited(); }));
  // 15 is SIGTERM; a child ended by a signal gives the signal's number as its exit code.
  EXPECT_EQ(run.task->exitCode(), 15);
  run.task->stop();  // reaped: nothing to signal
}

TEST(HVNativeTaskTests, ClosedStreamsAreReportedOnceEach) {
  // The shell closes both of its streams and then stays alive for a second. Without the sleep the
  // ends could be seen after the exit, and then they are not reported.
  const auto run = shell("exec >&- 2>&-; sleep 1");
  run.task->start();
  ASSERT_TRUE(waitUntil([&] { return run.delegate->exited(); }));
  EXPECT_EQ(run.delegate->events(), (std::vector<std::string>{"silent", "silent", "exit"}));
}

TEST(HVNativeTaskTests, ABackgroundProcessHoldingThePipesDoesNotHoldTheExit) {
  // The background sleep inherits the write ends of both pipes, so they reach no end of file until
  // it finishes, long after the shell has exited.
  const auto run = shell("printf before; sleep 3 & exit 0");
  run.task->start();
  ASSERT_TRUE(waitUntil([&] { return run.delegate->exited(); }, 5s));
  EXPECT_EQ(run.delegate->output(), "before");
  EXPECT_EQ(run.task->exitCode(), 0);
}

TEST(HVNativeTaskTests, ReleasingTheTaskEndsItsChildAndItsReports) {
  TemporaryFolder folder;
  const auto marker = folder / "terminated";
  // A shell runs a trap only after its current foreground command returns, so the loop sleeps in
  // steps of 0.05 seconds to answer the signal quickly.
  auto run = shell("trap 'echo > " + marker.string() + "; exit 1' TERM; printf started; while :; do sleep 0.05; done");
  run.task->start();
  // The script prints this after setting the trap, so from here on the signal is sure to leave the
  // marker.
  ASSERT_TRUE(waitUntil([&] { return run.delegate->output() == "started"; }));
  run.task.reset();
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(marker); }));
  // The delegate itself is still alive, so the missing exit report comes from the task's release
  // alone.
  EXPECT_FALSE(run.delegate->exited());
}

TEST(HVNativeTaskTests, ADelegateMayReleaseTheTaskFromItsCall) {
  // Holds the task strongly while the task holds it weakly, so the two form no ownership cycle.
  struct Releasing final : HVNativeTaskDelegate {
    objc::Ref<HVNativeTask> held;
    // Set on the watcher's thread and read on the test's.
    std::atomic<bool> done = false;
    void taskDidReceiveData(const objc::Ref<HVNativeTask>&, const ns::Data&) override {}
    void taskDidNotReceiveData(const objc::Ref<HVNativeTask>&) override {}
    void taskDidExit(const objc::Ref<HVNativeTask>&) override {
      // The watcher's own reference keeps the task alive until this call returns; the task is then
      // destroyed on the watcher's thread.
      held.reset();
      done = true;
    }
  };
  const auto delegate = std::make_shared<Releasing>();
  delegate->held = HVNativeTask::make("/bin/true", std::nullopt, std::nullopt, std::nullopt, false);
  delegate->held->setDelegate(delegate);
  delegate->held->start();
  EXPECT_TRUE(waitUntil([&] { return delegate->done.load(); }));
}

}  // namespace
