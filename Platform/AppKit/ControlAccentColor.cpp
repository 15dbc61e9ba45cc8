/*
 * Holds one optional accent colour under a mutex; reads return it when set, otherwise they ask the
 * system catalog for its colour on that call.
 */
#include "Platform/AppKit/ControlAccentColor.h"

#include <mutex>

namespace ns {
namespace {

// A function-local static is built on first use, so callers in other files' static initialisers
// find it ready.
std::mutex& mutex() {
  static std::mutex m;
  return m;
}

objc::Ref<Color>& chosen() {
  static objc::Ref<Color> color;
  return color;
}

}  // namespace

objc::Ref<Color> controlAccentColor() {
  const std::lock_guard lock(mutex());
  return chosen() ? chosen() : Color::system("controlAccentColor");
}

void setControlAccentColor(objc::Ref<Color> color) {
  const std::lock_guard lock(mutex());
  chosen() = std::move(color);
}

}  // namespace ns
