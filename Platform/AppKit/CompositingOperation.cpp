/*
 * Turns a raw number into a compositing operation, letting 1, 2 and 11 through and giving nullopt
 * for other values.
 */
#include "Platform/AppKit/CompositingOperation.h"

namespace ns {

std::optional<CompositingOperation> compositingOperationFromRawValue(std::uint64_t rawValue) {
  switch (static_cast<CompositingOperation>(rawValue)) {
    case CompositingOperation::copy:
    case CompositingOperation::sourceOver:
    case CompositingOperation::plusDarker:
      return static_cast<CompositingOperation>(rawValue);
  }
  return std::nullopt;
}

}  // namespace ns
