/*
 * Runs one child through ns::Task and reports its output and end to a delegate. start() turns the
 * configuration into a task, launches it and hands it to a detached watcher thread, which reads
 * the pipes and reaches the object only through a weak reference. The queries take the same mutex
 * as start() and look at state_ before task_, because task_ is null until a launch has succeeded.
 * The delegate is called without that mutex held, so it may query the process from inside a call.
 */
#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcess.h"

#include <fmt/format.h>

#include <thread>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXProcess,
         .instanceMethods = {
              {"configuration", &VXProcess::configuration},
              {"delegate", &VXProcess::delegate},
              {"setDelegate:", &VXProcess::setDelegate},
              {"initWithConfiguration:", &VXProcess::initWithConfiguration},
              {"startWithError:", &VXProcess::start},
              {"stopWithError:", &VXProcess::stop},
              {"isRunning", &VXProcess::isRunning},
              {"exitCodeWithError:", &VXProcess::exitCode},
              {"processIdentifierWithError:", &VXProcess::processIdentifier},
              objc::unavailableInit(),
          },
         .classMethods = {
              {"processNotStartedError", &VXProcess::processNotStartedError},
              {"processNotRunningError", &VXProcess::processNotRunningError},
              {"processNotExitedError", &VXProcess::processNotExitedError},
          });

namespace {

// How long output is still read after the child ended, for a descendant that holds the pipes open.
constexpr auto remainingOutputGrace = std::chrono::milliseconds(250);

// Checks the URLs and fills in what the task needs. Missing arguments become an empty list, while
// a missing environment stays missing, so that the child inherits ours.
ns::Result<ns::TaskConfiguration> taskConfiguration(const VXProcessConfiguration& configuration) {
  const auto& executable = configuration.executableURL();
  if (!executable || !executable->isFileURL())
    return ns::failure(vx_errorWithDescription("The executable URL is not a file URL."));
  ns::TaskConfiguration task{
      .executable = executable->path(),
      .arguments = configuration.arguments().value_or(std::vector<std::string>{}),
      .environment = configuration.childEnvironment(),
      .standardOutput = ns::TaskStream::pipe,
      .standardError = ns::TaskStream::pipe,
  };
  if (const auto& folder = configuration.workingDirectoryURL()) {
    if (!folder->isFileURL()) return ns::failure(vx_errorWithDescription("The working directory URL is not a file URL."));
    task.currentDirectory = folder->path();
  }
  return task;
}

}  // namespace

VXProcess::~VXProcess() {
  // The watcher can no longer reach this object, so nothing more is reported; it still reaps.
  if (task_) task_->terminate();
}

void VXProcess::initWithConfiguration(objc::Ref<VXProcessConfiguration> configuration) {
  // start() dereferences configuration_, so a nil one ends the program here, where the cause is
  // still visible.
  if (!configuration) ns::fatal("VXProcess: initWithConfiguration: needs a configuration");
  configuration_ = std::move(configuration);
}

objc::Ref<VXProcessDelegate> VXProcess::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

// The watcher asks for the delegate anew before each call, so a delegate set while the child runs
// gets the events from then on.
void VXProcess::setDelegate(const objc::Ref<VXProcessDelegate>& delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

ns::Result<void> VXProcess::start() {
  // Held across the launch, so two threads calling start() at once cannot both launch a child.
  std::lock_guard lock(mutex_);
  if (state_ == State::launched) return ns::failure(processAlreadyStartedError());
  const auto configuration = taskConfiguration(*configuration_);
  // A bad configuration and a failed launch share one failure path: both leave launchFailed
  // behind, from which start() may be tried again.
  auto launched = configuration ? ns::Task::launch(*configuration) : ns::failure(configuration.error());
  if (!launched) {
    state_ = State::launchFailed;
    return ns::failure(launched.error());
  }
  task_ = std::move(*launched);
  state_ = State::launched;
  // The thread gets its own reference to the task and only a weak one to this object. The task
  // therefore outlives the object until the child is reaped, and the destructor has no thread to
  // join.
  std::thread(&VXProcess::watch, weak_from_this(), task_).detach();
  return {};
}

void VXProcess::watch(objc::Weak<objc::Object> process, std::shared_ptr<ns::Task> task) {
  const auto tell = [&](const auto& call) {
    // This strong reference keeps the object alive during the call. If it turns out to be the last
    // one, the destructor runs on this thread once the call is over.
    const auto self = std::static_pointer_cast<VXProcess>(process.lock());
    if (!self) return;
    const auto delegate = self->delegate();
    if (!delegate) return;
    try {
      call(*delegate, self);
    } catch (const ns::Exception& e) {
      // Nobody is there to catch it on this thread: the program stops, saying why.
      ns::fatal(fmt::format("terminating with uncaught exception '{}', reason: '{}'", e.name(), e.reason()));
    }
  };
  // The stream number is ignored: the delegate is not told which stream the bytes came from. The
  // end of a stream is passed on only while the child still runs; otherwise processDidExit: alone
  // tells of the end.
  const ns::Task::Receiver received = [&](int, ns::Task::Event event, std::span<const std::uint8_t> bytes) {
    if (event == ns::Task::Event::data) {
      const ns::Data data(bytes.data(), bytes.size());
      tell([&](VXProcessDelegate& delegate, const objc::Ref<VXProcess>& self) { delegate.processDidReceiveData(self, data); });
    } else if (event == ns::Task::Event::end && task->isRunning()) {
      tell([](VXProcessDelegate& delegate, const objc::Ref<VXProcess>& self) { delegate.processDidNotReceiveData(self); });
    }
  };
  task->readOutput(received);
  task->readRemainingOutput(received, remainingOutputGrace);
  tell([](VXProcessDelegate& delegate, const objc::Ref<VXProcess>& self) { delegate.processDidExit(self); });
}

ns::Result<void> VXProcess::stop() {
  // isRunning() locks the mutex itself, and std::mutex is not recursive, so it has to be called
  // before the lock is taken here.
  if (!isRunning()) return ns::failure(processNotRunningError());
  std::lock_guard lock(mutex_);
  task_->terminate();
  return {};
}

bool VXProcess::isRunning() const {
  std::lock_guard lock(mutex_);
  return state_ == State::launched && !task_->reapIfExited();
}

ns::Result<std::int32_t> VXProcess::exitCode() const {
  std::lock_guard lock(mutex_);
  // A failed launch counts as not started here, whereas processIdentifier() answers "not running"
  // for it.
  if (state_ != State::launched) return ns::failure(processNotStartedError());
  if (!task_->reapIfExited()) return ns::failure(processNotExitedError());
  // The status is read only after reapIfExited() has confirmed the end; a child that ran "exit 5"
  // gives 5.
  return *task_->terminationStatus();
}

ns::Result<std::int32_t> VXProcess::processIdentifier() const {
  std::lock_guard lock(mutex_);
  if (state_ == State::notStarted) return ns::failure(processNotStartedError());
  // The order matters: after a failed launch task_ is null, and the first test keeps the second
  // from using it.
  if (state_ == State::launchFailed || task_->reapIfExited()) return ns::failure(processNotRunningError());
  return task_->processIdentifier();
}

const ns::ErrorRef& VXProcess::processNotStartedError() {
  // Created once and shared, so callers can recognize the error by identity.
  static const ns::ErrorRef error = vx_errorWithDescription("The process has not been started.");
  return error;
}

const ns::ErrorRef& VXProcess::processNotRunningError() {
  static const ns::ErrorRef error = vx_errorWithDescription("The process is not running.");
  return error;
}

const ns::ErrorRef& VXProcess::processNotExitedError() {
  static const ns::ErrorRef error = vx_errorWithDescription("The process has not exited.");
  return error;
}

const ns::ErrorRef& VXProcess::processAlreadyStartedError() {
  static const ns::ErrorRef error = vx_errorWithDescription("The process has already been started.");
  return error;
}
