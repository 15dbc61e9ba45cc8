#include "Platform/Foundation/URLRequest.h"

#include <fmt/format.h>
#include <strings.h>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

using CachePolicy = URLRequest::CachePolicy;

objc::Ref<URLRequest> makeRequest(const objc::Ref<URL>& url, std::uint64_t policy, double timeout, bool isMutable) {
  return std::make_shared<URLRequest>(url, URLRequest::cachePolicyFromRawValue(policy), timeout, isMutable);
}

std::vector<objc::MethodDef> readers() {
  using R = URLRequest;
  return {
      {"initWithURL:", [](R& r, const objc::Ref<URL>& url) { r.setURL(url); }},
      {"initWithURL:cachePolicy:timeoutInterval:",
       [](R& r, const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
         r.setURL(url);
         r.setCachePolicy(URLRequest::cachePolicyFromRawValue(policy));
         r.setTimeoutInterval(timeout);
       }},
      {"URL", &R::url},
      {"cachePolicy", [](const R& r) { return static_cast<std::uint64_t>(r.cachePolicy()); }},
      {"timeoutInterval", &R::timeoutInterval},
      {"HTTPMethod", &R::httpMethod},
      {"allHTTPHeaderFields", &R::allHTTPHeaderFields},
      {"valueForHTTPHeaderField:", &R::valueForHTTPHeaderField},
      {"copy", [](const R& r) { return r.copy(false); }},
      {"mutableCopy", [](const R& r) { return r.copy(true); }},
  };
}

const objc::ClassRegistration registration{{
    .name = "NSURLRequest",
    .alloc = objc::allocate<URLRequest>,
    .instanceMethods = readers(),
    .classMethods =
        {
            {"requestWithURL:", [](const objc::Ref<URL>& url) { return URLRequest::make(url); }},
            {"requestWithURL:cachePolicy:timeoutInterval:",
             [](const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
               return makeRequest(url, policy, timeout, false);
             }},
        },
}};

objc::Id allocateMutable() {
  return std::make_shared<URLRequest>(nullptr, CachePolicy::useProtocolCachePolicy, URLRequest::defaultTimeoutInterval, true);
}

const objc::ClassRegistration mutableRegistration{{
    .name = "NSMutableURLRequest",
    .superclass = "NSURLRequest",
    .alloc = allocateMutable,
    .instanceMethods =
        {
            {"setURL:", &URLRequest::setURL},
            {"setCachePolicy:",
             [](URLRequest& r, std::uint64_t policy) { r.setCachePolicy(URLRequest::cachePolicyFromRawValue(policy)); }},
            {"setTimeoutInterval:", &URLRequest::setTimeoutInterval},
            {"setHTTPMethod:", &URLRequest::setHTTPMethod},
            {"setValue:forHTTPHeaderField:", &URLRequest::setValueForHTTPHeaderField},
        },
    .classMethods =
        {
            {"requestWithURL:",
             [](const objc::Ref<URL>& url) { return makeRequest(url, 0, URLRequest::defaultTimeoutInterval, true); }},
            {"requestWithURL:cachePolicy:timeoutInterval:",
             [](const objc::Ref<URL>& url, std::uint64_t policy, double timeout) {
               return makeRequest(url, policy, timeout, true);
             }},
        },
}};

}  // namespace

const objc::Class& URLRequest::objcClass() const { return mutable_ ? mutableRegistration.cls() : registration.cls(); }

std::string URLRequest::description() const {
  return fmt::format("<{}> {{ URL: {} }}", objcClass().name(), url_ ? url_->absoluteString() : "(null)");
}

URLRequest::CachePolicy URLRequest::cachePolicyFromRawValue(std::uint64_t rawValue) {
  return rawValue <= 5 ? static_cast<CachePolicy>(rawValue) : CachePolicy::useProtocolCachePolicy;
}

bool URLRequest::ignoresLocalCache() const {
  return cachePolicy_ == CachePolicy::reloadIgnoringLocalCacheData ||
         cachePolicy_ == CachePolicy::reloadIgnoringLocalAndRemoteCacheData ||
         cachePolicy_ == CachePolicy::reloadRevalidatingCacheData;
}

bool URLRequest::Caseless::operator()(const std::string& a, const std::string& b) const {
  return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::map<std::string, std::string> URLRequest::allHTTPHeaderFields() const { return {headers_.begin(), headers_.end()}; }

std::optional<std::string> URLRequest::valueForHTTPHeaderField(const std::string& name) const {
  const auto it = headers_.find(name);
  if (it == headers_.end()) return std::nullopt;
  return it->second;
}

void URLRequest::setValueForHTTPHeaderField(std::optional<std::string> value, const std::string& name) {
  headers_.erase(name);
  if (value) headers_.emplace(name, std::move(*value));
}

objc::Ref<URLRequest> URLRequest::copy(bool isMutable) const {
  auto made = std::make_shared<URLRequest>(url_, cachePolicy_, timeoutInterval_, isMutable);
  made->method_ = method_;
  made->headers_ = headers_;
  return made;
}

}  // namespace ns
