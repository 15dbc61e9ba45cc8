/*
 * Carries the outcome of one run from the code that made it to the caller. A result is either a
 * start error with the other fields at their defaults, or a null start error with an exit code, a
 * time-out flag and the captured bytes. C++ code fills it through the constructor or the
 * factories, the runtime through an initializer, and readers then use the getters, which change
 * nothing.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// What came of a synchronous run. Immutable once made.
class VXSynchronousProcessResult final : public objc::Object {
 public:
  // Gives the state before an initializer has run: no error, exit code 0, no time-out and no data.
  VXSynchronousProcessResult() = default;
  VXSynchronousProcessResult(ns::ErrorRef startError, std::int32_t exitCode, bool didRunIntoTimeout,
                             std::optional<ns::Data> standardOut, std::optional<ns::Data> standardError)
      : startError_(std::move(startError)),
        exitCode_(exitCode),
        didRunIntoTimeout_(didRunIntoTimeout),
        standardOut_(std::move(standardOut)),
        standardError_(std::move(standardError)) {}
  static objc::Ref<VXSynchronousProcessResult> make(ns::ErrorRef startError, std::int32_t exitCode,
                                                    bool didRunIntoTimeout, std::optional<ns::Data> standardOut,
                                                    std::optional<ns::Data> standardError) {
    return std::make_shared<VXSynchronousProcessResult>(std::move(startError), exitCode, didRunIntoTimeout,
                                                        std::move(standardOut), std::move(standardError));
  }
  // For a child that never ran: exit code 0 and no time-out are placeholders, and neither stream
  // has data.
  static objc::Ref<VXSynchronousProcessResult> withStartError(ns::ErrorRef startError) {
    return make(std::move(startError), 0, false, std::nullopt, std::nullopt);
  }
  OBJC_OBJECT

  // The runtime's initializers on an allocated instance.
  void initWithStartError(ns::ErrorRef startError, std::int32_t exitCode, bool didRunIntoTimeout,
                          std::optional<ns::Data> standardOut, std::optional<ns::Data> standardError);

  const ns::ErrorRef& startError() const { return startError_; }
  // Meaningful only when startError() is null. A child ended by SIGTERM at its time limit gives
  // 15, the same number as a plain exit 15, so didRunIntoTimeout() is needed to tell them apart.
  std::int32_t exitCode() const { return exitCode_; }
  bool didRunIntoTimeout() const { return didRunIntoTimeout_; }
  const std::optional<ns::Data>& standardOut() const { return standardOut_; }
  const std::optional<ns::Data>& standardError() const { return standardError_; }
  // The bytes as written, when there are some and they are valid UTF-8.
  std::optional<std::string> standardOutString() const { return text(standardOut_); }
  std::optional<std::string> standardErrorString() const { return text(standardError_); }

 private:
  // Shared by both string getters, so the two streams follow the same rules.
  static std::optional<std::string> text(const std::optional<ns::Data>& data);

  ns::ErrorRef startError_;
  std::int32_t exitCode_ = 0;
  bool didRunIntoTimeout_ = false;
  // None when the stream was not captured or the child did not start.
  std::optional<ns::Data> standardOut_;
  std::optional<ns::Data> standardError_;
};
