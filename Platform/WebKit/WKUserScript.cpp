/*
 * Registers user scripts with the runtime and checks the raw values that arrive from it. Both
 * initialiser selectors lead to initWithSource, which turns the integer into an InjectionTime
 * before it stores anything.
 */
#include "Platform/WebKit/WKUserScript.h"

#include <fmt/format.h>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKUserScript, "WKUserScript",
    .alloc = objc::allocate<WKUserScript>,
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"initWithSource:injectionTime:forMainFrameOnly:",
             [](WKUserScript& s, const std::string& source, std::int64_t time, bool mainOnly) {
               s.initWithSource(source, time, mainOnly, WKContentWorld::pageWorld());
             }},
            {"initWithSource:injectionTime:forMainFrameOnly:inContentWorld:", &WKUserScript::initWithSource},
            {"source", &WKUserScript::source},
            {"injectionTime", [](const WKUserScript& s) { return static_cast<std::int64_t>(s.injectionTime()); }},
            {"isForMainFrameOnly", &WKUserScript::isForMainFrameOnly},
        });

std::optional<WKUserScript::InjectionTime> WKUserScript::injectionTimeFromRawValue(std::int64_t rawValue) {
  // 0 and 1 are the enum's two values; 2 or -1 gives nullopt instead of an enum value with no
  // name.
  if (rawValue < 0 || rawValue > 1) return std::nullopt;
  return static_cast<InjectionTime>(rawValue);
}

void WKUserScript::initWithSource(std::string source, std::int64_t time, bool forMainFrameOnly,
                                  objc::Ref<WKContentWorld> world) {
  const auto checked = injectionTimeFromRawValue(time);
  if (!checked) fatal(fmt::format("WKUserScript: unknown injection time {}", time));
  source_ = std::move(source);
  time_ = *checked;
  forMainFrameOnly_ = forMainFrameOnly;
  // Null stands for the page's world, so a view can read the world's engine name without a check
  // when it adds the script.
  world_ = world ? std::move(world) : WKContentWorld::pageWorld();
}

}  // namespace ns
