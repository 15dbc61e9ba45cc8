#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

// What a live process starts; read when the child is started.
class VXProcessConfiguration final : public objc::Object {
 public:
  using Environment = std::map<std::string, std::string>;

  VXProcessConfiguration() = default;
  explicit VXProcessConfiguration(objc::Ref<ns::URL> executableURL) : executableURL_(std::move(executableURL)) {}
  static objc::Ref<VXProcessConfiguration> make(objc::Ref<ns::URL> executableURL) {
    return std::make_shared<VXProcessConfiguration>(std::move(executableURL));
  }
  OBJC_OBJECT

  // The runtime's initWithExecutableURL: on an allocated instance.
  void initWithExecutableURL(objc::Ref<ns::URL> executableURL) { executableURL_ = std::move(executableURL); }

  const objc::Ref<ns::URL>& executableURL() const { return executableURL_; }
  const objc::Ref<ns::URL>& workingDirectoryURL() const { return workingDirectoryURL_; }
  void setWorkingDirectoryURL(objc::Ref<ns::URL> url) { workingDirectoryURL_ = std::move(url); }
  const std::optional<std::vector<std::string>>& arguments() const { return arguments_; }
  void setArguments(std::optional<std::vector<std::string>> arguments) { arguments_ = std::move(arguments); }
  const std::optional<Environment>& environmentVariables() const { return environmentVariables_; }
  void setEnvironmentVariables(std::optional<Environment> variables) { environmentVariables_ = std::move(variables); }
  bool unbufferedIO() const { return unbufferedIO_; }
  void setUnbufferedIO(bool unbuffered) { unbufferedIO_ = unbuffered; }

  // The child's whole environment: the configured variables, or with unbufferedIO this process's
  // when none are configured, with "NSUnbufferedIO" = "YES" added. None: the child inherits ours.
  std::optional<Environment> childEnvironment() const;

 private:
  objc::Ref<ns::URL> executableURL_;
  objc::Ref<ns::URL> workingDirectoryURL_;
  std::optional<std::vector<std::string>> arguments_;
  std::optional<Environment> environmentVariables_;
  bool unbufferedIO_ = false;
};
