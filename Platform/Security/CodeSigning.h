#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// Our code signatures: a bundle's sealed manifest (CodeSignatureManifest) and its detached CMS
// signature (DER, SHA-256, the signer's chain included) in Contents/_CodeSignature/.
namespace codesigning {

// The largest manifest or signature file that is read.
inline constexpr std::size_t maximumFileSize = 64u << 20;

// Signs the bundle with an identity in PEM: its certificate first, then its chain, and its key (an
// encrypted key is asked for on the terminal). Refused: no identity, a certificate that is not
// valid now or lacks code-signing usage, a bundle that is signed already unless `force`, an item
// that cannot be sealed. The signature files are replaced in one step.
Result<void> signBundle(const std::filesystem::path& bundle, std::string_view identityPEM, bool force);

// The outcome of checking a bundle against the trust anchors (PEM certificates; only these count).
struct Verification {
  enum class Status { unsigned_, invalid, valid };
  Status status = Status::unsigned_;
  // For a valid signature: identifier, team (the leaf's first organizational unit), source.
  std::optional<objc::Dictionary> signingInformation;
};
Verification verifyBundle(const std::filesystem::path& item, std::string_view anchorsPEM);

// The anchors the application trusts: the file named by the user default
// "CodeSignatureTrustAnchorsPath", else the main bundle's "CodeSignatureTrustAnchors.pem"; read at
// each call, empty when none can be read.
std::string configuredTrustAnchors();

}  // namespace codesigning
}  // namespace ns
