#pragma once

#include <cstdint>
#include <string>

#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

// The fake of 1Password's database classes ("OP4Database", "B5Database"), for tests only. A fake
// database reads its content, when it is made, from a JSON file of our own at its URL:
//
//   {"queue": "dbOperationQueue" | "queue" | "none",  "newerItemList": true,  "opens": true,
//    "unlockPassword": "…",
//    "profiles": [{"uuid", "oid", "name", "accountId",
//                  "items": [{"uuid", "title", "category", "favorite", "trashed", "loadable"}]}],
//    "accounts": [{"oid", "locked", "master", "vaultIds": [oid, …]}]}
//
// A missing or unreadable file makes a database that does not open. Its queue runs one operation
// at a time; calls of its transactional selectors that overlap are counted.
class FakeOnePasswordDatabase {
 public:
  // Registers both classes, as the fake database framework does when it is loaded.
  static void registerClasses();
  // How many calls so far ran while another call of the same database was running.
  static std::uint64_t overlappingCalls();
};
