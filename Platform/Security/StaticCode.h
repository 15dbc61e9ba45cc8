#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "Platform/ObjC/Value.h"

namespace ns {

// The static code of a file or bundle folder on disk and its signature, in our own scheme
// (Platform/Security/CodeSigning.h): a bundle whose sealed manifest is signed by a chain to one
// of the configured trust anchors is valid; a file, or a folder without a signature, is unsigned.
// The validity flags loosen nothing: every check always applies.
class StaticCode {
 public:
  static constexpr std::int32_t statusSuccess = 0;
  static constexpr std::int32_t statusUnsigned = -67062;
  static constexpr std::int32_t statusSignatureFailed = -67061;

  // Keys of the signing information: signing identifier, team identifier, where the signature
  // came from (strings), and the secure time of signing (a date).
  static constexpr const char* infoIdentifierKey = "identifier";
  static constexpr const char* infoTeamIdentifierKey = "teamid";
  static constexpr const char* infoSourceKey = "source";
  static constexpr const char* infoTimestampKey = "timestamp";

  // Nothing when there is no item at the path.
  static std::optional<StaticCode> withPath(const std::filesystem::path& path);

  std::int32_t checkValidity(std::uint32_t flags) const;
  // The signing information of a valid signature.
  std::optional<objc::Dictionary> signingInformation(std::uint32_t flags) const;

 private:
  explicit StaticCode(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  // What the last validity check found.
  mutable std::optional<objc::Dictionary> signingInformation_;
};

}  // namespace ns
