#pragma once

#include <cstdint>

namespace ns {

// The order of two things (NSComparisonResult).
enum class ComparisonResult : std::int64_t { orderedAscending = -1, orderedSame = 0, orderedDescending = 1 };

}  // namespace ns
