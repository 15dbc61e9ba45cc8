/*
 * Holds the windows, appearance, modal sessions and action routing of the shared application
 * object, and registers its methods under Objective-C selectors. Windows report ordering, key and
 * closing changes here, which update weak lists plus a strong list that keeps shown windows alive.
 * Modal sessions form a stack whose last unanswered entry is the active one; running one, or
 * tracking a menu, turns the main run loop in its own mode until a callback ends it. Test
 * responders are queued on that loop, so they act after the call that showed the window or menu.
 */
#include "Platform/AppKit/Application.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Negative values become zero. With a limit of 0.05 s and 0.06 s already elapsed, the caller
// passes -0.01 and gets a deadline of now instead of one in the past.
RunLoop::Clock::duration seconds(double value) {
  return std::chrono::duration_cast<RunLoop::Clock::duration>(std::chrono::duration<double>(std::max(0.0, value)));
}

// Returns a snapshot of strong references, skipping objects that are gone. Callers can loop over
// it while callbacks close windows and change the underlying list, since the copy neither shifts
// nor lets a window die midway.
template <class T>
std::vector<objc::Ref<T>> live(const std::vector<objc::Weak<T>>& list) {
  std::vector<objc::Ref<T>> result;
  for (const auto& weak : list)
    if (auto strong = weak.lock()) result.push_back(strong);
  return result;
}

// Sweeps out expired entries along with the window itself, so the weak lists shed dead windows
// whenever they are edited.
template <class T>
void eraseWindow(std::vector<objc::Weak<T>>& list, const objc::Ref<T>& window) {
  std::erase_if(list, [&](const auto& w) { return w.expired() || w.lock() == window; });
}

}  // namespace

// Lambdas stand in where a method is overloaded, takes an enumeration or has a different argument
// list from its selector; the rest bind directly.
OBJC_CLASS(Application, "NSApplication",
         .superclass = "NSResponder",
         .instanceMethods = {
              objc::unavailableInit(),
              {"windows", &Application::windows},
              {"orderedWindows", &Application::orderedWindows},
              {"windowWithWindowNumber:", &Application::windowWithWindowNumber},
              {"keyWindow", &Application::keyWindow},
              {"mainWindow", &Application::mainWindow},
              {"isActive", &Application::isActive},
              {"activateIgnoringOtherApps:", [](Application& a, bool) { a.activate(); }},
              {"activate", &Application::activate},
              {"run", &Application::run},
              {"deactivate", &Application::deactivate},
              {"activationPolicy", [](const Application& a) { return static_cast<std::int64_t>(a.activationPolicy()); }},
              {"setActivationPolicy:",
               [](Application& a, std::int64_t policy) {
                 // The check comes before the cast, so only 0, 1 and 2 become an ActivationPolicy.
                 // A value such as 7 returns false and leaves the policy as it was.
                 if (policy < 0 || policy > 2) return false;
                 a.setActivationPolicy(static_cast<Application::ActivationPolicy>(policy));
                 return true;
               }},
              {"delegate", &Application::delegate},
              {"setDelegate:", &Application::setDelegate},
              {"appearance", &Application::appearance},
              {"setAppearance:", &Application::setAppearance},
              {"effectiveAppearance", &Application::effectiveAppearance},
              {"addObserver:forKeyPath:options:context:", &Application::addObserver},
              {"removeObserver:forKeyPath:", &Application::removeObserver},
              {"runModalForWindow:", &Application::runModalForWindow},
              {"beginModalSessionForWindow:", &Application::beginModalSession},
              {"runModalSession:", &Application::runModalSession},
              {"endModalSession:", &Application::endModalSession},
              {"stopModal", [](Application& a) { a.stopModal(); }},
              {"stopModalWithCode:", [](Application& a, std::int64_t code) { a.stopModal(code); }},
              {"abortModal", &Application::abortModal},
              {"modalWindow", &Application::modalWindow},
              {"currentEvent", &Application::currentEvent},
              {"beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", &Application::beginSheet},
              {"endSheet:", [](Application& a, const objc::Ref<Window>& sheet) { a.endSheet(sheet, ModalResponse::stop); }},
              {"endSheet:returnCode:", &Application::endSheet},
              {"sendAction:to:from:",
               [](Application& a, const std::string& action, const objc::Value& target, const objc::Value& sender) {
                 return a.sendAction(objc::Selector(action), target, sender);
               }},
              {"targetForAction:to:from:",
               [](const Application& a, const std::string& action, const objc::Value& target, const objc::Value&) {
                 return a.targetForAction(objc::Selector(action), target);
               }},
          },
         .classMethods = {{"sharedApplication", &Application::shared}});

const objc::Ref<Application>& Application::shared() {
  // Built on the first call; the language guarantees a single initialisation even when threads
  // race to it.
  static const objc::Ref<Application> application = std::make_shared<Application>();
  return application;
}

std::vector<objc::Ref<Window>> Application::windows() const { NS_MAIN_THREAD_ONLY(); return live(all_); }

std::vector<objc::Ref<Window>> Application::orderedWindows() const { NS_MAIN_THREAD_ONLY(); return live(order_); }

objc::Ref<Window> Application::windowWithWindowNumber(std::int64_t number) const {
  NS_MAIN_THREAD_ONLY();
  for (const auto& window : live(all_))
    if (window->windowNumber() == number) return window;
  return nullptr;
}

// The flag is set before anyone is told, so a callback that calls activate() again returns at once
// instead of notifying twice. Windows hear of it before observers and the delegate.
void Application::activate() {
  NS_MAIN_THREAD_ONLY();
  if (active_) return;
  active_ = true;
  for (const auto& window : windows()) window->applicationDidBecomeActive();
  notifyDelegate(didBecomeActiveNotification, "applicationDidBecomeActive:");
}

// The "will resign" notice goes out while isActive() is still true; windows and the "did resign"
// notice follow once it is false.
void Application::deactivate() {
  NS_MAIN_THREAD_ONLY();
  if (!active_) return;
  notifyDelegate(willResignActiveNotification, "applicationWillResignActive:");
  active_ = false;
  for (const auto& window : windows()) window->applicationDidResignActive();
  notifyDelegate(didResignActiveNotification, "applicationDidResignActive:");
}

// Posts to the notification centre first, then sends the same notification object to the delegate
// if it implements the selector. The delegate is looked up after the post, so one replaced by an
// observer is the one that gets the message.
void Application::notifyDelegate(const char* notification, const char* selector) {
  const auto n = Notification::make(notification, objc::Value(self()));
  NotificationCenter::defaultCenter()->post(n);
  if (const auto d = delegate(); d && objc::respondsToSelector(objc::Value(d), selector))
    objc::send<void>(objc::Value(d), selector, n);
}

void Application::setAppearance(const objc::Ref<Appearance>& appearance) {
  NS_MAIN_THREAD_ONLY();
  changeAppearance([&] { appearance_ = appearance; });
}

void Application::setSystemAppearance(const objc::Ref<Appearance>& appearance) {
  NS_MAIN_THREAD_ONLY();
  // Nil is stored as aqua, so effectiveAppearance() has something to fall back on when the
  // application has no appearance of its own.
  changeAppearance([&] { systemAppearance_ = appearance ? appearance : Appearance::aqua(); });
}

// Compares the effective appearance on both sides of the change, not the field that was written.
// If the application's own appearance is darkAqua, a system change from darkAqua to aqua leaves
// the effective value alone and nobody is told.
void Application::changeAppearance(const std::function<void()>& change) {
  const auto before = effectiveAppearance();
  change();
  const auto after = effectiveAppearance();
  if (after == before) return;
  // A window with its own appearance does not follow the application, so it is passed over.
  for (const auto& window : windows())
    if (!window->appearance()) window->effectiveAppearanceChanged();
  observers_.didChange(objc::Value(self()), "effectiveAppearance", objc::Value(before), objc::Value(after));
}

void Application::addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                              const objc::Value& context) {
  NS_MAIN_THREAD_ONLY();
  observers_.add(observer, keyPath, options, context);
}

void Application::removeObserver(const objc::Value& observer, const std::string& keyPath) {
  NS_MAIN_THREAD_ONLY();
  observers_.remove(observer, keyPath);
}

// Blocks its caller by turning the main loop until some callback gives the session a response,
// then removes the session and returns that response. A nil window yields abort without turning
// the loop. Calls may nest, as each one waits on its own session.
std::int64_t Application::runModalForWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  const auto session = beginModalSession(window);
  if (!session) return ModalResponse::abort;
  const auto started = session->started();
  const auto done = [&] { return session->response().has_value(); };
  while (!done()) {
    if (!modalTimeout_) {
      // Without a limit the hour is just the length of one wait; the outer loop starts another
      // until there is a response.
      runModeUntil(RunLoop::modalPanelMode, done, 3600);
      continue;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time left counts from the session's start, so a limit of 0.05 s with 0.02 s elapsed
    // waits 0.03 s more. Stopping the session with abort supplies the response that ends the loop,
    // and the handler is told afterwards.
    if (!runModeUntil(RunLoop::modalPanelMode, done, *modalTimeout_ - elapsed) && !done()) {
      session->stop(ModalResponse::abort);
      if (timeoutHandler_)
        timeoutHandler_(fmt::format("a modal session for the window \"{}\" was not stopped within {} s; aborted",
                                    window->title(), *modalTimeout_));
    }
  }
  const auto response = *session->response();
  endModalSession(session);
  return response;
}

// The session goes on the stack before the window is shown, so modalWindow() already names this
// window for any code that showing it triggers. The caller must pair this with endModalSession(),
// which takes the session off again.
objc::Ref<ModalSession> Application::beginModalSession(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  if (!window) return nullptr;
  auto session = std::make_shared<ModalSession>(window);
  sessions_.push_back(session);
  window->makeKeyAndOrderFront();
  modalWindowAppeared(window);
  return session;
}

std::int64_t Application::runModalSession(const objc::Ref<ModalSession>& session) {
  NS_MAIN_THREAD_ONLY();
  if (!session) return ModalResponse::abort;
  // A deadline of now makes this a single pass that does not wait for new work, so the caller
  // keeps control between steps.
  if (!session->response()) RunLoop::main().runMode(RunLoop::modalPanelMode, RunLoop::Clock::now());
  // A stepped session nobody stops fails after the same time-out as a running one.
  if (!session->response() && modalTimeout_ &&
      std::chrono::duration<double>(std::chrono::steady_clock::now() - session->started()).count() >= *modalTimeout_) {
    session->stop(ModalResponse::abort);
    if (timeoutHandler_)
      timeoutHandler_(fmt::format("a modal session for the window \"{}\" was not stopped within {} s; aborted",
                                  session->window()->title(), *modalTimeout_));
  }
  return session->response().value_or(ModalResponse::continues);
}

// Removes the session wherever it sits in the stack and gives it no response. Nil or an already
// removed session changes nothing.
void Application::endModalSession(const objc::Ref<ModalSession>& session) {
  NS_MAIN_THREAD_ONLY();
  std::erase(sessions_, session);
}

void Application::beginSheet(const objc::Ref<Window>& sheet, const objc::Ref<Window>& window,
                             const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                             const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  if (!sheet || !window) return;
  window->beginSheet(sheet, modalDelegate, didEndSelector, contextInfo);
}

void Application::endSheet(const objc::Ref<Window>& sheet, std::int64_t returnCode) {
  NS_MAIN_THREAD_ONLY();
  if (!sheet) return;
  // A window that is not attached as a sheet has no parent, and the call does nothing.
  if (const auto parent = sheet->sheetParent()) parent->endSheet(sheet, returnCode);
}

// Walks from the innermost session outwards and stops the first one without a response. A stopped
// session stays on the stack until it is ended, so with two open, a second call before then stops
// the outer one. With none waiting, nothing happens.
void Application::stopModal(std::int64_t code) {
  NS_MAIN_THREAD_ONLY();
  for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it) {
    if (!(*it)->response()) {
      (*it)->stop(code);
      return;
    }
  }
}

// Uses the same search as stopModal(), so it names the window whose session the next stop would
// hit, or nil.
objc::Ref<Window> Application::modalWindow() const {
  NS_MAIN_THREAD_ONLY();
  for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
    if (!(*it)->response()) return (*it)->window();
  return nullptr;
}

// A named target either answers the action or the result is nil; there is no fallback to the
// responder chain. Without a target, the first object that implements the selector wins.
objc::Value Application::targetForAction(objc::Selector action, const objc::Value& target) const {
  NS_MAIN_THREAD_ONLY();
  const auto answers = [&](const objc::Value& v) { return !v.isNil() && objc::respondsToSelector(v, action); };
  if (!target.isNil()) return answers(target) ? target : objc::Value();
  const auto searchWindow = [&](const objc::Ref<Window>& window) -> objc::Value {
    if (!window) return {};
    // Starts at the focused responder and goes outwards. The window and its delegate are asked
    // separately below, so they get their turn even if the chain ends before them.
    for (objc::Ref<Responder> r = window->firstResponder(); r; r = r->nextResponder())
      if (answers(objc::Value(r))) return objc::Value(r);
    if (answers(objc::Value(window))) return objc::Value(window);
    if (const auto d = window->delegate(); answers(objc::Value(d))) return objc::Value(d);
    return {};
  };
  // A shown popover's window is key for actions: its content hears them first.
  for (const auto& popover : Popover::shownPopovers())
    if (auto found = searchWindow(popover->contentWindow()); !found.isNil()) return found;
  if (auto found = searchWindow(keyWindow()); !found.isNil()) return found;
  // When one window is both key and main it has already been searched.
  if (mainWindow() != keyWindow())
    if (auto found = searchWindow(mainWindow()); !found.isNil()) return found;
  if (answers(objc::Value(self()))) return objc::Value(self());
  if (const auto d = delegate(); answers(objc::Value(d))) return objc::Value(d);
  return {};
}

// False means nobody answered and nothing was sent; the receiver's own result is discarded.
bool Application::sendAction(objc::Selector action, const objc::Value& target, const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const auto receiver = targetForAction(action, target);
  if (receiver.isNil()) return false;
  objc::send<void>(receiver, action, sender);
  return true;
}

// An empty limit lets modal sessions and menus wait without end. The limit applies to menus as
// well as modal sessions.
void Application::setUnansweredModalTimeout(std::optional<double> seconds, TimeoutHandler handler) {
  NS_MAIN_THREAD_ONLY();
  modalTimeout_ = seconds;
  timeoutHandler_ = std::move(handler);
}

void Application::run() {
  NS_MAIN_THREAD_ONLY();
  notifyDelegate(willFinishLaunchingNotification, "applicationWillFinishLaunching:");
  // A day is the longest single wait, not the life of the loop: a true result from runMode starts
  // the next one.
  while (RunLoop::main().runMode(RunLoop::defaultMode, RunLoop::Clock::now() + std::chrono::hours(24))) {
  }
}

// Has no main-thread check, as other threads may queue work here.
void Application::performOnMainLoop(std::function<void()> work) { RunLoop::main().perform(std::move(work)); }

bool Application::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
  NS_MAIN_THREAD_ONLY();
  return RunLoop::main().runUntil(predicate, seconds(timeoutSeconds));
}

// Blocks until the menu reports closed or the limit passes. The previously tracked menu is
// remembered and put back on return, so trackedMenu() names the submenu while it is open and its
// parent again afterwards.
void Application::trackMenu(const objc::Ref<Menu>& menu, const std::function<bool()>& closed) {
  const objc::Weak<Menu> outer = trackedMenu_;
  trackedMenu_ = menu;
  // Restoring in a destructor covers both returns, the fall-through at the end and an exception
  // from a callback.
  struct Restore {
    objc::Weak<Menu>& tracked;
    objc::Weak<Menu> outer;
    ~Restore() { tracked = outer; }
  } restore{trackedMenu_, outer};
  if (menuResponder_)
    performOnMainLoop([responder = menuResponder_, weak = objc::Weak<Menu>(menu)] {
      if (const auto m = weak.lock(); m && m->isTracking()) responder(m);
    });
  if (!modalTimeout_) {
    while (!closed()) runModeUntil(RunLoop::eventTrackingMode, closed, 3600);
    return;
  }
  if (runModeUntil(RunLoop::eventTrackingMode, closed, *modalTimeout_)) return;
  // The menu is cancelled before the handler hears of it, so the handler finds the wait already
  // given up.
  menu->cancelTracking();
  if (timeoutHandler_)
    timeoutHandler_(fmt::format("the menu \"{}\" was not closed within {} s; cancelled", menu->title(), *modalTimeout_));
}

// The predicate is checked before the deadline, so even a zero time-out can return true. A
// time-out of 50 ms is split into passes of at most 20, 20 and 10 ms, with the predicate checked
// between them.
bool Application::runModeUntil(const std::string& mode, const std::function<bool()>& predicate, double timeoutSeconds) {
  const auto deadline = RunLoop::Clock::now() + seconds(timeoutSeconds);
  for (;;) {
    if (predicate()) return true;
    const auto now = RunLoop::Clock::now();
    if (now >= deadline) return false;
    // Bounded passes, so a stop that comes without waking the loop is still seen promptly.
    RunLoop::main().runMode(mode, std::min(deadline, now + std::chrono::milliseconds(20)));
  }
}

// Windows close first, while the lists and key window that windowClosed() works on are still in
// place. Sessions are stopped before they are dropped, so a runModalForWindow() still on the call
// stack gets a response and returns. The appearances are assigned directly, without telling
// windows or observers.
void Application::reset() {
  NS_MAIN_THREAD_ONLY();
  for (const auto& window : windows()) window->close();
  for (const auto& session : sessions_) session->stop(ModalResponse::abort);
  currentEvent_.reset();
  sessions_.clear();
  all_.clear();
  order_.clear();
  onScreen_.clear();
  keyWindow_.reset();
  mainWindow_.reset();
  active_ = false;
  policy_ = ActivationPolicy::regular;
  delegate_.reset();
  appearance_.reset();
  systemAppearance_ = Appearance::aqua();
  modalResponder_ = nullptr;
  menuResponder_ = nullptr;
  modalTimeout_.reset();
  timeoutHandler_ = nullptr;
}

// A new window joins at the back of the front-to-back order and is not yet counted as on screen.
// Erasing first keeps a single entry if it is added twice.
void Application::addWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  eraseWindow(all_, window);
  all_.push_back(window);
  eraseWindow(order_, window);
  order_.push_back(window);
}

// The index is clamped after the window's old entry is gone. Sending A to the back of A, B, C
// passes 3, which becomes 2 and gives B, C, A. The strong reference in onScreen_ keeps a shown
// window alive without another owner.
void Application::moveInOrder(const objc::Ref<Window>& window, std::size_t index) {
  eraseWindow(order_, window);
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(std::min(index, order_.size())), window);
  if (std::ranges::find(all_, window, [](const auto& w) { return w.lock(); }) == all_.end()) all_.push_back(window);
  if (std::ranges::find(onScreen_, window) == onScreen_.end()) onScreen_.push_back(window);
}

void Application::windowOrderedFront(const objc::Ref<Window>& window) { NS_MAIN_THREAD_ONLY(); moveInOrder(window, 0); }

void Application::windowOrderedBack(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  moveInOrder(window, order_.size());
}

// The window is erased before the other's position is read, because its removal may shift that
// position. Putting A below B in A, B, C leaves B, C, finds B at 0 and inserts at 1, giving B, A,
// C. If the other window is not listed, this one goes to the back.
void Application::windowOrderedBelow(const objc::Ref<Window>& window, const objc::Ref<Window>& other) {
  NS_MAIN_THREAD_ONLY();
  eraseWindow(order_, window);
  const auto it = std::ranges::find(order_, other, [](const auto& w) { return w.lock(); });
  moveInOrder(window, it == order_.end() ? order_.size() : std::size_t(it - order_.begin()) + 1);
}

// Gives up key and main status without choosing a successor. The window stays in all_ and order_,
// so it can be shown again, but loses the reference that kept it alive on screen.
void Application::windowOrderedOut(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  if (keyWindow() == window) setKeyWindow(nullptr);
  if (mainWindow() == window) setMainWindow(nullptr);
  std::erase(onScreen_, window);
}

void Application::windowClosed(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  windowOrderedOut(window);
  eraseWindow(all_, window);
  eraseWindow(order_, window);
}

// The new key window is stored before either callback, so keyWindow() is already up to date inside
// resignedKey(). The old window resigns before the new one is told, and nil just clears the
// status.
void Application::setKeyWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  const auto old = keyWindow();
  if (old == window) return;
  keyWindow_ = window;
  if (old) old->resignedKey();
  if (window) window->becameKey();
}

void Application::setMainWindow(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  const auto old = mainWindow();
  if (old == window) return;
  mainWindow_ = window;
  if (old) old->resignedMain();
  if (window) window->becameMain();
}

// The queued work holds its own copy of the responder and a weak reference to the window.
// Replacing the responder later does not affect it, and a window that has since died, or is hidden
// and not a sheet, is skipped.
void Application::modalWindowAppeared(const objc::Ref<Window>& window) {
  NS_MAIN_THREAD_ONLY();
  if (!modalResponder_) return;
  // On the next turn, as a user could only answer once the window is on screen.
  performOnMainLoop([responder = modalResponder_, weak = objc::Weak<Window>(window)] {
    if (const auto w = weak.lock(); w && (w->isVisible() || w->isSheet())) responder(w);
  });
}

}  // namespace ns
