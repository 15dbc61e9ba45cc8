/*
 * Checks the keychain wrapper against a real Secret Service, and against none at all. The first
 * group shares a fixture that gives each test its own service name and clears the items under it
 * afterwards; where the wrapper itself would refuse the data, the test writes through libsecret
 * directly. The error tests go through the runtime's selectors, which also covers the
 * registration. The unreachable tests run their operations in a child process, whose exit code
 * carries the result back.
 */
#include "CorvixNativeUI/Files/Security/VXKeychain.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "Platform/ObjC/Send.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/ServicesRequired.h"

namespace {

// Serves as both the schema name and the expected error domain, which the wrapper takes from the
// same string.
constexpr const char* domain = "com.corvaneapps.corvixnativeui.vxkeychain";

// The schema the keychain stores under, for writing and clearing items behind its back.
const SecretSchema* schema() {
  // Built once by the lambda and kept for the whole process, so the returned pointer stays valid;
  // the attributes left zeroed end the list.
  static const SecretSchema instance = [] {
    SecretSchema made{};
    made.name = domain;
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &instance;
}

// Against the session's real Secret Service, under a service name of this run's own, removed
// afterwards, so a developer's own keyring keeps what it had.
class VXKeychainTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listing a new service name normally fails with item-not-found, which is good enough here:
    // only the not-available status means that there is no usable service.
    const auto probe = ns::copyGenericPasswords(service);
    CORVIX_REQUIRE_SERVICE(probe || probe.error() != ns::errSecNotAvailable, "unlocked Secret Service");
  }
  void TearDown() override {
    // Matches on the service attribute alone, so it removes items with an account as well as those
    // without one.
    secret_password_clear_sync(schema(), nullptr, nullptr, "service", service.c_str(), nullptr);
  }

  static std::string uniqueService() {
    // The process id separates test processes running at the same time, the random number
    // separates tests within one: process 4242 drawing 17 gives "corvix-test-4242-17".
    return "corvix-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
  }

  VXKeychain keychain;
  const std::string service = uniqueService();
};

// A null error ends only this helper, before it is dereferenced; the calling test records the
// failure and goes on.
void expectKeychainError(const ns::ErrorRef& error, std::int64_t code, const std::string& description) {
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), domain);
  EXPECT_EQ(error->code(), code);
  EXPECT_EQ(error->localizedDescription(), description);
}

const std::string notFound = "The specified item could not be found in the keychain.";

TEST_F(VXKeychainTests, StoringTwiceLeavesOneItemHoldingTheSecondPassword) {
  ASSERT_TRUE(keychain.setPassword("first", service, "alice"));
  // The accented letter takes two bytes in UTF-8, so the round trip covers more than plain ASCII.
  ASSERT_TRUE(keychain.setPassword("s\u00e9cond", service, "alice"));
  EXPECT_EQ(keychain.passwordForServiceName(service, "alice").value_or("?"), "s\u00e9cond");
  const auto items = keychain.accountsForServiceName(service);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  const auto& attributes = *(*items)[0].dictionary();
  EXPECT_EQ(*attributes.at("svce").string(), service);
  EXPECT_EQ(*attributes.at("acct").string(), "alice");
}

TEST_F(VXKeychainTests, MissingItemsAreTheItemNotFoundError) {
  const auto listed = keychain.accountsForServiceName(service);
  ASSERT_FALSE(listed);
  // Compares with the predefined object itself; the next line then checks its contents.
  EXPECT_TRUE(listed.error() == VXKeychain::keychainErrorItemNotFound());
  expectKeychainError(listed.error(), -25300, notFound);
  expectKeychainError(keychain.passwordForServiceName(service, "bob").error(), -25300, notFound);
  expectKeychainError(keychain.deletePasswordWithServiceName(service, "bob").error(), -25300, notFound);

  // Stores and deletes first, so the last lookup shows that a removed item looks the same as one
  // that never existed.
  ASSERT_TRUE(keychain.setPassword("pw", service, "bob"));
  ASSERT_TRUE(keychain.deletePasswordWithServiceName(service, "bob"));
  expectKeychainError(keychain.passwordForServiceName(service, "bob").error(), -25300, notFound);
}

TEST_F(VXKeychainTests, ItemsWithAndWithoutAnAccountStayApart) {
  ASSERT_TRUE(keychain.setPassword("alice's", service, "alice"));
  // Without an account only an item without one matches: alice's item is not read, replaced or deleted.
  EXPECT_FALSE(keychain.passwordForServiceName(service, std::nullopt));
  // Must fail while only alice's item exists; the later read of her password would show if this
  // had deleted it.
  EXPECT_FALSE(keychain.deletePasswordWithServiceName(service, std::nullopt));
  ASSERT_TRUE(keychain.setPassword("nobody's", service, std::nullopt));
  EXPECT_EQ(keychain.passwordForServiceName(service, std::nullopt).value_or("?"), "nobody's");
  EXPECT_EQ(keychain.passwordForServiceName(service, "alice").value_or("?"), "alice's");
  // A failed listing becomes an empty array, which the size check below reports as 0 instead of 2.
  const auto both = keychain.accountsForServiceName(service).value_or(objc::Array{});
  ASSERT_EQ(both.size(), 2u);
  // The item stored without an account has no account attribute.
  EXPECT_EQ(std::ranges::count_if(both, [](const objc::Value& item) { return !item.dictionary()->contains("acct"); }), 1);

  ASSERT_TRUE(keychain.deletePasswordWithServiceName(service, std::nullopt));
  EXPECT_EQ(keychain.passwordForServiceName(service, "alice").value_or("?"), "alice's");
  const auto items = keychain.accountsForServiceName(service);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  const auto& attributes = *(*items)[0].dictionary();
  EXPECT_EQ(*attributes.at("acct").string(), "alice");
}

TEST_F(VXKeychainTests, StoredBytesThatAreNotUTF8CannotBeRead) {
  // The bytes 0xff and 0xfe never occur in UTF-8, so the text is invalid from its first byte.
  const guint8 bytes[] = {0xff, 0xfe, 'x'};
  GError* error = nullptr;
  SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(bytes), sizeof bytes, "text/plain");
  // Goes past the wrapper, because setPassword would turn these bytes away before storing them.
  ASSERT_TRUE(secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, "corvix test", value, nullptr,
                                                &error, "service", service.c_str(), "account", "carol", nullptr))
      << (error ? error->message : "");
  // The reference from secret_value_new still belongs to the test after the store and is released
  // here.
  secret_value_unref(value);
  const auto read = keychain.passwordForServiceName(service, "carol");
  ASSERT_FALSE(read);
  EXPECT_TRUE(read.error() == VXKeychain::keychainErrorDataDecoding());
  expectKeychainError(read.error(), 0, "Error while decoding data");
}

TEST_F(VXKeychainTests, APasswordThatIsNotUTF8IsNotStored) {
  // 0xc3 opens a two-byte sequence and needs a byte from 0x80 to 0xbf next; 0x28 is outside that
  // range.
  const auto stored = keychain.setPassword(std::string("\xc3\x28", 2), service, "dave");
  ASSERT_FALSE(stored);
  EXPECT_TRUE(stored.error() == VXKeychain::keychainErrorDataEncoding());
  // With a service name of its own, the failed listing shows that the refused password left no
  // item behind.
  EXPECT_FALSE(keychain.accountsForServiceName(service));
}

TEST(VXKeychainErrorTests, PredefinedErrorsAreOneObjectEachAndStatusErrorsNameTheirStatus) {
  const auto* cls = objc::getClass("VXKeychain");
  const struct {
    const char* selector;
    std::int64_t code;
    const char* description;
  } cases[] = {
      {"keychainErrorNoData", 0, "No data was returned"},
      {"keychainErrorDataEncoding", 0, "Error while encoding data"},
      {"keychainErrorDataDecoding", 0, "Error while decoding data"},
      {"keychainErrorItemNotFound", -25300, "The specified item could not be found in the keychain."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    const objc::Value first = objc::send(cls, c.selector);
    // Sends the selector a second time and expects the very same object, not merely an equal one.
    EXPECT_TRUE(objc::identical(first, objc::send(cls, c.selector)));
    EXPECT_EQ(objc::send<std::string>(first, "domain"), domain);
    EXPECT_EQ(objc::send<std::int64_t>(first, "code"), c.code);
    EXPECT_EQ(objc::send<std::string>(first, "localizedDescription"), c.description);
  }
  EXPECT_EQ(objc::send<std::string>(cls, "keychainErrorDomain"), domain);
  EXPECT_EQ(objc::send<std::string>(cls, "keychainItemKeyService"), "svce");
  EXPECT_EQ(objc::send<std::string>(cls, "keychainItemKeyAccount"), "acct");
  EXPECT_TRUE(objc::identical(objc::send(cls, "shared"), objc::send(cls, "shared")));

  // The first two statuses have messages of their own; the third has none and falls back, yet
  // keeps its code.
  expectKeychainError(VXKeychain::statusError(-25299), -25299, "The specified item already exists in the keychain.");
  expectKeychainError(VXKeychain::statusError(-128), -128, "The user cancelled the operation.");
  expectKeychainError(VXKeychain::statusError(-50), -50, "Unknown Error");
}

// Every operation, with no Secret Service to answer, ends in the not-available status; 0 when all did.
int everyOperationIsUnavailable() {
  VXKeychain keychain;
  // A null error counts as a mismatch, so an operation that reports nothing cannot pass.
  const auto unavailable = [](const ns::ErrorRef& error) {
    return error && error->domain() == domain && error->code() == -25291;
  };
  // The password is valid UTF-8, so setPassword gets past its encoding check and fails at the
  // store; the chain stops at the first operation that ends differently.
  const bool all = unavailable(keychain.accountsForServiceName("corvix-unreachable").error()) &&
                   unavailable(keychain.passwordForServiceName("corvix-unreachable", "a").error()) &&
                   unavailable(keychain.setPassword("pw", "corvix-unreachable", "a").error()) &&
                   unavailable(keychain.deletePasswordWithServiceName("corvix-unreachable", std::nullopt).error());
  return all ? 0 : 1;
}

class VXKeychainUnreachableTests : public ::testing::Test {
 protected:
  // A fresh process, since the library keeps its bus connection for the process's lifetime.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VXKeychainUnreachableTests, WithoutABusEveryOperationFails) {
  // The statement runs in the child process, so the changed bus address does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvix-no-bus", 1);
        std::exit(everyOperationIsUnavailable());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(VXKeychainUnreachableTests, OnABusWithoutASecretServiceEveryOperationFails) {
  EXPECT_EXIT(
      {
        PrivateBus bus;  // becomes the session bus; it knows no services to start
        std::exit(bus.address().empty() ? 2 : everyOperationIsUnavailable());
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
