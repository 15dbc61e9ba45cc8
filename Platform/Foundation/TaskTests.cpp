/*
 * Starts real system programs through Task and checks what reaches the child, what comes back
 * through its pipes and how its end is reported. Children are started by a helper that pipes both
 * streams; a second helper reads until the child is reaped, then drains what the pipes still hold.
 * Other tests call the readers directly, to cover deadlines, one reader per stream and descendants
 * that outlive the child. Some tests change signal dispositions, the signal mask or the
 * environment, which later tests in the same process share, so they put them back at their end.
 */
#include "Platform/Foundation/Task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/ProcessInfo.h"

// Only the child spawned directly, without Task, is given this environment.
extern char** environ;

namespace ns {
namespace {

using namespace std::chrono_literals;

// `ends` counts end events over both streams, so 2 means that each pipe was read to its end and
// not cut off by the grace period.
struct Output {
  std::string standardOutput, standardError;
  int ends = 0;
};

// Runs the task to its end and collects both streams.
Output collect(Task& task) {
  // The order matters: readOutput returns once the child is reaped, when the pipes may still hold
  // its last bytes, and readRemainingOutput then fetches those. The 5 s limit keeps a stream held
  // open by a descendant from hanging the test.
  Output output;
  const Task::Receiver receive = [&](int stream, Task::Event event, std::span<const std::uint8_t> bytes) {
    if (event == Task::Event::end) ++output.ends;
    (stream == 1 ? output.standardOutput : output.standardError).append(bytes.begin(), bytes.end());
  };
  EXPECT_TRUE(task.readOutput(receive));
  task.readRemainingOutput(receive, 5s);
  return output;
}

// Overrides both output settings with pipes, whatever the caller chose. A refused launch is
// recorded as a test failure but gives null, so a caller must check the pointer before using it.
std::unique_ptr<Task> launched(TaskConfiguration configuration) {
  configuration.standardOutput = TaskStream::pipe;
  configuration.standardError = TaskStream::pipe;
  auto task = Task::launch(configuration);
  if (!task) ADD_FAILURE() << task.error()->localizedDescription();
  return task ? std::move(*task) : nullptr;
}

TEST(TaskTests, ArgumentsEnvironmentAndFolderReachTheChildExactly) {
  // The text after the script becomes $0 ("sh") and $1. Its space, semicolon and $HOME must come
  // back literally, since no shell reads the argument vector before the child does. The value of X
  // holds a byte that is not valid UTF-8 and a newline, to show that bytes pass unchanged.
  auto task = launched({.executable = "/bin/sh",
                        .arguments = {"-c", "printf '%s|%s|' \"$1\" \"$X\"; pwd; env | wc -l >&2", "sh", "a b;$HOME"},
                        .environment = std::map<std::string, std::string>{{"X", "\xff\n"}},
                        .currentDirectory = "/usr"});
  ASSERT_TRUE(task);
  const auto output = collect(*task);
  EXPECT_EQ(output.standardOutput, "a b;$HOME|\xff\n|/usr\n");
  EXPECT_EQ(output.ends, 2);
  EXPECT_EQ(task->terminationStatus(), 0);
  EXPECT_EQ(task->terminationReason(), TaskTerminationReason::exit);
  EXPECT_FALSE(task->isRunning());
  EXPECT_FALSE(task->terminate());  // reaped: no signal reaches whatever has its number now

  // An empty map and no map differ: the first gives the child no variables at all, so env prints
  // nothing; the second passes on this process's, PATH included.
  auto empty = launched({.executable = "/usr/bin/env", .environment = std::map<std::string, std::string>{}});
  EXPECT_EQ(collect(*empty).standardOutput, "");
  auto inherited = launched({.executable = "/usr/bin/env"});
  EXPECT_NE(collect(*inherited).standardOutput.find("PATH="), std::string::npos);
}

TEST(TaskTests, ANewSessionIsLedByTheChildAlone) {
  // The shell prints its own pid and session id: equal only when it leads a session of its own.
  const std::string script = "echo $$ $(cut -d' ' -f6 /proc/$$/stat)";
  // Field 6 of /proc/<pid>/stat is the session id, and $$ inside $( ) is still the outer shell's
  // pid, so both numbers describe the same process. Without newSession the child must stay in the
  // session of the test itself.
  for (const bool newSession : {true, false}) {
    auto task = launched({.executable = "/bin/sh", .arguments = {"-c", script}, .newSession = newSession});
    ASSERT_TRUE(task);
    std::istringstream words(collect(*task).standardOutput);
    pid_t pid = 0, session = 0;
    words >> pid >> session;
    EXPECT_EQ(pid == session, newSession) << pid << " " << session;
    EXPECT_EQ(session == ::getsid(0), !newSession);
  }
}

TEST(TaskTests, BadInputStartsNothingAndSaysWhy) {
  // Strings with a NUL inside are built with an explicit length, as a plain literal would stop at
  // the NUL and turn into valid input. A program or folder that can't be found, or a file given as
  // the folder, is expected in the Cocoa domain; malformed text and programs that can't be
  // executed are expected in the POSIX one.
  const struct {
    TaskConfiguration configuration;
    std::string domain;
  } cases[] = {
      {{.executable = "/no/such/program"}, CocoaErrorDomain},
      {{.executable = "/etc/passwd"}, POSIXErrorDomain},
      {{.executable = "/usr"}, POSIXErrorDomain},
      {{.executable = ""}, POSIXErrorDomain},
      {{.executable = std::string("/bin/true\0x", 11)}, POSIXErrorDomain},
      {{.executable = "/bin/true", .arguments = {std::string("a\0b", 3)}}, POSIXErrorDomain},
      {{.executable = "/bin/true", .environment = std::map<std::string, std::string>{{"A=B", "c"}}}, POSIXErrorDomain},
      {{.executable = "/bin/true", .environment = std::map<std::string, std::string>{{"", "c"}}}, POSIXErrorDomain},
      {{.executable = "/bin/true", .environment = std::map<std::string, std::string>{{"A", std::string("\0", 1)}}},
       POSIXErrorDomain},
      {{.executable = "/bin/true", .currentDirectory = "/no/such/folder"}, CocoaErrorDomain},
      {{.executable = "/bin/true", .currentDirectory = "/etc/passwd"}, CocoaErrorDomain},
      {{.executable = "no-such-program-anywhere", .searchPath = true}, CocoaErrorDomain},
  };
  for (const auto& [configuration, domain] : cases) {
    const auto task = Task::launch(configuration);
    ASSERT_FALSE(task) << configuration.executable;
    EXPECT_EQ(task.error()->domain(), domain) << configuration.executable;
    EXPECT_FALSE(task.error()->localizedDescription().empty());
  }
}

TEST(TaskTests, TheChildGetsOnlyItsStandardStreamsAndDefaultSignals) {
  // Without close-on-exec this descriptor would survive into the child and appear in the listing
  // below.
  const int leaked = ::open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(leaked, 0);
  struct sigaction ignore {};
  // An ignored signal stays ignored across exec, and a blocked one stays blocked. If launch didn't
  // reset both, terminate() would not end the sleeper, which would run its 30 s and report a
  // normal exit.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGTERM, &ignore, &previous);
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);

  auto listing = launched({.executable = "/bin/ls", .arguments = {"/proc/self/fd"}});
  EXPECT_EQ(collect(*listing).standardOutput, "0\n1\n2\n3\n");  // 3: the folder ls reads
  auto sleeper = launched({.executable = "/bin/sleep", .arguments = {"30"}});
  ASSERT_TRUE(sleeper->isRunning());
  EXPECT_TRUE(sleeper->terminate());
  collect(*sleeper);
  EXPECT_EQ(sleeper->terminationReason(), TaskTerminationReason::uncaughtSignal);
  EXPECT_EQ(sleeper->terminationStatus(), SIGTERM);

  // The mask goes back first, while SIGTERM is still ignored, so one that arrived meanwhile is
  // dropped rather than acted on by the restored disposition.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTERM, &previous, nullptr);
  ::close(leaked);
}

TEST(TaskTests, LargeAndBinaryOutputOnBothStreamsArrivesWhole) {
  // tee sends 3,000,000 bytes to standard error and the same bytes to wc. That is far more than a
  // pipe holds, so the child can finish only if its error stream is drained while it runs; wc
  // prints its count last.
  auto task = launched({.executable = "/bin/sh",
                        .arguments = {"-c", "head -c 3000000 /dev/urandom | tee /dev/stderr | wc -c"}});
  const auto output = collect(*task);
  EXPECT_EQ(output.standardError.size(), 3'000'000u);
  EXPECT_EQ(output.standardOutput, "3000000\n");
}

TEST(TaskTests, AReadStopsAtItsDeadlineAndADescendantHoldingTheStreamsDoesNotBlock) {
  auto sleeper = launched({.executable = "/bin/sleep", .arguments = {"30"}});
  const Task::Receiver ignore = [](int, Task::Event, std::span<const std::uint8_t>) {};
  // The sleeper writes nothing, so only the deadline can end this read. False means that time ran
  // out, and the child must still be running and able to take a signal.
  EXPECT_FALSE(sleeper->readOutput(ignore, Task::Clock::now() + 50ms));
  EXPECT_TRUE(sleeper->isRunning());
  sleeper->signal(SIGKILL);
  sleeper->waitUntilExit();
  EXPECT_EQ(sleeper->terminationStatus(), SIGKILL);

  // The background sleep inherits both pipes and outlives the shell, so neither stream ends when
  // the child does. readOutput still returns, because it waits for the shell alone; the grace
  // period then bounds the rest.
  auto daemonizing = launched({.executable = "/bin/sh", .arguments = {"-c", "sleep 30 & echo $!"}});
  std::string pid;
  const Task::Receiver keep = [&](int, Task::Event, std::span<const std::uint8_t> bytes) {
    pid.append(bytes.begin(), bytes.end());
  };
  ASSERT_TRUE(daemonizing->readOutput(keep));
  const auto start = Task::Clock::now();
  daemonizing->readRemainingOutput(keep, 200ms);
  EXPECT_LT(Task::Clock::now() - start, 5s);
  // The echoed pid is needed to end the leftover sleep. The check comes first because stoi throws
  // on empty text; it stops by itself at the newline.
  ASSERT_FALSE(pid.empty());
  ::kill(std::stoi(pid), SIGKILL);
}

TEST(TaskTests, EachStreamsReaderGoesOnWhileTheOtherWaits) {
  // The output reader holds on until all of the error stream has arrived through its own reader: a
  // child filling the error pipe would wait for ever if one reader served both.
  auto task = launched({.executable = "/bin/sh", .arguments = {"-c", "printf x; head -c 1000000 /dev/zero >&2"}});
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t errorBytes = 0;
  bool errorEnded = false;
  std::string output;
  std::thread errors([&] {
    task->readStreamUntilExit(2, [&](int stream, Task::Event event, std::span<const std::uint8_t> bytes) {
      EXPECT_EQ(stream, 2);
      std::lock_guard lock(mutex);
      errorBytes += bytes.size();
      // Once set the flag stays set, so a later event can't undo it.
      errorEnded = errorEnded || event == Task::Event::end;
      changed.notify_all();
    });
  });
  task->readStreamUntilExit(1, [&](int, Task::Event, std::span<const std::uint8_t> bytes) {
    output.append(bytes.begin(), bytes.end());
    std::unique_lock lock(mutex);
    // Blocks inside the receiver, which stalls this reader only. The 10 s limit makes a broken
    // implementation fail the byte count instead of hanging.
    changed.wait_for(lock, 10s, [&] { return errorEnded; });
  });
  // After the join no other thread touches the counters, so they are read without the lock.
  errors.join();
  EXPECT_EQ(output, "x");
  EXPECT_EQ(errorBytes, 1'000'000u);
  task->waitUntilExit();

  // After the child's end a reader takes what is there and stops, whoever holds the stream open.
  auto daemonizing = launched({.executable = "/bin/sh", .arguments = {"-c", "sleep 30 & echo $!"}});
  std::string pid;
  const auto start = Task::Clock::now();
  daemonizing->readStreamUntilExit(1, [&](int, Task::Event, std::span<const std::uint8_t> bytes) {
    pid.append(bytes.begin(), bytes.end());
  });
  EXPECT_LT(Task::Clock::now() - start, 5s);
  ASSERT_FALSE(pid.empty());
  ::kill(std::stoi(pid), SIGKILL);
}

TEST(TaskTests, OnlyItsOwnChildIsReapedAndADroppedTaskLeavesNoZombie) {
  pid_t other = 0;
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  // This child is unknown to Task. Waiting for any child instead of its own would let Task take
  // this one's status, and the waitpid below would fail.
  ASSERT_EQ(posix_spawn(&other, "/bin/true", nullptr, nullptr, argv, environ), 0);
  auto task = launched({.executable = "/bin/true"});
  collect(*task);
  int status = -1;
  EXPECT_EQ(waitpid(other, &status, 0), other);  // still ours to reap

  auto dropped = launched({.executable = "/bin/sleep", .arguments = {"30"}});
  const pid_t pid = dropped->processIdentifier();
  // The descriptor is opened while the child is surely alive, so it keeps meaning this process
  // even if its pid is reused.
  const int watch = pidfd_open(pid, 0);
  ASSERT_GE(watch, 0);
  // Drops the task while its child still sleeps, so the reaping has to happen after the object is
  // gone.
  dropped.reset();
  ::kill(pid, SIGKILL);
  // A process descriptor becomes readable when its process ends, even before it is reaped.
  pollfd ended{watch, POLLIN, 0};
  ASSERT_EQ(poll(&ended, 1, 10'000), 1);
  const auto deadline = Task::Clock::now() + 10s;
  siginfo_t info{};
  // WNOWAIT only looks and leaves the zombie in place, so this loop can't do the reaper's work.
  // The call succeeds while the child is unreaped and fails with ECHILD once it is gone.
  while (waitid(static_cast<idtype_t>(3), static_cast<id_t>(watch), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         Task::Clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(errno, ECHILD);  // reaped by the task's background reaper
  ::close(watch);
}

TEST(TaskTests, AChildReapedBehindItsBackEndsWithAnUnknownStatus) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  // With SIGCHLD ignored no zombie is kept, so the exit code 3 is lost and the status reads 0. The
  // output must still arrive whole.
  sigaction(SIGCHLD, &ignore, &previous);  // the system reaps every child itself
  auto task = launched({.executable = "/bin/sh", .arguments = {"-c", "echo out; exit 3"}});
  EXPECT_EQ(collect(*task).standardOutput, "out\n");
  EXPECT_EQ(task->terminationStatus(), 0);
  EXPECT_FALSE(task->isRunning());
  sigaction(SIGCHLD, &previous, nullptr);
}

TEST(TaskTests, TheProcessEnvironmentIsTheCurrentOne) {
  ::setenv("CORVIX_TASK_TEST", "a=b", 1);
  // The variable is removed right after this copy is taken: the copy must keep it, while a fresh
  // query no longer shows it.
  const auto environment = ProcessInfo::processInfo().environment();
  ::unsetenv("CORVIX_TASK_TEST");
  ASSERT_TRUE(environment.contains("CORVIX_TASK_TEST"));
  EXPECT_EQ(environment.at("CORVIX_TASK_TEST"), "a=b");
  EXPECT_FALSE(ProcessInfo::processInfo().environment().contains("CORVIX_TASK_TEST"));
}

}  // namespace
}  // namespace ns
