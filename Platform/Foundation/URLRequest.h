#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Platform/Base/Data.h"
#include "Platform/Foundation/URL.h"

namespace ns {

// A URL load request (NSURLRequest): the URL, how the cache may answer, the time-out, the method
// and header fields. The setters are the C++ side's; the runtime offers them on NSMutableURLRequest.
class URLRequest : public objc::Object {
 public:
  enum class CachePolicy : std::uint64_t {
    useProtocolCachePolicy = 0,
    reloadIgnoringLocalCacheData = 1,
    returnCacheDataElseLoad = 2,
    returnCacheDataDontLoad = 3,
    reloadIgnoringLocalAndRemoteCacheData = 4,
    reloadRevalidatingCacheData = 5,
  };
  static constexpr double defaultTimeoutInterval = 60;

  URLRequest() = default;
  URLRequest(objc::Ref<URL> url, CachePolicy cachePolicy, double timeoutInterval)
      : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}
  static objc::Ref<URLRequest> make(objc::Ref<URL> url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                                    double timeoutInterval = defaultTimeoutInterval) {
    return std::make_shared<URLRequest>(std::move(url), cachePolicy, timeoutInterval);
  }
  // The policy of a raw value; unknown values read as the protocol's policy, as the platform does.
  static CachePolicy cachePolicyFromRawValue(std::uint64_t rawValue);

  OBJC_OBJECT
  std::string description() const override;

  const objc::Ref<URL>& url() const { return url_; }
  void setURL(objc::Ref<URL> url) { url_ = std::move(url); }
  CachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }
  // Whether the cache policy forbids answering from locally cached data.
  bool ignoresLocalCache() const;
  double timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
  const std::string& httpMethod() const { return method_; }
  void setHTTPMethod(std::string method) { method_ = std::move(method); }
  const std::optional<Data>& httpBody() const { return body_; }
  void setHTTPBody(std::optional<Data> body) { body_ = std::move(body); }
  // Header names compare without regard to case; the last set value of a name wins.
  std::map<std::string, std::string> allHTTPHeaderFields() const;
  std::optional<std::string> valueForHTTPHeaderField(const std::string& name) const;
  void setValueForHTTPHeaderField(std::optional<std::string> value, const std::string& name);

  // An immutable copy, or a mutable one (an NSMutableURLRequest).
  objc::Ref<URLRequest> copy(bool isMutable) const;

 private:
  struct Caseless {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  objc::Ref<URL> url_;
  CachePolicy cachePolicy_ = CachePolicy::useProtocolCachePolicy;
  double timeoutInterval_ = defaultTimeoutInterval;
  std::string method_ = "GET";
  std::optional<Data> body_;
  std::map<std::string, std::string, Caseless> headers_;
};

}  // namespace ns
