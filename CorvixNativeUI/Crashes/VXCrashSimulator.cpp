#include "CorvixNativeUI/Crashes/VXCrashSimulator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>

#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashSimulator;

// Reads a page mapped without any access, as a freed object's memory would be read: the kernel
// answers with SIGSEGV at that address. Should the read ever succeed, the signal is raised itself.
[[noreturn]] void accessFault() {
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  void* page = ::mmap(nullptr, static_cast<std::size_t>(pageSize), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page != MAP_FAILED) {
    const volatile char* unreadable = static_cast<const volatile char*>(page);
    [[maybe_unused]] const char byte = *unreadable;
  }
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  std::abort();
}

std::vector<objc::MethodDef> methods() {
  return {
      {"delegate", &Self::delegate},
      {"setDelegate:", &Self::setDelegate},
      {"simulateCrashUsingFatalErrorWithMessage:",
       [](const Self& self, const objc::Value& message) {
         self.simulateCrashUsingFatalError(message.string() ? *message.string() : "");
       }},
      {"simulateCrashByOverReleasing", &Self::simulateCrashByOverReleasing},
      {"simulateCrashBySendingMessageToDeallocatedInstance", &Self::simulateCrashBySendingMessageToDeallocatedInstance},
      {"simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:",
       [](const Self& self, const objc::Value& message) {
         self.simulateCrashByThrowingUnhandledDotNETException(message.string() ? *message.string() : "");
       }},
  };
}

}  // namespace

VX_CLASS(VXCrashSimulator, .instanceMethods = methods(), .classMethods = {{"shared", &Self::shared}});

const objc::Ref<Self>& Self::shared() {
  static const objc::Ref<Self> instance = make();
  return instance;
}

objc::Ref<VXCrashSimulatorDelegate> Self::delegate() const {
  const std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void Self::setDelegate(const objc::Ref<VXCrashSimulatorDelegate>& delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

void Self::simulateCrashUsingFatalError(const std::string& message) const {
  // What Linux keeps of the crash: the system log's line and the stop on standard error.
  ns::systemLog("Fatal error: " + message);
  ns::fatal(message);
}

void Self::simulateCrashByOverReleasing() const { accessFault(); }

void Self::simulateCrashBySendingMessageToDeallocatedInstance() const { accessFault(); }

void Self::simulateCrashByThrowingUnhandledDotNETException(const std::string& message) const {
  if (const auto d = delegate()) d->simulateCrashByThrowingUnhandledDotNETException(message);
}
