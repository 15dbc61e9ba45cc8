#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "Platform/ObjC/Value.h"

// How one kind of panel begins its sheet: the operation, where its window, modal delegate, did-end
// selector and context arguments sit (counted from 0), and the width in bits of the code it ends with.
struct HVWSCSystemSheetInfo {
  std::string_view className;
  std::string_view operation;
  std::size_t windowPosition;
  std::size_t delegatePosition;
  std::size_t selectorPosition;
  std::size_t contextPosition;
  unsigned codeBits;

  // The rows in look-up order.
  static const std::array<HVWSCSystemSheetInfo, 20>& table();
  // The first row whose class the runtime knows and of which the sheet is an instance (subclasses
  // included), or nullptr. Rows of frameworks that are not here never match.
  static const HVWSCSystemSheetInfo* forSheet(const objc::Value& sheet);
};
