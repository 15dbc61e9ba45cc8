#include "Platform/AppKit/MainThreadChecker.h"

#include <fmt/format.h>

#include <string_view>

#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Class.h"

namespace ns {

namespace {

// The qualified member in a function's signature ("void ns::View::setFrame(ns::Rect)" gives
// "ns::View::setFrame"): the name before the parameter list, the last parenthesis pair but for
// qualifiers after it.
std::string_view qualifiedMember(std::string_view signature) {
  std::size_t open = signature.rfind(')');
  if (open == std::string_view::npos) return signature;
  for (int depth = 0; open-- > 0;) {
    if (signature[open] == ')') ++depth;
    if (signature[open] == '(' && depth-- == 0) break;
  }
  const std::string_view head = signature.substr(0, open);
  const auto space = head.rfind(' ');
  return space == std::string_view::npos ? head : head.substr(space + 1);
}

}  // namespace

void requireMainThread(const objc::Object& receiver, const std::source_location& where) {
  // Asked once per thread: the answer never changes.
  thread_local const bool onMainThread = Thread::isMainThread();
  if (onMainThread) return;
  const std::string_view qualified = qualifiedMember(where.function_name());
  const auto lastColon = qualified.rfind("::");
  const std::string_view member = lastColon == std::string_view::npos ? qualified : qualified.substr(lastColon + 2);
  ns::fatal(fmt::format("UI API called on a background thread: -[{} {}] ({}); user-interface objects are used on "
                        "the main thread only",
                        receiver.objcClass().name(), member, qualified));
}

}  // namespace ns
