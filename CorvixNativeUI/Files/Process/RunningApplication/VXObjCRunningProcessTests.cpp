/*
 * Checks the process table against what the system says about this test and about children it
 * launches, then repeats the access through the runtime by class name and selector. The children
 * are copies of sleep under awkward names, so that the stat line and the program link both have to
 * cope with them.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/VXObjCRunningProcess.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

namespace {

TEST(VXObjCRunningProcessTests, TheTableHoldsThisProcessAsTheSystemSeesIt) {
  const auto processes = VXObjCRunningProcess::allRunningProcesses();
  ASSERT_TRUE(processes);
  for (const auto& process : *processes) EXPECT_GT(process->PID(), 0);

  const auto self = VXObjCRunningProcess::runningProcessWithPID(::getpid());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->executable(), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(self->groupPID(), ::getpgrp());
  EXPECT_EQ(self->parentPID(), ::getppid());
  // The table keeps positive identifiers, so 0 and -1 can never match; 999'999'999 lies above the
  // highest identifier Linux hands out.
  EXPECT_EQ(VXObjCRunningProcess::runningProcessWithPID(0), nullptr);
  EXPECT_EQ(VXObjCRunningProcess::runningProcessWithPID(-1), nullptr);
  EXPECT_EQ(VXObjCRunningProcess::runningProcessWithPID(999'999'999), nullptr);
}

TEST(VXObjCRunningProcessTests, ProgramNamesWithBracketsSpacesOrInvalidUTF8AreReadSafely) {
  const TemporaryFolder folder;
  // The first name imitates the end of a stat line: it appears as "(a) S 1 2 (b) S ...", and a
  // reader stopping at the first ")" would report parent 1 and group 2.
  for (const std::string name : {"a) S 1 2 (b", "\xff\xfe"}) {
    // The system's link holds the resolved path, so the folder is made canonical first; a symbolic
    // link in the temporary path would otherwise break the comparison below.
    const auto program = std::filesystem::canonical(folder.path()) / name;
    std::filesystem::copy_file("/bin/sleep", program);
    auto task = ns::Task::launch({.executable = program.string(), .arguments = {"30"}});
    ASSERT_TRUE(task);
    const auto entry = VXObjCRunningProcess::runningProcessWithPID((*task)->processIdentifier());
    ASSERT_NE(entry, nullptr) << name;
    // The launched child has this test as its parent and shares its process group, which gives
    // known values to compare with.
    EXPECT_EQ(entry->parentPID(), ::getpid());
    EXPECT_EQ(entry->groupPID(), ::getpgrp());
    if (name.front() == 'a')
      EXPECT_EQ(entry->executable(), program.string());
    else
      EXPECT_EQ(entry->executable(), std::nullopt);  // not UTF-8
    (*task)->terminate();
    (*task)->waitUntilExit();
  }
}

TEST(VXObjCRunningProcessTests, TheArgumentAreaSizeIsReadOnceEvenWhenAskedConcurrently) {
  std::vector<std::size_t> sizes(8);
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, so each reference stays valid, and each
  // thread writes its own element without a lock.
  for (auto& size : sizes) threads.emplace_back([&size] { size = VXObjCRunningProcess::argumentAreaSize(); });
  for (auto& thread : threads) thread.join();
  for (const auto size : sizes) EXPECT_EQ(size, static_cast<std::size_t>(::sysconf(_SC_ARG_MAX)));
}

TEST(VXObjCRunningProcessTests, TheEntriesAreReachableByClassNameAndSelector) {
  const objc::Value cls = objc::getClass("VXObjCRunningProcess");
  const objc::Value all = objc::send(cls, "allRunningProcesses");
  ASSERT_TRUE(all.array());
  EXPECT_FALSE(all.array()->empty());
  const objc::Value self = objc::send(cls, "runningProcessWithPID:", static_cast<std::int32_t>(::getpid()));
  EXPECT_EQ(objc::send<std::int32_t>(self, "PID"), ::getpid());

  const objc::Value made = objc::send(objc::send(cls, "alloc"), "initWithPID:groupPID:parentPID:executable:", 5, 6, 7,
                                      "/bin/x");
  // Changing the parent from 7 to 8 while the group must stay 6 shows that the two setters do not
  // touch each other's field.
  objc::send(made, "setParentPID:", 8);
  // A nil argument arrives as an absent path and must come back as nil.
  objc::send(made, "setExecutable:", objc::Value());
  EXPECT_EQ(objc::send<std::int32_t>(made, "groupPID"), 6);
  EXPECT_EQ(objc::send<std::int32_t>(made, "parentPID"), 8);
  EXPECT_TRUE(objc::send(made, "executable").isNil());
}

}  // namespace
