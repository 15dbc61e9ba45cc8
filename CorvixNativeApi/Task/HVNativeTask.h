#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeApi/Task/HVNativeTaskDelegate.h"
#include "Platform/Foundation/Task.h"

// Runs one tool for the managed program and reports its output and exit to a delegate (held
// weakly). The file is run directly, never through a shell or a "PATH" search. Each pipe has a
// reader thread of its own (each stream's chunks in order), which after the exit takes what its pipe
// still holds without waiting for a descendant that keeps it open; once both are done taskDidExit:
// comes once, and nothing after it. The watcher holds the task only
// weakly: once released, the task ends its child and reports nothing more.
class HVNativeTask final : public objc::Object {
 public:
  // Names to values; a value that is not a string is skipped.
  using Environment = objc::Dictionary;

  HVNativeTask() = default;
  ~HVNativeTask() override;
  static objc::Ref<HVNativeTask> make(std::optional<std::string> filename,
                                      std::optional<std::vector<std::string>> arguments,
                                      std::optional<std::string> workingDirectory,
                                      std::optional<Environment> environmentVariables, bool unbufferedIO);
  OBJC_OBJECT

  void initWithFilename(std::optional<std::string> filename, std::optional<std::vector<std::string>> arguments,
                        std::optional<std::string> workingDirectory, std::optional<Environment> environmentVariables,
                        bool unbufferedIO);

  std::optional<std::string> filename() const;
  void setFilename(std::optional<std::string> filename);
  std::optional<std::vector<std::string>> arguments() const;
  void setArguments(std::optional<std::vector<std::string>> arguments);
  std::optional<std::string> workingDirectory() const;
  void setWorkingDirectory(std::optional<std::string> workingDirectory);
  std::optional<Environment> environmentVariables() const;
  void setEnvironmentVariables(std::optional<Environment> environmentVariables);
  bool unbufferedIO() const;
  void setUnbufferedIO(bool unbufferedIO);
  objc::Ref<HVNativeTaskDelegate> delegate() const;
  void setDelegate(const objc::Ref<HVNativeTaskDelegate>& delegate);

  // Launches the child. Raises (NSInvalidArgumentException, with the system's reason) when it
  // cannot be launched: no file name, a NUL in it, an argument or a variable, a missing or
  // non-executable file, a missing folder; and (NSInternalInconsistencyException) while an earlier
  // child has not yet reported its exit. Nothing runs then.
  void start();
  // Asks a child not yet reaped to terminate.
  void stop();
  bool isRunning() const;
  // The exit status, or the number of the signal that ended the child; -1 while not known.
  std::int32_t exitCode() const;

  // The child's configuration as the properties give it.
  ns::TaskConfiguration taskConfiguration() const;

 private:
  static void watch(objc::Weak<objc::Object> owner, std::shared_ptr<ns::Task> task);

  mutable std::mutex mutex_;
  std::optional<std::string> filename_;
  std::optional<std::vector<std::string>> arguments_;
  std::optional<std::string> workingDirectory_;
  std::optional<Environment> environmentVariables_;
  bool unbufferedIO_ = false;
  objc::Weak<HVNativeTaskDelegate> delegate_;
  std::shared_ptr<ns::Task> task_;
  // Set while a child's exit has not been reported yet.
  std::shared_ptr<std::atomic<bool>> reporting_;
};
