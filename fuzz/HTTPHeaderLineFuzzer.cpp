// Header lines from a server: reading never aborts, a status is a code of three digits or 0, and a
// length is never negative but for "unknown".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Network/HTTPHeaderLine.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ns::HTTPHeaderLine line(text);
  FUZZ_CHECK(line.statusCode() == 0 || (line.statusCode() >= 100 && line.statusCode() <= 999));
  FUZZ_CHECK(line.kind() == ns::HTTPHeaderLine::Kind::status || line.statusCode() == 0);
  if (line.kind() == ns::HTTPHeaderLine::Kind::field) {
    FUZZ_CHECK(line.name().find(':') == std::string::npos);
    FUZZ_CHECK(line.value().empty() || (line.value().front() != ' ' && line.value().front() != '\t'));
  }
  FUZZ_CHECK(ns::HTTPHeaderLine::contentLength(text) >= -1);
  return 0;
}
