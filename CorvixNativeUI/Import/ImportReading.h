#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Value.h"

// What the import readers share: the bytes of a file, its top-level dictionary, and typed entries
// with fixed defaults. Nothing here reports or logs a failure; every failure is "no value".
namespace importing {

// The largest file an import reader reads: preferences and location files are far smaller.
inline constexpr std::uint64_t maximumFileSize = 64 * 1024 * 1024;

// The bytes of a regular file of at most maximumFileSize bytes. A folder, FIFO or device gives
// nothing at once, without waiting.
std::optional<std::string> fileBytes(const std::string& path);
// The same for a file URL; a URL of any other scheme is never fetched and gives nothing.
std::optional<std::string> fileBytes(const ns::URL& url);

// The bytes of data, viewed as characters.
std::string_view bytesOf(const ns::Data& data);

// The top level of a property list (XML or binary) when it is a dictionary.
std::optional<objc::Dictionary> topLevelDictionary(std::string_view bytes);

// Entries of a dictionary: the default when missing or of another kind. Numbers convert only
// when exactly representable; strings never convert.
std::string stringEntry(const objc::Dictionary& entries, std::string_view key, std::string fallback = {});
bool booleanEntry(const objc::Dictionary& entries, std::string_view key, bool fallback);
std::int64_t integerEntry(const objc::Dictionary& entries, std::string_view key, std::int64_t fallback);
double realEntry(const objc::Dictionary& entries, std::string_view key, double fallback);
// A list of strings, all or nothing: one element of another kind gives the empty list.
std::vector<std::string> stringListEntry(const objc::Dictionary& entries, std::string_view key);
// A dictionary entry, or nothing.
const objc::Dictionary* dictionaryEntry(const objc::Dictionary& entries, std::string_view key);

}  // namespace importing
