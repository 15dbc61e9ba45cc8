/*
 * Keeps a process-wide tally of beeps in an atomic, so concurrent calls lose none.
 */
#include "Platform/AppKit/Beep.h"

#include <atomic>

namespace ns {
namespace {

std::atomic<std::uint64_t> beeps{0};

}  // namespace

void beep() { beeps.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t beepCount() { return beeps.load(std::memory_order_relaxed); }

}  // namespace ns
