#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Notification.h"

// The phases of a window's way into and out of full screen; crosses the runtime as an integer.
enum class VXWindowFullScreenState : std::int64_t {
  none = 0,
  willEnter = 1,
  didEnter = 2,
  willExit = 3,
  didExit = 4,
  didFailToEnter = 5,
  didFailToExit = 6,
};

constexpr std::optional<VXWindowFullScreenState> makeVXWindowFullScreenState(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 6) return std::nullopt;
  return static_cast<VXWindowFullScreenState>(rawValue);
}

// Follows one window through its full-screen phases, telling the handler each one on the posting
// thread; and toggles full screen, waiting for the transition to end.
class VXFullScreenStateTrackingWindowObserver final : public objc::Object {
 public:
  using StateDidChangeHandler = std::function<void(std::int64_t state)>;
  static constexpr double toggleTimeout = 4.0;

  VXFullScreenStateTrackingWindowObserver() = default;
  ~VXFullScreenStateTrackingWindowObserver() override;
  static objc::Ref<VXFullScreenStateTrackingWindowObserver> make(objc::Ref<ns::Window> window,
                                                                  StateDidChangeHandler handler);
  OBJC_OBJECT

  // The runtime's initWithWindow:stateDidChangeHandler: on an allocated instance.
  void initWithWindow(objc::Ref<ns::Window> window, StateDidChangeHandler handler);

  const objc::Ref<ns::Window>& window() const { return window_; }
  const StateDidChangeHandler& stateDidChangeHandler() const { return handler_; }
  std::int64_t fullScreenState() const { return static_cast<std::int64_t>(state_); }
  // By hand: no handler is called.
  void setFullScreenState(std::int64_t state);

  // Sends toggleFullScreen: and runs the main loop until the window reports an end state, for at
  // most 4 s of the model's clock. NO for a failure or no report at all.
  static bool tryTogglingFullScreenSynchronously(const objc::Ref<ns::Window>& window, const objc::Value& sender);

  void windowChanged(VXWindowFullScreenState state);

 private:
  void addObservers();
  void removeObservers();

  objc::Ref<ns::Window> window_;
  StateDidChangeHandler handler_;
  VXWindowFullScreenState state_ = VXWindowFullScreenState::none;
  bool observersAdded_ = false;
};
