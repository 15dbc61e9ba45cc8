#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Bundle.h"

// The framework's own bundle (CorvixNativeUI.framework), found from the loaded library; made once.
// Null when the library is not inside a bundle folder.
const objc::Ref<ns::Bundle>& vx_frameworkBundle();

// The bundle's information value for the key (its localized value where there is one) when it is
// a text; nothing for a missing key or a value of another kind.
std::optional<std::string> vx_stringForInfoDictionaryKey(const ns::Bundle& bundle, std::string_view key);
std::optional<std::string> vx_bundleName(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleDisplayName(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_bundleShortVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_minimumSystemVersion(const ns::Bundle& bundle);
std::optional<std::string> vx_humanReadableCopyright(const ns::Bundle& bundle);
