#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"

namespace ns {

// The keychain's generic-password items, kept in the desktop's Secret Service (libsecret) under one
// schema with the string attributes "service" and "account", in the default collection. Every call
// is synchronous; a locked collection is not unlocked (that would prompt) and counts as not
// available.
using OSStatus = std::int32_t;

inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecUserCanceled = -128;
inline constexpr OSStatus errSecNotAvailable = -25291;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;

// The platform's attribute keys, as the attribute dictionaries carry them.
inline constexpr const char* kSecAttrService = "svce";
inline constexpr const char* kSecAttrAccount = "acct";

// The schema the items are stored under.
inline constexpr const char* keychainSchemaName = "com.corvaneapps.corvixnativeui.vxkeychain";

// One item: the service and, when it has one, the account. Without an account only items that have
// no account attribute match, never another account's item.
struct GenericPasswordQuery {
  std::string service;
  std::optional<std::string> account;
};

struct GenericPasswordAttributes {
  std::string service;
  std::optional<std::string> account;
};

// Every item of the service, whatever its account.
std::expected<std::vector<GenericPasswordAttributes>, OSStatus> copyGenericPasswords(const std::string& service);
// The stored bytes of the matching item.
std::expected<Data, OSStatus> copyGenericPasswordData(const GenericPasswordQuery& query);
// Replaces the matching item's secret in place, or adds the item when there is none.
OSStatus storeGenericPasswordData(const GenericPasswordQuery& query, const Data& secret);
OSStatus deleteGenericPassword(const GenericPasswordQuery& query);

// The text of a status this stand-in reports; nothing for any other status.
std::optional<std::string> keychainErrorMessage(OSStatus status);

}  // namespace ns
