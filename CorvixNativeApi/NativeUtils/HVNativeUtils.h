#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "CorvixNativeApi/NativeUtils/HVKeyCodeWithModifierFlags.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Value.h"

// Platform facilities for the managed program, as class operations: the default application of a
// URL, the machine's UUID, appearances of views, dispatch queues and attributes, and keys on the
// keyboard layout.
class HVNativeUtils final : public objc::Object {
 public:
  OBJC_OBJECT

  // The desktop entry of the application that opens the URL; nothing for nil, a URL without a
  // scheme, or when none is set.
  static objc::Ref<ns::URL> applicationForURL(const objc::Ref<ns::URL>& url);

  // Views: any object answering effectiveAppearance / setAppearance:.
  static objc::Ref<ns::Appearance> effectiveAppearanceOfView(const objc::Value& view);
  static std::optional<std::string> effectiveAppearanceNameOfView(const objc::Value& view);
  static bool viewHasAppearanceNamed(const objc::Value& view, const std::string& name);
  // Whether the effective appearance's best match among Dark Aqua and Vibrant Dark is one of them.
  static bool viewHasDarkAppearance(const objc::Value& view);
  // Sets a system appearance of that name; unknown names and objects not answering setAppearance:
  // are left alone.
  static void setAppearanceNamed(const std::string& name, const objc::Value& view);

  // A new queue of the class at relative priority -1, labelled with the name (none: unlabelled).
  static dispatch::QueueRef createDispatchQueue(std::uint32_t qos, const std::optional<std::string>& name,
                                                bool concurrent);

  // The text the key types with the translation modifier state (1 Command, 2 Shift, 4 Caps Lock,
  // 8 Option, 16 Control), or nothing; read on the main thread, the caller waiting when elsewhere.
  static std::optional<std::string> stringForKeyCode(std::uint16_t keyCode, std::uint32_t modifierState);
  static std::uint64_t NSEventModifierFlagsForUCModifierFlags(std::uint32_t modifierState);
  // The first key code (0 to 127) and state (none, Shift, Option, Shift and Option) that types
  // exactly the text, or nothing.
  static objc::Ref<HVKeyCodeWithModifierFlags> keyCodeForChar(const std::string& text);
};
