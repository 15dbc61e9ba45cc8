#pragma once

#include <cstdint>
#include <optional>

#include "Platform/AppKit/Window.h"

namespace ns {

// One modal session: the window it runs for and, once stopped, its response.
class ModalSession final : public objc::Object {
 public:
  explicit ModalSession(objc::Ref<Window> window) : window_(std::move(window)) {}
  OBJC_OBJECT

  const objc::Ref<Window>& window() const { return window_; }
  const std::optional<std::int64_t>& response() const { return response_; }
  void stop(std::int64_t response) {
    if (!response_) response_ = response;
  }

 private:
  objc::Ref<Window> window_;
  std::optional<std::int64_t> response_;
};

}  // namespace ns
