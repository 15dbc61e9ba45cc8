#pragma once

#include <cstdint>
#include <optional>

namespace plugingallery {

// Whether the gallery page shows a plug-in as active.
enum class PluginInfoState : std::int32_t { inactive = 0, active = 1 };

// 0 and 1; nothing for any other value.
inline std::optional<PluginInfoState> PluginInfoStateFromRawValue(std::int64_t raw) {
  if (raw != 0 && raw != 1) return std::nullopt;
  return static_cast<PluginInfoState>(raw);
}

}  // namespace plugingallery
