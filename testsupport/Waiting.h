#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits until the condition holds, checking it often; false when the time-out passes first. For
// state that other threads change without telling anyone. Header-only, for every test binary.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
