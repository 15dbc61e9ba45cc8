// Coverage for libFuzzer from g++: code built with -fsanitize-coverage=trace-pc calls this hook in
// every basic block, and the hook counts the block's address in libFuzzer's extra counters (the
// section libFuzzer reads after each input). Collisions of the hash only blur coverage a little.
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t counterCount = std::size_t{1} << 16;

}  // namespace

extern "C" {

__attribute__((section("__libfuzzer_extra_counters"), used)) std::uint8_t corvixCoverageCounters[counterCount];

__attribute__((no_sanitize_coverage, no_sanitize_address, no_sanitize_undefined)) void __sanitizer_cov_trace_pc() {
  const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  std::uint8_t& counter = corvixCoverageCounters[(pc ^ (pc >> 16)) % counterCount];
  if (counter != 255) ++counter;
}

}  // extern "C"
