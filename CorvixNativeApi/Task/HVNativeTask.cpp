/*
 * Runs a tool as a child process and passes its output, closed streams and exit on to a delegate.
 * start() turns the properties into a configuration, launches the child and hands it to a detached
 * thread in watch(), which reads both pipes to their end, waits for the exit and reports it last.
 * One mutex guards the properties, the current child and its reporting flag. Delegate methods are
 * called without that mutex held, so they may call back into the task.
 */
#include "CorvixNativeApi/Task/HVNativeTask.h"

#include <fmt/format.h>

#include <thread>

#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(HVNativeTask,
         .instanceMethods = {
              {"initWithFilename:arguments:workingDirectory:environmentVariables:unbufferedIO:",
               &HVNativeTask::initWithFilename},
              {"filename", &HVNativeTask::filename},
              {"setFilename:", &HVNativeTask::setFilename},
              {"arguments", &HVNativeTask::arguments},
              {"setArguments:", &HVNativeTask::setArguments},
              {"workingDirectory", &HVNativeTask::workingDirectory},
              {"setWorkingDirectory:", &HVNativeTask::setWorkingDirectory},
              {"environmentVariables", &HVNativeTask::environmentVariables},
              {"setEnvironmentVariables:", &HVNativeTask::setEnvironmentVariables},
              {"unbufferedIO", &HVNativeTask::unbufferedIO},
              {"setUnbufferedIO:", &HVNativeTask::setUnbufferedIO},
              {"delegate", &HVNativeTask::delegate},
              {"setDelegate:", &HVNativeTask::setDelegate},
              {"start", &HVNativeTask::start},
              {"stop", &HVNativeTask::stop},
              {"isRunning", &HVNativeTask::isRunning},
              {"exitCode", &HVNativeTask::exitCode},
          },
         .classMethods = {
              {"taskWithFilename:arguments:workingDirectory:environmentVariables:unbufferedIO:", &HVNativeTask::make},
          });

objc::Ref<HVNativeTask> HVNativeTask::make(std::optional<std::string> filename,
                                           std::optional<std::vector<std::string>> arguments,
                                           std::optional<std::string> workingDirectory,
                                           std::optional<Environment> environmentVariables, bool unbufferedIO) {
  // start() relies on weak_from_this(), which yields an empty pointer for an object no shared
  // pointer owns, so a task has to be created this way.
  auto task = std::make_shared<HVNativeTask>();
  task->initWithFilename(std::move(filename), std::move(arguments), std::move(workingDirectory),
                         std::move(environmentVariables), unbufferedIO);
  return task;
}

HVNativeTask::~HVNativeTask() {
  // The watcher can no longer reach this object, so nothing more is reported; it still reaps.
  if (task_) task_->terminate();
}

void HVNativeTask::initWithFilename(std::optional<std::string> filename,
                                    std::optional<std::vector<std::string>> arguments,
                                    std::optional<std::string> workingDirectory,
                                    std::optional<Environment> environmentVariables, bool unbufferedIO) {
  std::lock_guard lock(mutex_);
  filename_ = std::move(filename);
  arguments_ = std::move(arguments);
  workingDirectory_ = std::move(workingDirectory);
  environmentVariables_ = std::move(environmentVariables);
  unbufferedIO_ = unbufferedIO;
}

// Getters return a copy made under the lock, so a caller holds no reference into a member that
// another thread may replace. A value set after start() has taken its configuration affects the
// next start, not the running child.
#define HV_PROPERTY(Type, getter, setter, member)      \
  Type HVNativeTask::getter() const {                  \
    std::lock_guard lock(mutex_);                      \
    return member;                                     \
  }                                                    \
  void HVNativeTask::setter(Type value) {              \
    std::lock_guard lock(mutex_);                      \
    member = std::move(value);                         \
  }
HV_PROPERTY(std::optional<std::string>, filename, setFilename, filename_)
HV_PROPERTY(std::optional<std::vector<std::string>>, arguments, setArguments, arguments_)
HV_PROPERTY(std::optional<std::string>, workingDirectory, setWorkingDirectory, workingDirectory_)
HV_PROPERTY(std::optional<HVNativeTask::Environment>, environmentVariables, setEnvironmentVariables,
            environmentVariables_)
HV_PROPERTY(bool, unbufferedIO, setUnbufferedIO, unbufferedIO_)
#undef HV_PROPERTY

objc::Ref<HVNativeTaskDelegate> HVNativeTask::delegate() const {
  std::lock_guard lock(mutex_);
  // Null when no delegate was set or it has since been released; watch() then skips the report.
  return delegate_.lock();
}

void HVNativeTask::setDelegate(const objc::Ref<HVNativeTaskDelegate>& delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

ns::TaskConfiguration HVNativeTask::taskConfiguration() const {
  std::lock_guard lock(mutex_);
  ns::TaskConfiguration configuration{
      .executable = filename_.value_or(""),
      .standardOutput = ns::TaskStream::pipe,
      .standardError = ns::TaskStream::pipe,
  };
  if (arguments_ && !arguments_->empty()) configuration.arguments = *arguments_;
  // An empty folder or a single space counts as none, and the configuration's currentDirectory
  // stays unset.
  if (workingDirectory_ && !workingDirectory_->empty() && *workingDirectory_ != " ")
    configuration.currentDirectory = *workingDirectory_;
  // Later steps override earlier ones: the inherited environment, then NSUnbufferedIO, then the
  // caller's variables. With unbufferedIO set and a caller's NSUnbufferedIO of "NO", the child
  // sees "NO".
  auto environment = ns::ProcessInfo::processInfo().environment();
  if (unbufferedIO_) environment["NSUnbufferedIO"] = "YES";
  if (environmentVariables_)
    for (const auto& [name, value] : *environmentVariables_) {
      // An empty name, or one holding "=" (it would set another variable), is no variable.
      if (name.empty() || name.find('=') != std::string::npos) continue;
      // A value that is not a string leaves an inherited variable of that name as it was, rather
      // than removing it.
      if (const std::string* text = value.string()) environment[name] = *text;
    }
  configuration.environment = std::move(environment);
  return configuration;
}

void HVNativeTask::start() {
  // Taken before the lock below, because taskConfiguration() locks the same non-recursive mutex
  // and would deadlock inside it.
  auto configuration = taskConfiguration();
  std::lock_guard lock(mutex_);
  // A second child now would mix its output and exit with the first one's.
  if (reporting_ && *reporting_)
    throw ns::Exception("NSInternalInconsistencyException", "HVNativeTask: the task is already running");
  // The lock stays held across the launch, so two threads calling start() cannot both pass the
  // check above. A failed launch throws before any member changes, so exitCode() still answers for
  // the previous child.
  auto launched = ns::Task::launch(configuration);
  if (!launched) throw ns::Exception("NSInvalidArgumentException", launched.error()->localizedDescription());
  task_ = std::move(*launched);
  // Each child gets a flag of its own, shared with its watcher, which can still clear it after the
  // task object is gone.
  reporting_ = std::make_shared<std::atomic<bool>>(true);
  std::thread(&HVNativeTask::watch, weak_from_this(), task_).detach();
}

// Static, so that it needs no live task: it owns the child through its shared pointer and sees it
// through to the exit even when the owner is released midway.
void HVNativeTask::watch(objc::Weak<objc::Object> owner, std::shared_ptr<ns::Task> task) {
  // The reporting flag of this child, read while the task lives.
  std::shared_ptr<std::atomic<bool>> reporting;
  if (const auto self = std::static_pointer_cast<HVNativeTask>(owner.lock())) {
    std::lock_guard lock(self->mutex_);
    // Stays null when the owner is already gone; nobody is left to start again, and the clearing
    // below is skipped.
    if (self->task_ == task) reporting = self->reporting_;
  }
  // Owner and delegate are looked up afresh for every report, so a replaced delegate takes over
  // from the next one. The strong reference keeps the task alive during the call; if the delegate
  // drops the last other one, the destructor runs on this thread afterwards.
  const auto tell = [&](const auto& call) {
    const auto self = std::static_pointer_cast<HVNativeTask>(owner.lock());
    if (!self) return;
    const auto delegate = self->delegate();
    if (!delegate) return;
    call(*delegate, self);
  };
  const auto uncaught = [](const ns::Exception& e) {
    // Nobody is there to catch it on this thread: the program stops, saying why.
    ns::fatal(fmt::format("terminating with uncaught exception '{}', reason: '{}'", e.name(), e.reason()));
  };
  // Runs on both reader threads, possibly at the same time, so a delegate has to cope with
  // overlapping calls. Exceptions are dealt with inside, since one leaving the errors thread would
  // end the program without the reason.
  const ns::Task::Receiver received = [&](int, ns::Task::Event event, std::span<const std::uint8_t> bytes) {
    try {
      if (event == ns::Task::Event::data) {
        const ns::Data data(bytes.data(), bytes.size());
        tell([&](HVNativeTaskDelegate& delegate, const objc::Ref<HVNativeTask>& self) {
          delegate.taskDidReceiveData(self, data);
        });
      } else if (event == ns::Task::Event::end && task->isRunning()) {
        // Reached only for a stream that ends while the child still runs; an end that comes with
        // the exit is not reported. An exception from this report is logged and the watch goes on,
        // whereas one from taskDidReceiveData: stops the program.
        try {
          tell([](HVNativeTaskDelegate& delegate, const objc::Ref<HVNativeTask>& self) {
            delegate.taskDidNotReceiveData(self);
          });
        } catch (const ns::Exception&) {
          ns::systemLog("WARNING - HVNativeTask: No output in fileHandleDidRead:");
        }
      }
    } catch (const ns::Exception& e) {
      uncaught(e);
    }
  };
  // One reader per pipe, so a delegate busy with one stream's chunk never holds up the other;
  // both are done before the exit is told.
  std::thread errors([&] { task->readStreamUntilExit(2, received); });
  task->readStreamUntilExit(1, received);
  // The errors thread uses this function's locals by reference, so it has to finish before they
  // go.
  errors.join();
  // A child can close both streams and run on, so the end of reading does not yet mean that it has
  // exited.
  task->waitUntilExit();
  // Cleared before the exit is told, so that a delegate may call start() again from within
  // taskDidExit:.
  if (reporting) *reporting = false;
  try {
    tell([](HVNativeTaskDelegate& delegate, const objc::Ref<HVNativeTask>& self) { delegate.taskDidExit(self); });
  } catch (const ns::Exception& e) {
    uncaught(e);
  }
}

void HVNativeTask::stop() {
  std::lock_guard lock(mutex_);
  // The child is kept after the signal, so its status can still be read, and its exit is reported
  // in the usual way.
  if (task_) task_->terminate();
}

bool HVNativeTask::isRunning() const {
  std::lock_guard lock(mutex_);
  // This asks the child directly and can turn false before taskDidExit: has been sent. In that gap
  // start() still raises, because it goes by the reporting flag.
  return task_ && !task_->reapIfExited();
}

std::int32_t HVNativeTask::exitCode() const {
  std::lock_guard lock(mutex_);
  // A task never started and one whose child still runs both give -1.
  if (!task_ || !task_->reapIfExited()) return -1;
  return task_->terminationStatus().value_or(-1);
}
