#pragma once

#include <chrono>
#include <functional>

// Waits until the condition holds, checking it often; false when the time-out passes first. For
// state that other threads change without telling anyone.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
