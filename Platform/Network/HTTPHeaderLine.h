#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ns {

// What one line of a response's header block says, read as the lines arrive from the server.
// Nothing here trusts the server: odd or hostile lines read as nothing rather than as numbers.
class HTTPHeaderLine {
 public:
  enum class Kind { status, field, end, other };

  explicit HTTPHeaderLine(std::string_view line);

  Kind kind() const { return kind_; }
  // Of a status line ("HTTP/1.1 404 Not Found"): its code, 0 when it is not three digits from 100 up.
  std::int64_t statusCode() const { return statusCode_; }
  // Of a field line: its name and its value without leading blanks.
  const std::string& name() const { return name_; }
  const std::string& value() const { return value_; }

  // A Content-Length value as a length: a plain decimal number that fits, else -1 (unknown).
  static std::int64_t contentLength(std::string_view value);

 private:
  Kind kind_ = Kind::other;
  std::int64_t statusCode_ = 0;
  std::string name_;
  std::string value_;
};

}  // namespace ns
