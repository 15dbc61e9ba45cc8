/*
 * Builds scripted database objects whose answers come from a JSON fixture. Registering the classes
 * scripts their initWithURL:, which reads the file at the URL, makes a fake with the optional
 * selectors the fixture asks for, and attaches one answer per selector. Most of those answers
 * share one Content through a shared pointer, so it lives as long as the scripts that use it. The
 * selectors starting with tx also open a Transaction, which detects calls that overlap on the same
 * database. Callers are expected to keep such calls apart by running them on the database's queue.
 */
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordDatabase.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/Foundation/FileWriting.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Send.h"

namespace {

using nlohmann::json;
using Answer = FakeOnePasswordObject::Answer;
using Args = std::span<const objc::Value>;

// Counts for all databases in the process and is not reset here, so a test should compare the
// values before and after its own calls.
std::atomic<std::uint64_t> overlaps{0};

// Its third argument, args[2], says whether trashed items are included.
const char* const newerList = "txProfile:selectItemsInCategoryUUID:includingTrashed:includeDetails:";

// Gives a JSON null when the value is no URL or the file cannot be opened, and a discarded value
// when parsing fails, since exceptions are turned off. Neither is an object, which is what
// makeDatabase tests.
json readFixture(const objc::Value& url) {
  const auto* object = url.object();
  const auto file = object ? std::dynamic_pointer_cast<ns::URL>(*object) : nullptr;
  if (!file) return nullptr;
  std::ifstream in(file->path());
  if (!in) return nullptr;
  return json::parse(in, nullptr, false);
}

// Counts a call that starts while another of the same database runs; yields inside so that calls
// from several threads would meet if nothing kept them apart.
class Transaction {
 public:
  // fetch_add returns the count before this call, so the first call inside sees 0 and is not
  // counted. If three calls meet, the second sees 1 and the third sees 2, which adds two overlaps.
  explicit Transaction(std::atomic<int>& inside) : inside_(inside) {
    if (inside_.fetch_add(1) > 0) ++overlaps;
    for (int i = 0; i < 20; ++i) std::this_thread::yield();
  }
  // Runs on every way out of a scripted answer, including the early returns for unknown profiles.
  ~Transaction() { inside_.fetch_sub(1); }
  // A copy would lower the count a second time for a single entry.
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  std::atomic<int>& inside_;
};

struct Item {
  json fixture;
  std::string profile;
};

// The state behind one database. Entry i of profiles and accounts belongs to entry i of the
// fixture's array of the same name, so the order and length of each pair must stay equal.
struct Content {
  json fixture;
  std::vector<objc::Ref<FakeOnePasswordObject>> profiles;
  std::vector<objc::Ref<FakeOnePasswordObject>> accounts;
  std::atomic<int> inside{0};
};

std::string text(const json& j, const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; }
// A missing, negative or non-numeric entry reads as 0, so it cannot be told from a real 0.
std::uint64_t number(const json& j, const char* key) { return j.contains(key) && j[key].is_number_unsigned() ? j[key].get<std::uint64_t>() : 0; }
// The fallback applies to an entry of the wrong type as well as to a missing one.
bool flag(const json& j, const char* key, bool otherwise = false) {
  return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : otherwise;
}

objc::Ref<FakeOnePasswordObject> makeItem(const json& item, bool complete) {
  auto fake = FakeOnePasswordObject::make("OPItem");
  fake->answer("uuid", text(item, "uuid"));
  fake->answer("title", text(item, "title"));
  fake->answer("isFavorite", flag(item, "favorite"));
  // A brief entry of a list says nothing but the above; a loaded item also has its details.
  if (complete) fake->answer("notesPlain", "loaded " + text(item, "uuid"));
  return fake;
}

// Finds a profile by identity, not by uuid: only the objects this database handed out are known to
// it. The pointer leads into content's fixture and is valid only while content lives.
const json* profileFixture(const Content& content, const objc::Value& profile) {
  for (std::size_t i = 0; i < content.profiles.size(); ++i)
    if (identical(objc::Value(content.profiles[i]), profile)) return &content.fixture["profiles"][i];
  return nullptr;
}

objc::Ref<FakeOnePasswordObject> makeAccount(const json& account, const std::string& password) {
  auto fake = FakeOnePasswordObject::make("B5UserAccount");
  // Shared by the isLocked and unlockWithPassword: scripts, so a successful unlock shows in later
  // isLocked answers. An account without a locked entry starts locked.
  auto locked = std::make_shared<std::atomic<bool>>(flag(account, "locked", true));
  fake->answer("oid", number(account, "oid"));
  fake->answer("isLocked", [locked](Args, ns::ErrorRef*) { return objc::Value(locked->load()); });
  fake->answer("masterUnlockKeyForPassword:", [](Args, ns::ErrorRef*) {
    return objc::Value(FakeOnePasswordObject::make("OPSymmetricKey"));
  });
  // Answers true for whatever key is given and leaves isLocked as it was; only unlockWithPassword:
  // changes that.
  fake->answer("unlockWithMasterUnlockKey:", true);
  fake->answer("unlockWithPassword:", [locked, password](Args args, ns::ErrorRef*) {
    const bool right = args[0].string() && *args[0].string() == password;
    if (right) *locked = false;
    return objc::Value(right);
  });
  fake->answer("unlockProfile:usingVaultAccess:", true);
  return fake;
}

// The fixture is read first because it decides which optional selectors the object's class has,
// and these are fixed once the object is made.
objc::Value makeDatabase(const std::string& className, const objc::Value& url) {
  auto content = std::make_shared<Content>();
  content->fixture = readFixture(url);
  const json& fixture = content->fixture;
  const bool valid = fixture.is_object();
  std::vector<std::string> optional;
  const std::string queueSelector = valid ? text(fixture, "queue") : "";
  // Only these two names are passed on, because make() ends the process on an optional selector
  // the class did not register. With "none" the database responds to neither.
  if (queueSelector == "dbOperationQueue" || queueSelector == "queue") optional.push_back(queueSelector);
  if (valid && flag(fixture, "newerItemList")) optional.push_back(newerList);
  auto db = FakeOnePasswordObject::make(className, optional);
  const std::string password = valid ? text(fixture, "unlockPassword") : "";

  // The JSON library's value() throws on anything but an object, so the lists are read only from a
  // valid fixture.
  if (valid) {
    for (const auto& profile : fixture.value("profiles", json::array())) {
      auto fake = FakeOnePasswordObject::make("OPProfile");
      fake->answer("uuid", text(profile, "uuid"));
      fake->answer("oid", number(profile, "oid"));
      fake->answer("displayedProfileName", text(profile, "name"));
      content->profiles.push_back(fake);
    }
    for (const auto& account : fixture.value("accounts", json::array()))
      content->accounts.push_back(makeAccount(account, password));
  }
  if (!queueSelector.empty() && queueSelector != "none") {
    auto queue = ns::OperationQueue::make();
    // One operation at a time makes the queue serial, so calls sent through it do not overlap.
    queue->setMaxConcurrentOperationCount(1);
    db->answer(queueSelector, objc::Value(queue));
  }

  // A valid fixture opens unless it says "opens": false, which gives the error "refused". An
  // unusable file gives "no such database".
  db->answer("openDatabaseWithError:", [valid, opens = valid && flag(fixture, "opens", true)](Args, ns::ErrorRef* error) {
    if (opens) return objc::Value(true);
    if (error)
      *error = ns::Error::make(ns::POSIXErrorDomain, 2, {{ns::LocalizedDescriptionKey, std::string(valid ? "refused" : "no such database")}});
    return objc::Value(false);
  });
  db->answer("allProfiles", [content](Args, ns::ErrorRef*) {
    return objc::Value(objc::Array(content->profiles.begin(), content->profiles.end()));
  });
  // Returns the stored object rather than a new one, so that profileFixture recognizes it when it
  // is passed back in.
  db->answer("profileWithUUID:", [content](Args args, ns::ErrorRef*) {
    for (std::size_t i = 0; i < content->profiles.size(); ++i)
      if (args[0].string() && text(content->fixture["profiles"][i], "uuid") == *args[0].string())
        return objc::Value(content->profiles[i]);
    return objc::Value();
  });
  // Profiles without an accountId read as 0, so asking for account 0 returns them.
  db->answer("profilesWithAccountId:", [content](Args args, ns::ErrorRef*) {
    objc::Array found;
    for (std::size_t i = 0; i < content->profiles.size(); ++i)
      if (number(content->fixture["profiles"][i], "accountId") == args[0].uint64Value()) found.emplace_back(content->profiles[i]);
    return objc::Value(std::move(found));
  });
  // The first account marked as master wins; with none marked the answer is nil.
  db->answer("masterUserAccount", [content](Args, ns::ErrorRef*) {
    for (std::size_t i = 0; i < content->accounts.size(); ++i)
      if (flag(content->fixture["accounts"][i], "master")) return objc::Value(content->accounts[i]);
    return objc::Value();
  });
  db->answer("allUserAccounts", [content](Args, ns::ErrorRef*) {
    return objc::Value(objc::Array(content->accounts.begin(), content->accounts.end()));
  });
  // Takes the vault id first and the account id second. With an account {"oid": 7, "vaultIds": [1,
  // 3]}, vault 3 and account 7 give an access record, while vault 2 gives nil. Each hit is a new
  // object, so two answers are not identical.
  db->answer("txSelectVaultAccessForVaultId:accountId:", [content](Args args, ns::ErrorRef*) {
    const Transaction transaction(content->inside);
    for (const auto& account : content->fixture.value("accounts", json::array()))
      if (number(account, "oid") == args[1].uint64Value())
        for (const auto& vaultId : account.value("vaultIds", json::array()))
          if (vaultId.is_number_unsigned() && vaultId.get<std::uint64_t>() == args[0].uint64Value())
            return objc::Value(FakeOnePasswordObject::make("B5VaultAccess"));
    return objc::Value();
  });
  // Serves both list selectors. An unknown profile or a category that is not a text gives an empty
  // array, not nil, and the items found are brief ones without notes.
  const auto list = [content](Args args, bool includeTrashed) {
    const Transaction transaction(content->inside);
    objc::Array items;
    const json* profile = profileFixture(*content, args[0]);
    if (!profile || !args[1].string()) return objc::Value(items);
    for (const auto& item : profile->value("items", json::array()))
      if (text(item, "category") == *args[1].string() && (includeTrashed || !flag(item, "trashed")))
        items.emplace_back(makeItem(item, false));
    return objc::Value(std::move(items));
  };
  // The older selector has no argument for trashed items and leaves them out. Neither selector's
  // includeDetails argument changes the answer.
  db->answer("txProfile:selectItemsInCategoryUUID:includeDetails:",
             [list](Args args, ns::ErrorRef*) { return list(args, false); });
  db->answer(newerList, [list](Args args, ns::ErrorRef*) { return list(args, args[2].boolValue()); });
  // The loadCompletely argument is not read: a found item comes with its details. An item marked
  // "loadable": false still appears in lists but gives nil here, which lets a test meet a load
  // that fails.
  db->answer("txProfile:selectItemWithUUID:loadCompletely:", [content](Args args, ns::ErrorRef*) {
    const Transaction transaction(content->inside);
    const json* profile = profileFixture(*content, args[0]);
    if (!profile || !args[1].string()) return objc::Value();
    for (const auto& item : profile->value("items", json::array()))
      if (text(item, "uuid") == *args[1].string() && flag(item, "loadable", true)) return objc::Value(makeItem(item, true));
    return objc::Value();
  });
  // With three items, one of them trashed, the answer is 2 without trashed items and 3 with them.
  // An unknown profile counts 0.
  db->answer("txProfile:selectTotalItemCountIncludeTrashed:", [content](Args args, ns::ErrorRef*) {
    const Transaction transaction(content->inside);
    const json* profile = profileFixture(*content, args[0]);
    std::uint64_t count = 0;
    if (profile)
      for (const auto& item : profile->value("items", json::array()))
        if (args[1].boolValue() || !flag(item, "trashed")) ++count;
    return objc::Value(count);
  });
  // Compares only the password; the profile argument is not looked at, and no account's lock state
  // changes.
  db->answer("unlockProfile:withPassword:error:", [password](Args args, ns::ErrorRef* error) {
    if (args[1].string() && *args[1].string() == password) return objc::Value(true);
    if (error) *error = ns::Error::make(ns::POSIXErrorDomain, 13, {{ns::LocalizedDescriptionKey, std::string("wrong password")}});
    return objc::Value(false);
  });
  return objc::Value(db);
}

// The selectors that every fake database responds to. "close" has no script, so it is recorded and
// answers nil.
const std::vector<std::string> databaseSelectors = {
    "openDatabaseWithError:", "close", "allProfiles", "profileWithUUID:", "profilesWithAccountId:",
    "masterUserAccount", "allUserAccounts", "txSelectVaultAccessForVaultId:accountId:",
    "txProfile:selectItemsInCategoryUUID:includeDetails:", "txProfile:selectItemWithUUID:loadCompletely:",
    "txProfile:selectTotalItemCountIncludeTrashed:", "unlockProfile:withPassword:error:"};

}  // namespace

// The queue selectors and the newer list are registered as optional, so respondsToSelector differs
// between databases as their fixtures ask. initWithURL: is scripted on the class, and its answer
// is the finished database.
void FakeOnePasswordDatabase::registerClasses() {
  for (const char* name : {"OP4Database", "B5Database"}) {
    registerFakeClass({.name = name,
                       .selectors = databaseSelectors,
                       .optionalSelectors = {"dbOperationQueue", "queue", newerList},
                       .classSelectors = {"initWithURL:", "setActiveDatabase:"}});
    FakeOnePasswordClass::answer(name, "initWithURL:", [className = std::string(name)](Args args, ns::ErrorRef*) {
      return makeDatabase(className, args[0]);
    });
  }
}

std::uint64_t FakeOnePasswordDatabase::overlappingCalls() { return overlaps.load(); }
