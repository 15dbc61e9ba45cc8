/*
 * Prints the message with an explicit length, since a string_view need not end in a null, then
 * aborts.
 */
#include "Platform/Base/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace ns {

void fatal(std::string_view message) {
  std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace ns
