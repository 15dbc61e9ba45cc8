#pragma once

#include <string_view>

namespace ns {

// Stops the process after a programming error, with the message on standard error.
[[noreturn]] void fatal(std::string_view message);

}  // namespace ns
