/*
 * Checks the signature of an item on disk by passing its path to codesigning::verifyBundle() and
 * mapping the outcome to a status number. checkValidity() has to run before signingInformation(),
 * which only returns what the last check left behind.
 */
#include "Platform/Security/StaticCode.h"

#include "Platform/Security/CodeSigning.h"

namespace ns {

std::optional<StaticCode> StaticCode::withPath(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code argument exists() reports a failed lookup as false instead of throwing.
  if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
  return StaticCode(path);
}

std::int32_t StaticCode::checkValidity(std::uint32_t) const {
  auto verification = codesigning::verifyBundle(path_, codesigning::configuredTrustAnchors());
  // Replaced on each check, whatever the status, so details from an earlier check do not linger.
  signingInformation_ = std::move(verification.signingInformation);
  switch (verification.status) {
    case codesigning::Verification::Status::valid:
      return statusSuccess;
    case codesigning::Verification::Status::invalid:
      return statusSignatureFailed;
    case codesigning::Verification::Status::unsigned_:
      break;
  }
  return statusUnsigned;
}

std::optional<objc::Dictionary> StaticCode::signingInformation(std::uint32_t) const { return signingInformation_; }

}  // namespace ns
