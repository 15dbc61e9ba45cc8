#pragma once

#include <cstdint>

namespace ns {

// The system beep (NSBeep). Nothing here can be heard, so each beep is counted instead.
void beep();
std::uint64_t beepCount();

}  // namespace ns
