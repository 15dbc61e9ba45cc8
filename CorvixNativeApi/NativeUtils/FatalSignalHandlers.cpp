#include "CorvixNativeApi/NativeUtils/FatalSignalHandlers.h"

#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "Platform/Foundation/SystemLog.h"

namespace {

constexpr std::array<int, 6> handled = {SIGILL, SIGFPE, SIGSEGV, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr int maximumFrames = 128;
constexpr std::size_t alternateStackSize = 256 * 1024;

std::atomic<FatalSignalCallback> callback{nullptr};
std::atomic<int> backtraceDescriptor{-1};
// Set by the first fatal signal: any other, on any thread, goes straight to its default action.
std::atomic<bool> handling{false};
// The backtrace handed to the callback: static, since the handler may run on a small stack.
char backtraceText[100000];

void endWithDefaultAction(int number) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(number, &defaultAction, nullptr);
  // Pending until the handler returns (the signal is blocked while it runs), then it ends the
  // process with its status and core dump.
  raise(number);
}

// The symbol lines of the backtrace, written to the descriptor and read back into the text.
std::size_t readBacktrace(int descriptor) {
  void* frames[maximumFrames];
  const int count = backtrace(frames, maximumFrames);
  if (descriptor < 0 || ftruncate(descriptor, 0) != 0 || lseek(descriptor, 0, SEEK_SET) != 0) return 0;
  backtrace_symbols_fd(frames, count, descriptor);
  if (lseek(descriptor, 0, SEEK_SET) != 0) return 0;
  std::size_t length = 0;
  while (length < sizeof backtraceText - 1) {
    const ssize_t got = read(descriptor, backtraceText + length, sizeof backtraceText - 1 - length);
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  // A text cut short ends at its last whole line.
  if (length == sizeof backtraceText - 1)
    while (length > 0 && backtraceText[length - 1] != '\n') --length;
  backtraceText[length] = '\0';
  return length;
}

void signalHandler(int number, siginfo_t* information, void*) {
  if (handling.exchange(true)) return endWithDefaultAction(number);
  const std::size_t length = readBacktrace(backtraceDescriptor.load());
  for (std::size_t written = 0; written < length;) {
    const ssize_t count = write(STDOUT_FILENO, backtraceText + written, length - written);
    if (count <= 0) break;
    written += static_cast<std::size_t>(count);
  }
  if (const FatalSignalCallback call = callback.load()) call(backtraceText, information);
  endWithDefaultAction(number);
}

bool isOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &signalHandler;
}

// A thread that has one keeps it: the managed runtime reads its own to tell a stack overflow from
// a null reference.
void giveThreadAnAlternateStack() {
  stack_t current {};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  void* memory = mmap(nullptr, alternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  const stack_t stack{.ss_sp = memory, .ss_flags = 0, .ss_size = alternateStackSize};
  if (sigaltstack(&stack, nullptr) != 0) munmap(memory, alternateStackSize);
}

}  // namespace

std::span<const int> fatalSignals() { return handled; }

void installFatalSignalHandlers(FatalSignalCallback newCallback) {
  callback = newCallback;
  if (backtraceDescriptor.load() < 0) backtraceDescriptor = memfd_create("corvix-backtrace", MFD_CLOEXEC);
  // The unwinder is loaded now, not inside the handler.
  void* frame[1];
  backtrace(frame, 1);
  giveThreadAnAlternateStack();

  struct sigaction action {};
  action.sa_sigaction = &signalHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int number : handled) {
    struct sigaction previous {};
    sigaction(number, nullptr, &previous);
    const bool defaultAction = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
    if (!defaultAction && !isOurs(previous)) {
      ns::systemLog(std::string("Kept the handler already installed for ") + sigabbrev_np(number));
      continue;
    }
    sigaction(number, &action, nullptr);
  }
  ns::systemLog("Created Signal Handlers");
}
