#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/ModalSession.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/Window.h"

namespace ns {

class Menu;

// The application: its windows front to back, key and main window, active state and modal
// sessions. User input is never waited for: a modal responder, given by tests, acts as the user
// whenever a modal window or sheet appears.
class Application final : public Responder {
 public:
  enum class ActivationPolicy : std::int64_t { regular = 0, accessory = 1, prohibited = 2 };
  using ModalResponder = std::function<void(const objc::Ref<Window>&)>;
  using TimeoutHandler = std::function<void(const std::string& message)>;
  using MenuResponder = std::function<void(const objc::Ref<Menu>&)>;

  static constexpr const char* didBecomeActiveNotification = "NSApplicationDidBecomeActiveNotification";
  static constexpr const char* willResignActiveNotification = "NSApplicationWillResignActiveNotification";
  static constexpr const char* didResignActiveNotification = "NSApplicationDidResignActiveNotification";

  static const objc::Ref<Application>& shared();
  OBJC_OBJECT

  // Windows: all live ones in the order they were made, and front to back.
  std::vector<objc::Ref<Window>> windows() const;
  std::vector<objc::Ref<Window>> orderedWindows() const;
  objc::Ref<Window> windowWithWindowNumber(std::int64_t number) const;
  objc::Ref<Window> keyWindow() const { NS_MAIN_THREAD_ONLY(); return keyWindow_.lock(); }
  objc::Ref<Window> mainWindow() const { NS_MAIN_THREAD_ONLY(); return mainWindow_.lock(); }

  bool isActive() const { NS_MAIN_THREAD_ONLY(); return active_; }
  void activate();
  void deactivate();
  ActivationPolicy activationPolicy() const { NS_MAIN_THREAD_ONLY(); return policy_; }
  void setActivationPolicy(ActivationPolicy policy) { NS_MAIN_THREAD_ONLY(); policy_ = policy; }

  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

  // Appearance: the application's own, else the system's (light until the desktop says dark).
  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(const objc::Ref<Appearance>& appearance);
  objc::Ref<Appearance> effectiveAppearance() const {
    NS_MAIN_THREAD_ONLY();
    return appearance_ ? appearance_ : systemAppearance_;
  }
  const objc::Ref<Appearance>& systemAppearance() const { NS_MAIN_THREAD_ONLY(); return systemAppearance_; }
  // The desktop's preference (or a test's); nil means light.
  void setSystemAppearance(const objc::Ref<Appearance>& appearance);

  // Key-value observation of "effectiveAppearance", the one key path the model reports.
  void addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                   const objc::Value& context);
  void removeObserver(const objc::Value& observer, const std::string& keyPath);

  // Modal sessions spin the main loop until stopped; the innermost one is stopped first.
  std::int64_t runModalForWindow(const objc::Ref<Window>& window);
  objc::Ref<ModalSession> beginModalSession(const objc::Ref<Window>& window);
  // One turn of the loop: the session's response once stopped, else ModalResponse::continues.
  std::int64_t runModalSession(const objc::Ref<ModalSession>& session);
  void endModalSession(const objc::Ref<ModalSession>& session);
  void stopModal() { NS_MAIN_THREAD_ONLY(); stopModal(ModalResponse::stop); }
  void stopModal(std::int64_t code);
  void abortModal() { NS_MAIN_THREAD_ONLY(); stopModal(ModalResponse::abort); }
  objc::Ref<Window> modalWindow() const;

  // The event being handled now (the driver sets it while it hands one out), else nothing.
  const objc::Ref<Event>& currentEvent() const { NS_MAIN_THREAD_ONLY(); return currentEvent_; }
  void setCurrentEvent(const objc::Ref<Event>& event) { NS_MAIN_THREAD_ONLY(); currentEvent_ = event; }

  // Runs the sheet on the window; at its end the modal delegate is sent the did-end selector with
  // the sheet, the return code and the context. Nothing for a missing sheet or window.
  void beginSheet(const objc::Ref<Window>& sheet, const objc::Ref<Window>& window, const objc::Id& modalDelegate,
                  const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo);
  // Ends the sheet on the window it is attached to.
  void endSheet(const objc::Ref<Window>& sheet, std::int64_t returnCode);

  // Actions: to the target, or with none along the key window's responder chain, the key window
  // and its delegate, the main window and its delegate, the application and its delegate.
  bool sendAction(objc::Selector action, const objc::Value& target, const objc::Value& sender);
  objc::Value targetForAction(objc::Selector action, const objc::Value& target) const;

  // Tests: the code that acts as the user when a modal window or sheet appears, and the limit
  // after which a modal session nobody stops fails (aborted, and the handler told) instead of
  // waiting forever.
  void setModalResponder(ModalResponder responder) { NS_MAIN_THREAD_ONLY(); modalResponder_ = std::move(responder); }
  void setUnansweredModalTimeout(std::optional<double> seconds, TimeoutHandler handler);
  // Tests: the code that acts as the user when a menu opens. A menu nobody closes is cancelled
  // after the same time-out, and the handler told.
  void setMenuResponder(MenuResponder responder) { NS_MAIN_THREAD_ONLY(); menuResponder_ = std::move(responder); }
  // Runs the main loop in the event-tracking mode while the menu is open, until it closed.
  void trackMenu(const objc::Ref<Menu>& menu, const std::function<bool()>& closed);
  // The menu open now (the innermost one), or nothing.
  objc::Ref<Menu> trackedMenu() const { NS_MAIN_THREAD_ONLY(); return trackedMenu_.lock(); }
  const std::optional<double>& unansweredModalTimeout() const { NS_MAIN_THREAD_ONLY(); return modalTimeout_; }
  // Tells the tests' handler that a wait for the user was given up.
  void reportUnanswered(const std::string& message) const {
    NS_MAIN_THREAD_ONLY();
    if (timeoutHandler_) timeoutHandler_(message);
  }

  static constexpr const char* willFinishLaunchingNotification = "NSApplicationWillFinishLaunchingNotification";
  // Tells the delegate that launching is about to finish, then runs the main loop in the default
  // mode; returns only once the loop has nothing left to wait for.
  void run();

  // The main run loop: work queued from any thread runs on its next pass, on the main thread.
  void performOnMainLoop(std::function<void()> work);
  // Runs the main loop until the predicate holds (true) or the time-out passes (false).
  bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);

  // Closes every window and forgets modal state, responder, delegate and appearance.
  void reset();

  // Bookkeeping called by windows.
  void addWindow(const objc::Ref<Window>& window);
  void windowOrderedFront(const objc::Ref<Window>& window);
  void windowOrderedBack(const objc::Ref<Window>& window);
  void windowOrderedBelow(const objc::Ref<Window>& window, const objc::Ref<Window>& other);
  void windowOrderedOut(const objc::Ref<Window>& window);
  void windowClosed(const objc::Ref<Window>& window);
  void setKeyWindow(const objc::Ref<Window>& window);
  void setMainWindow(const objc::Ref<Window>& window);
  void modalWindowAppeared(const objc::Ref<Window>& window);

 private:
  // Runs the main loop in the mode (the modal-panel mode of a modal session, the event-tracking
  // mode of an open menu) until the predicate holds or the time-out passes.
  static bool runModeUntil(const std::string& mode, const std::function<bool()>& predicate, double timeoutSeconds);
  void notifyDelegate(const char* notification, const char* selector);
  // Makes the change and tells windows and observers when the effective appearance moved.
  void changeAppearance(const std::function<void()>& change);
  void moveInOrder(const objc::Ref<Window>& window, std::size_t index);

  std::vector<objc::Weak<Window>> all_;
  std::vector<objc::Weak<Window>> order_;
  std::vector<objc::Ref<Window>> onScreen_;
  objc::Weak<Window> keyWindow_;
  objc::Weak<Window> mainWindow_;
  bool active_ = false;
  ActivationPolicy policy_ = ActivationPolicy::regular;
  objc::Weak<objc::Object> delegate_;
  objc::Ref<Appearance> appearance_;
  objc::Ref<Appearance> systemAppearance_ = Appearance::aqua();
  KeyValueObservers observers_;
  std::vector<objc::Ref<ModalSession>> sessions_;
  ModalResponder modalResponder_;
  MenuResponder menuResponder_;
  objc::Weak<Menu> trackedMenu_;
  std::optional<double> modalTimeout_;
  TimeoutHandler timeoutHandler_;
  objc::Ref<Event> currentEvent_;
};

}  // namespace ns
