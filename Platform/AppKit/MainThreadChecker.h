#pragma once

#include <source_location>

#include "Platform/ObjC/Object.h"

// The user-interface model is not thread-safe: its objects are used on the main thread only. Debug
// and sanitizer builds (CORVIX_MAIN_THREAD_CHECKER) check every use and stop the program with the
// receiver's class and the member when one comes from another thread; other builds check nothing.
namespace ns {

#ifdef CORVIX_MAIN_THREAD_CHECKER
inline constexpr bool checksMainThread = true;
#else
inline constexpr bool checksMainThread = false;
#endif

// Stops the program unless called on the main thread.
void requireMainThread(const objc::Object& receiver, const std::source_location& where);

}  // namespace ns

#ifdef CORVIX_MAIN_THREAD_CHECKER
#define NS_MAIN_THREAD_ONLY() ::ns::requireMainThread(*this, std::source_location::current())
#else
#define NS_MAIN_THREAD_ONLY() static_cast<void>(0)
#endif
