#include "Platform/Security/StaticCode.h"

namespace ns {

std::optional<StaticCode> StaticCode::withPath(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
  return StaticCode(path);
}

std::int32_t StaticCode::checkValidity(std::uint32_t) const { return statusUnsigned; }

std::optional<objc::Dictionary> StaticCode::signingInformation(std::uint32_t) const { return std::nullopt; }

}  // namespace ns
