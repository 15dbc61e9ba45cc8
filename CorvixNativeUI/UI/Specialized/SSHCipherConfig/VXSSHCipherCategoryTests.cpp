/*
 * Checks the algorithm and category classes both directly and through Objective-C messages. The
 * direct tests edit a category and then reset it, comparing entries by reference to show that the
 * defaults keep the same objects. The bridge test sends bad strings, entries and indexes, and
 * after each one confirms that the category is as it was. A compact text form of a list, one name
 * with a plus or minus sign per entry, makes order and enabled state comparable in one step.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategory.h"

#include <gtest/gtest.h>

#include <functional>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using Cipher = objc::Ref<VXSSHCipher>;
using Category = objc::Ref<VXSSHCipherCategory>;

// Does alloc followed by the given initializer, as an Objective-C caller would, so that the
// registered method table is exercised and not just the C++ factory.
objc::Value sendToClass(const char* name, const char* selector, auto... args) {
  return objc::send(objc::send(objc::Value(objc::getClass(name)), "alloc"), selector, args...);
}

// An enabled entry A becomes "A+", a disabled one "A-", so a mismatch in order or in state shows
// up in the same comparison.
std::vector<std::string> names(const VXSSHCipherCategory::Ciphers& ciphers) {
  std::vector<std::string> list;
  for (const auto& cipher : ciphers) list.push_back(cipher->name() + (cipher->enabled() ? "+" : "-"));
  return list;
}

TEST(VXSSHCipherTests, StartsEnabledExactlyWhenSecure) {
  // Goes through plain init, which sets nothing, so the values seen are the member initializers.
  const auto plain = objc::from<Cipher>(objc::send(objc::Value(objc::getClass("VXSSHCipher")), "new"));
  EXPECT_EQ(plain->identifier(), "");
  EXPECT_EQ(plain->name(), "");
  EXPECT_FALSE(plain->secure() || plain->enabled() || plain->supportedByCorvaneServer());
  for (const bool secure : {false, true}) {
    // Server support stays true in both rounds, which shows that only the secure argument decides
    // the enabled flag.
    const auto cipher = objc::from<Cipher>(sendToClass("VXSSHCipher", "initWithIdentifier:name:secure:supportedByCorvaneServer:",
                                                       "aes-1", "AES", secure, true));
    EXPECT_EQ(cipher->enabled(), secure);
    EXPECT_TRUE(cipher->supportedByCorvaneServer());
    EXPECT_EQ(cipher->identifier(), "aes-1");
  }
}

// Each case edits a fresh category holding A (secure) and B (insecure), while C stands outside the
// defaults. Whatever the edit did, the same reset result is expected afterwards.
TEST(VXSSHCipherCategoryTests, EditsAndResetsKeepTheDefaultsByIdentity) {
  struct Case {
    const char* name;
    std::function<void(VXSSHCipherCategory&, const Cipher& a, const Cipher& b, const Cipher& c)> edit;
    // The state expected after the edit but before the reset.
    std::vector<std::string> before;
  };
  const std::vector<Case> cases = {
      {"B enabled and moved to the front, C inserted at 0, A removed",
       [](auto& category, const auto&, const auto& b, const auto& c) {
         // From A+ B-, enabling B and moving it to the front gives B+ A+, inserting C gives C- B+
         // A+, and removing index 2 drops A, leaving C- B+.
         b->setEnabled(true);
         category.removeCipherAt(1);
         category.insertCipher(b, 0);
         category.insertCipher(c, 0);
         category.removeCipherAt(2);
       },
       {"C-", "B+"}},
      {"ciphers set to another array",
       [](auto& category, const auto&, const auto&, const auto& c) { category.setCiphers({c}); },
       {"C-"}},
      {"A removed", [](auto& category, const auto&, const auto&, const auto&) { category.removeCipherAt(0); }, {"B-"}},
      {"A disabled, C appended",
       [](auto& category, const auto& a, const auto&, const auto& c) {
         a->setEnabled(false);
         // Index 2 equals the size of the two-entry list, so this also covers insertion at the
         // very end.
         category.insertCipher(c, 2);
       },
       {"A-", "B-", "C-"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto a = VXSSHCipher::make("a", "A", true, true);
    const auto b = VXSSHCipher::make("b", "B", false, true);
    const auto c = VXSSHCipher::make("c", "C", false, false);
    const auto category = VXSSHCipherCategory::make("kex", "Key exchange", {a, b});
    test.edit(*category, a, b, c);
    EXPECT_EQ(names(category->ciphers()), test.before);
    ASSERT_EQ(category->cipherDefaults().size(), 2u);
    // Compares references, not names, so an equal copy of A in the defaults would fail.
    EXPECT_EQ(category->cipherDefaults()[0], a);
    EXPECT_EQ(category->cipherDefaults()[1], b);
    category->resetToDefaults();
    ASSERT_EQ(category->ciphers().size(), 2u);
    EXPECT_EQ(category->ciphers()[0], a);
    EXPECT_EQ(category->ciphers()[1], b);
    // A is back on and B back off although some cases switched them by hand, and C is gone from
    // the list.
    EXPECT_EQ(names(category->ciphers()), (std::vector<std::string>{"A+", "B-"}));
    EXPECT_EQ(category->numberOfEnabledCiphers(), 1u);
  }
}

// With no secure entry a reset switches everything off, so the count may go from 2 to 0; the
// category itself enforces no minimum.
TEST(VXSSHCipherCategoryTests, CountsAndResetsWithoutSecureEntries) {
  EXPECT_EQ(VXSSHCipherCategory::make("", "", {})->numberOfEnabledCiphers(), 0u);
  const auto x = VXSSHCipher::make("x", "X", false, true);
  const auto y = VXSSHCipher::make("y", "Y", false, true);
  const auto insecure = VXSSHCipherCategory::make("mac", "MAC", {x, y});
  EXPECT_EQ(insecure->numberOfEnabledCiphers(), 0u);
  x->setEnabled(true);
  y->setEnabled(true);
  EXPECT_EQ(insecure->numberOfEnabledCiphers(), 2u);
  insecure->resetToDefaults();
  EXPECT_EQ(insecure->numberOfEnabledCiphers(), 0u);
}

TEST(VXSSHCipherCategoryTests, TheBridgeReadsTheSameObjectsAndBadInputChangesNothing) {
  const auto a = VXSSHCipher::make("a", "A", true, true);
  const auto b = VXSSHCipher::make("b", "B", true, true);
  const objc::Value made = sendToClass("VXSSHCipherCategory", "initWithIdentifier:name:ciphers:", "enc", "Encryption",
                                       objc::Array{objc::Value(a), objc::Value(b)});
  const auto category = objc::from<Category>(made);
  EXPECT_EQ(category->name(), "Encryption");
  const objc::Value list = objc::send(made, "ciphers");
  ASSERT_EQ(list.array()->size(), 2u);
  // The array read back must hold the very objects passed in, since callers on the other side keep
  // their references and expect to see edits through them.
  EXPECT_TRUE(identical(list.array()->at(0), objc::Value(a)));
  EXPECT_TRUE(identical(objc::send(made, "cipherAt:", std::int64_t{1}), objc::Value(b)));
  EXPECT_EQ(objc::send<std::uint64_t>(made, "numberOfEnabledCiphers"), 2u);

  // Runs a call that must raise the named exception, then checks that the shared category still
  // has its entries and name. A call that returns normally is recorded as a failure.
  const auto expectRaise = [&](const char* exception, auto call) {
    try {
      call();
      ADD_FAILURE() << "nothing raised";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), exception) << e.reason();
    }
    EXPECT_EQ(category->ciphers(), (VXSSHCipherCategory::Ciphers{a, b}));
    EXPECT_EQ(category->name(), "Encryption");
  };
  // For two entries 3 is the first index beyond insertion, as 2 would append. The extreme value
  // shows that the bounds check survives very large indexes.
  for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, INT64_MAX})
    expectRaise("NSRangeException", [&] { objc::send(made, "insertCipher:at:", a, index); });
  // Reading and removing already fail at 2, one earlier than insertion.
  for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{2}, INT64_MIN}) {
    expectRaise("NSRangeException", [&] { objc::send(made, "removeCipherAt:", index); });
    expectRaise("NSRangeException", [&] { objc::send(made, "cipherAt:", index); });
  }
  expectRaise("NSInvalidArgumentException", [&] { objc::send(made, "setName:", objc::Value()); });
  expectRaise("NSInvalidArgumentException", [&] { objc::send(made, "setIdentifier:", objc::Value()); });
  expectRaise("NSInvalidArgumentException", [&] { objc::send(made, "setCiphers:", objc::Value()); });
  // The first entry is valid and the second is a string, so this shows that a partly converted
  // list is never stored.
  expectRaise("NSInvalidArgumentException", [&] { objc::send(made, "setCiphers:", objc::Array{objc::Value(a), "B"}); });
  expectRaise("NSInvalidArgumentException", [&] { objc::send(made, "insertCipher:at:", objc::Value(), std::int64_t{0}); });
  // The object being initialized here is a new one; the point is that a nil name raises even when
  // the identifier and the list are acceptable.
  expectRaise("NSInvalidArgumentException", [&] {
    sendToClass("VXSSHCipherCategory", "initWithIdentifier:name:ciphers:", "x", objc::Value(), objc::Array{});
  });
  expectRaise("NSInvalidArgumentException", [&] {
    sendToClass("VXSSHCipher", "initWithIdentifier:name:secure:supportedByCorvaneServer:", objc::Value(), "X", true, true);
  });
}

}  // namespace
