/*
 * Turns a window's full-screen notifications into states and offers a toggle that waits for the
 * outcome. Each notification reaches its own handle instance by selector, and they all meet in
 * windowChanged, which stores the state and calls the handler. tryTogglingFullScreenSynchronously
 * builds on this: it makes a temporary observer, sends the toggle, and runs the current run loop
 * until an end state is reported or the time is up.
 */
#include "CorvixNativeUI/Alerts/FullScreen/VXFullScreenStateTrackingWindowObserver.h"

#include <array>
#include <utility>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Observer = VXFullScreenStateTrackingWindowObserver;
using State = VXWindowFullScreenState;

// Entry i is registered with selector i in addObservers, so adding or moving an entry needs the
// same change there.
constexpr std::array<std::pair<const char*, State>, 6> notifications{{
    {ns::Window::willEnterFullScreenNotification, State::willEnter},
    {ns::Window::didEnterFullScreenNotification, State::didEnter},
    {ns::Window::willExitFullScreenNotification, State::willExit},
    {ns::Window::didExitFullScreenNotification, State::didExit},
    {ns::Window::didFailToEnterFullScreenNotification, State::didFailToEnter},
    {ns::Window::didFailToExitFullScreenNotification, State::didFailToExit},
}};

// With the state as a template argument, each selector gets a function of its own and need not
// look at the notification's name.
template <State S>
void handle(Observer& self, const objc::Ref<ns::Notification>&) { self.windowChanged(S); }

// The two "will" states are steps on the way; these four end a transition, whether it worked or
// not.
bool isFinal(State state) {
  return state == State::didEnter || state == State::didExit || state == State::didFailToEnter ||
         state == State::didFailToExit;
}

}  // namespace

VX_CLASS(VXFullScreenStateTrackingWindowObserver,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initWithWindow:stateDidChangeHandler:", &Observer::initWithWindow},
                 {"window", &Observer::window},
                 {"stateDidChangeHandler", &Observer::stateDidChangeHandler},
                 {"fullScreenState", &Observer::fullScreenState},
                 {"setFullScreenState:", &Observer::setFullScreenState},
                 {"windowWillEnterFullScreen:", &handle<State::willEnter>},
                 {"windowDidEnterFullScreen:", &handle<State::didEnter>},
                 {"windowWillExitFullScreen:", &handle<State::willExit>},
                 {"windowDidExitFullScreen:", &handle<State::didExit>},
                 {"windowDidFailToEnterFullScreen:", &handle<State::didFailToEnter>},
                 {"windowDidFailToExitFullScreen:", &handle<State::didFailToExit>},
             },
         .classMethods = {{"tryTogglingFullScreenSynchronouslyForWindow:sender:",
                           &Observer::tryTogglingFullScreenSynchronously}});

objc::Ref<Observer> Observer::make(objc::Ref<ns::Window> window, StateDidChangeHandler handler) {
  auto observer = std::make_shared<Observer>();
  observer->initWithWindow(std::move(window), std::move(handler));
  return observer;
}

void Observer::initWithWindow(objc::Ref<ns::Window> window, StateDidChangeHandler handler) {
  // Checked before a member is touched, so a refused call leaves the observer as it was.
  if (!window || !handler)
    throw ns::Exception("NSInvalidArgumentException",
                        "VXFullScreenStateTrackingWindowObserver: a window and a handler are required");
  window_ = std::move(window);
  handler_ = std::move(handler);
  state_ = State::none;
  // Registration comes last, since it needs window_ and the notifications it lets in use handler_.
  addObservers();
}

Observer::~VXFullScreenStateTrackingWindowObserver() { removeObservers(); }

void Observer::addObservers() {
  // Registering twice would deliver each notification twice.
  if (observersAdded_) return;
  static const std::array<objc::Selector, 6> selectors{
      objc::Selector("windowWillEnterFullScreen:"),      objc::Selector("windowDidEnterFullScreen:"),
      objc::Selector("windowWillExitFullScreen:"),       objc::Selector("windowDidExitFullScreen:"),
      objc::Selector("windowDidFailToEnterFullScreen:"), objc::Selector("windowDidFailToExitFullScreen:")};
  const auto& center = ns::NotificationCenter::defaultCenter();
  // Naming window_ as the object limits delivery to what this window posts.
  for (std::size_t i = 0; i < notifications.size(); ++i)
    center->addObserver(self(), selectors[i], notifications[i].first, objc::Value(window_));
  observersAdded_ = true;
}

void Observer::removeObservers() {
  // The centre holds observers weakly, so once this object is gone its six registrations call
  // nobody; there is no live reference left to remove them by.
  observersAdded_ = false;
}

void Observer::setFullScreenState(std::int64_t state) {
  // Values 0 to 6 are known; 7 or -1 raises before state_ changes.
  const auto known = makeVXWindowFullScreenState(state);
  if (!known)
    throw ns::Exception("NSInvalidArgumentException", "no full-screen state has the raw value " + std::to_string(state));
  state_ = *known;
}

void Observer::windowChanged(State state) {
  // Stored before the call, so a handler that reads fullScreenState sees the new state. Repeats
  // are passed on too, as nothing compares with the old state.
  state_ = state;
  if (handler_) handler_(static_cast<std::int64_t>(state));
}

bool Observer::tryTogglingFullScreenSynchronously(const objc::Ref<ns::Window>& window, const objc::Value& sender) {
  if (!window) return false;
  // Shared with the handler, and declared outside the block so that it can still be read once the
  // observer has gone.
  auto reported = std::make_shared<State>(State::none);
  {
    // The observer has to exist before the toggle is sent, or the reports of a window that answers
    // at once would be missed.
    const auto observer = make(window, [reported](std::int64_t state) { *reported = static_cast<State>(state); });
    auto& clock = ns::Clock::shared();
    const double start = clock.now();
    window->toggleFullScreen(sender);
    auto& loop = ns::RunLoop::current();
    while (clock.now() - start < toggleTimeout && !isFinal(*reported)) {
      if (!clock.isVirtual()) {
        // On a real clock the wait goes in slices of 100 ms, so the time limit is checked between
        // them; an end state cuts a slice short.
        loop.runUntil([&] { return isFinal(*reported); }, std::chrono::milliseconds(100));
        continue;
      }
      // Virtual time: the loop's ready work, then the slice on the clock, so nothing waits 4 s.
      loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
      // The clock moves just when the ready work brought no end state, so a prompt answer takes no
      // virtual time.
      if (!isFinal(*reported)) clock.advance(toggleSlice);
    }
  }
  // A transition that began but reported no end counts as success: willEnter alone gives true
  // after the full limit, while none gives false.
  return *reported != State::none && *reported != State::didFailToEnter && *reported != State::didFailToExit;
}
