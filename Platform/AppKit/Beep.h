#pragma once

#include <cstdint>

namespace ns {

// Plays the system's alert sound (NSBeep). Without a sound device it is only counted, so that
// tests can tell that it played.
void beep();
std::uint64_t beepCount();

}  // namespace ns
