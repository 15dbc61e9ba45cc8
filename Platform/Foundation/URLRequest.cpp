/*
 * Implements load requests and publishes them to the Objective-C runtime. Raw cache policies from
 * the runtime pass through cachePolicyFromRawValue before they are stored. Header fields live in a
 * map ordered without regard to case, which lookup, replacement and copying all rely on. The
 * selectors listed here only initialise, read and copy.
 */
#include "Platform/Foundation/URLRequest.h"

#include <fmt/format.h>
#include <strings.h>

#include "Platform/Foundation/MutableURLRequest.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Gives the class method the same treatment of raw policies as the initialiser below: 99 becomes
// useProtocolCachePolicy.
objc::Ref<URLRequest> makeRequest(const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
  return URLRequest::make(url, URLRequest::cachePolicyFromRawValue(policy), timeout);
}

}  // namespace

OBJC_CLASS(URLRequest, "NSURLRequest",
           .alloc = objc::allocate<URLRequest>,
           .instanceMethods =
               {
                   {"initWithURL:", [](URLRequest& r, const objc::Ref<URL>& url) { r.setURL(url); }},
                   {"initWithURL:cachePolicy:timeoutInterval:",
                    [](URLRequest& r, const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
                      // Fills an object that already exists, so the method keeps its default,
                      // "GET", and the body and headers stay empty.
                      r.setURL(url);
                      r.setCachePolicy(URLRequest::cachePolicyFromRawValue(policy));
                      r.setTimeoutInterval(timeout);
                    }},
                   {"URL", &URLRequest::url},
                   {"cachePolicy", [](const URLRequest& r) { return static_cast<std::uint64_t>(r.cachePolicy()); }},
                   {"timeoutInterval", &URLRequest::timeoutInterval},
                   {"HTTPMethod", &URLRequest::httpMethod},
                   {"HTTPBody", &URLRequest::httpBody},
                   {"allHTTPHeaderFields", &URLRequest::allHTTPHeaderFields},
                   {"valueForHTTPHeaderField:", &URLRequest::valueForHTTPHeaderField},
                   {"copy", [](const URLRequest& r) { return r.copy(false); }},
                   {"mutableCopy", [](const URLRequest& r) { return r.copy(true); }},
               },
           .classMethods = {
               {"requestWithURL:", [](const objc::Ref<URL>& url) { return URLRequest::make(url); }},
               {"requestWithURL:cachePolicy:timeoutInterval:", &makeRequest},
           });

std::string URLRequest::description() const {
  return fmt::format("<{}> {{ URL: {} }}", objcClass().name(), url_ ? url_->absoluteString() : "(null)");
}

URLRequest::CachePolicy URLRequest::cachePolicyFromRawValue(std::uint64_t rawValue) {
  // The value is unsigned, so one bound is enough: 5 is the last known policy, and 6 falls back to
  // the protocol's.
  return rawValue <= 5 ? static_cast<CachePolicy>(rawValue) : CachePolicy::useProtocolCachePolicy;
}

bool URLRequest::ignoresLocalCache() const {
  // True for raw values 1, 4 and 5. The two returnCacheData policies and the protocol's own may
  // still answer from the cache.
  return cachePolicy_ == CachePolicy::reloadIgnoringLocalCacheData ||
         cachePolicy_ == CachePolicy::reloadIgnoringLocalAndRemoteCacheData ||
         cachePolicy_ == CachePolicy::reloadRevalidatingCacheData;
}

bool URLRequest::Caseless::operator()(const std::string& a, const std::string& b) const {
  // Names that differ only in case are neither less nor greater, so the map treats them as one
  // key.
  return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

// The result is an ordinary map, so looking a name up in it does regard case. No entry is lost, as
// the source has no two names that differ only in case.
std::map<std::string, std::string> URLRequest::allHTTPHeaderFields() const { return {headers_.begin(), headers_.end()}; }

std::optional<std::string> URLRequest::valueForHTTPHeaderField(const std::string& name) const {
  const auto it = headers_.find(name);
  if (it == headers_.end()) return std::nullopt;
  return it->second;
}

void URLRequest::setValueForHTTPHeaderField(std::optional<std::string> value, const std::string& name) {
  // Erasing first is needed because emplace leaves an existing entry alone. It also takes over the
  // new spelling: after "X-Thing" and then "x-thing", only "x-thing" remains. Without a value the
  // field is just removed.
  headers_.erase(name);
  if (value) headers_.emplace(name, std::move(*value));
}

objc::Ref<URLRequest> URLRequest::copy(bool isMutable) const {
  objc::Ref<URLRequest> made = isMutable ? std::make_shared<MutableURLRequest>(url_, cachePolicy_, timeoutInterval_)
                                         : std::make_shared<URLRequest>(url_, cachePolicy_, timeoutInterval_);
  // The constructors take only the URL, policy and time-out, so the rest is carried over here; a
  // new member needs a line too. The URL object is shared, the header map is duplicated.
  made->method_ = method_;
  made->headers_ = headers_;
  made->body_ = body_;
  return made;
}

}  // namespace ns
