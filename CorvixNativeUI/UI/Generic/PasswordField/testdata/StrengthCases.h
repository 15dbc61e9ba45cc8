#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ObjC/Value.h"

// Strengths as the managed program may send them: the five levels, then values that must read as
// the weakest.
struct StrengthCase {
  objc::Value strength;
  std::size_t level;
};
inline const StrengthCase strengthCases[] = {
    {objc::Value(std::uint64_t{0}), 0}, {objc::Value(std::int64_t{1}), 1}, {objc::Value(std::uint64_t{2}), 2},
    {objc::Value(3.0), 3},              {objc::Value(std::uint64_t{4}), 4}, {objc::Value(std::int64_t{7}), 0},
    {objc::Value(std::uint64_t{5}), 0}, {objc::Value(std::int64_t{-1}), 0}, {objc::Value(2.5), 0},
    {objc::Value("4"), 0},              {objc::Value(), 0},                 {objc::Value(true), 0},
};
