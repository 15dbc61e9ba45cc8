/*
 * Keeps a queue of events per window and lets a caller wait for one that matches a mask.
 * postEvent() adds at either end; nextEventMatchingMask() scans from the front and, while nothing
 * matches, runs the main run loop in the given mode so that new events can arrive. The selector
 * entries translate dates and defaults into that same call.
 */
#include <chrono>

#include <fmt/format.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Date.h"
#include "Platform/Dispatch/RunLoop.h"

namespace ns {
namespace {

bool inMask(const Event& event, std::uint64_t mask) {
  const auto type = static_cast<std::uint64_t>(event.type());
  // Types of 64 and above never match, since shifting a 64-bit value that far is undefined. Type
  // 3, for example, is selected by mask 8.
  return type < 64 && (mask & (std::uint64_t{1} << type)) != 0;
}

const objc::CategoryRegistration category{{
    .className = "NSWindow",
    .instanceMethods = {
        {"postEvent:atStart:", &Window::postEvent},
        {"nextEventMatchingMask:untilDate:inMode:dequeue:",
         [](Window& w, std::uint64_t mask, const std::optional<Date>& until, const std::string& mode, bool dequeue) {
           std::optional<double> limit;
           // The date becomes seconds from now. One already past gives a negative limit, so the
           // queue is still scanned once before null is returned.
           if (until) limit = until->timeIntervalSinceReferenceDate() - Date::now().timeIntervalSinceReferenceDate();
           return w.nextEventMatchingMask(mask, limit, mode, dequeue);
         }},
        {"nextEventMatchingMask:",
         [](Window& w, std::uint64_t mask) {
           return w.nextEventMatchingMask(mask, std::nullopt, RunLoop::eventTrackingMode, true);
         }},
    },
}};

}  // namespace

void Window::postEvent(const objc::Ref<Event>& event, bool atStart) {
  NS_MAIN_THREAD_ONLY();
  if (!event) return;
  if (atStart)
    events_.push_front(event);
  else
    events_.push_back(event);
}

objc::Ref<Event> Window::nextEventMatchingMask(std::uint64_t mask, std::optional<double> limitSeconds,
                                               const std::string& mode, bool dequeue) {
  NS_MAIN_THREAD_ONLY();
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  const auto& application = Application::shared();
  for (;;) {
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      if (!inMask(**it, mask)) continue;
      auto event = *it;
      if (dequeue) events_.erase(it);
      return event;
    }
    // Checked after the scan, so an event already queued is returned even from a closed or hidden
    // window.
    if (closed_ || !visible_) return nullptr;
    if (limitSeconds && elapsed() >= *limitSeconds) return nullptr;
    if (const auto& timeout = application->unansweredModalTimeout(); timeout && elapsed() >= *timeout) {
      application->reportUnanswered(
          fmt::format("an event wait in the window \"{}\" got no event within {} s", title_, *timeout));
      return nullptr;
    }
    // Short passes, so an event posted without waking the loop is still seen promptly.
    RunLoop::main().runMode(mode, RunLoop::Clock::now() + std::chrono::milliseconds(10));
  }
}

}  // namespace ns
