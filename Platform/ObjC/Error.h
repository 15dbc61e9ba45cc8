#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

inline constexpr const char* LocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* UnderlyingErrorKey = "NSUnderlyingError";

// The platform's error object (NSError): a domain, a code and user information. Immutable.
class Error final : public objc::Object {
 public:
  Error() = default;
  Error(std::string domain, std::int64_t code, objc::Dictionary userInfo)
      : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}
  static std::shared_ptr<const Error> make(std::string domain, std::int64_t code, objc::Dictionary userInfo = {}) {
    return std::make_shared<const Error>(std::move(domain), code, std::move(userInfo));
  }

  OBJC_OBJECT
  std::string description() const override;

  const std::string& domain() const { return domain_; }
  std::int64_t code() const { return code_; }
  const objc::Dictionary& userInfo() const { return userInfo_; }
  // The description under the localized-description key, else the platform's generic sentence.
  std::string localizedDescription() const;
  std::shared_ptr<const Error> underlyingError() const;

  // The runtime's initWithDomain:code:userInfo: on an allocated instance.
  void initWithDomain(std::string domain, std::int64_t code, std::optional<objc::Dictionary> userInfo);

 private:
  std::string domain_;
  std::int64_t code_ = 0;
  objc::Dictionary userInfo_;
};

using ErrorRef = std::shared_ptr<const Error>;

template <class T>
using Result = std::expected<T, ErrorRef>;

inline std::unexpected<ErrorRef> failure(ErrorRef error) { return std::unexpected<ErrorRef>(std::move(error)); }

}  // namespace ns
