#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

// What a synchronous run starts and how. Only read during a run, so one configuration may serve
// several runs; it must not change while one is in progress.
class VXSynchronousProcessConfiguration final : public objc::Object {
 public:
  using Environment = std::map<std::string, std::string>;

  VXSynchronousProcessConfiguration() = default;
  explicit VXSynchronousProcessConfiguration(objc::Ref<ns::URL> executableURL) : executableURL_(std::move(executableURL)) {}
  static objc::Ref<VXSynchronousProcessConfiguration> make(objc::Ref<ns::URL> executableURL) {
    return std::make_shared<VXSynchronousProcessConfiguration>(std::move(executableURL));
  }
  OBJC_OBJECT

  // The runtime's initWithExecutableURL: on an allocated instance.
  void initWithExecutableURL(objc::Ref<ns::URL> executableURL) { executableURL_ = std::move(executableURL); }

  const objc::Ref<ns::URL>& executableURL() const { return executableURL_; }
  bool captureStandardOut() const { return captureStandardOut_; }
  void setCaptureStandardOut(bool capture) { captureStandardOut_ = capture; }
  bool captureStandardError() const { return captureStandardError_; }
  void setCaptureStandardError(bool capture) { captureStandardError_ = capture; }
  // Seconds; more than 0 limits the run, anything else (NaN included) waits without limit.
  double timeout() const { return timeout_; }
  void setTimeout(double seconds) { timeout_ = seconds; }
  const objc::Ref<ns::URL>& workingDirectoryURL() const { return workingDirectoryURL_; }
  void setWorkingDirectoryURL(objc::Ref<ns::URL> url) { workingDirectoryURL_ = std::move(url); }
  const std::optional<std::vector<std::string>>& arguments() const { return arguments_; }
  void setArguments(std::optional<std::vector<std::string>> arguments) { arguments_ = std::move(arguments); }
  // Set: exactly the child's environment. None: a copy of this process's.
  const std::optional<Environment>& environmentVariables() const { return environmentVariables_; }
  void setEnvironmentVariables(std::optional<Environment> variables) { environmentVariables_ = std::move(variables); }

 private:
  objc::Ref<ns::URL> executableURL_;
  bool captureStandardOut_ = true;
  bool captureStandardError_ = true;
  double timeout_ = 0;
  objc::Ref<ns::URL> workingDirectoryURL_;
  std::optional<std::vector<std::string>> arguments_;
  std::optional<Environment> environmentVariables_;
};
