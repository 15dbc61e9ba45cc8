/*
 * Declares the alignment numbers as compile-time constants, which C++ code can use directly and
 * the registered class methods return unchanged.
 */
#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// Hands the platform's text-alignment numbers to the managed program.
class VXAppKitUtils final : public objc::Object {
 public:
  static objc::Ref<VXAppKitUtils> make() { return std::make_shared<VXAppKitUtils>(); }
  OBJC_OBJECT

  static constexpr std::int64_t NSTextAlignmentLeft = 0;
  static constexpr std::int64_t NSTextAlignmentRight = 1;
  static constexpr std::int64_t NSTextAlignmentCenter = 2;
  static constexpr std::int64_t NSTextAlignmentJustified = 3;
};
