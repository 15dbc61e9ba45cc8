/*
 * Holds the state of one modal run, from its start time at construction to the response that ends
 * it.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "Platform/AppKit/Window.h"

namespace ns {

// One modal session: the window it runs for and, once stopped, its response.
class ModalSession final : public objc::Object {
 public:
  explicit ModalSession(objc::Ref<Window> window)
      : window_(std::move(window)), started_(std::chrono::steady_clock::now()) {}
  OBJC_OBJECT

  const objc::Ref<Window>& window() const { return window_; }
  const std::optional<std::int64_t>& response() const { return response_; }
  std::chrono::steady_clock::time_point started() const { return started_; }
  void stop(std::int64_t response) {
    // The first response stands: stop(1) followed by stop(0) leaves 1, and an empty response means
    // the session is still running.
    if (!response_) response_ = response;
  }

 private:
  objc::Ref<Window> window_;
  std::chrono::steady_clock::time_point started_;
  std::optional<std::int64_t> response_;
};

}  // namespace ns
