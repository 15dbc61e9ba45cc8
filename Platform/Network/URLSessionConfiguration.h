#pragma once

#include <map>
#include <optional>
#include <string>

namespace ns {

// How a session's tasks load: ephemeral (nothing kept on disk, cookies in memory only, no cache,
// no stored credentials), with extra header fields and a request time-out.
struct URLSessionConfiguration {
  static constexpr double defaultTimeoutIntervalForRequest = 60;

  // Sent with every request; a request's own field of the same name (any case) wins.
  std::map<std::string, std::string> additionalHTTPHeaders;
  double timeoutIntervalForRequest = defaultTimeoutIntervalForRequest;
};

}  // namespace ns
