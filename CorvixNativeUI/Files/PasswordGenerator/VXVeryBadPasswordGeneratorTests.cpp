/*
 * Tests the built-in generator for its character sets, lengths and even distribution, then the
 * ways it is reached through the runtime. The first tests call the C++ class directly with chosen
 * settings; the statistical one draws enough characters to tell a biased mapping from chance. The
 * last two go through selectors and the protocol, once to the built-in class and once to a foreign
 * object that takes its place.
 */
#include "CorvixNativeUI/Files/PasswordGenerator/VXVeryBadPasswordGenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

objc::Ref<VXPasswordGeneratorSettings> settings(std::int64_t length, bool upper, bool digits, bool symbols,
                                                bool avoidAmbiguous) {
  return VXPasswordGeneratorSettings::make(length, upper, digits, symbols, avoidAmbiguous);
}

TEST(VXVeryBadPasswordGeneratorTests, PasswordsAreDrawnFromTheAllowedCharactersOnly) {
  // Every case uses length 12, the default settings included, so the size check in the loop holds
  // for all of them.
  const struct {
    const char* name;
    objc::Ref<VXPasswordGeneratorSettings> settings;
    std::string allowed;
  } cases[] = {
      {"default", VXPasswordGeneratorSettings::defaultSettings(),
       "abcdefghijkmnpqrstuvwxyzACDEFHJKLMNPQRTUVWXYZ23479"},
      {"lower case only", settings(12, false, false, false, false), "abcdefghijklmnopqrstuvwxyz"},
      {"everything", settings(12, true, true, true, false),
       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?@#$%&*()[]{}<>_-~=+.:;'/\\|"},
      {"unambiguous symbols", settings(12, false, false, true, true), "abcdefghijkmnpqrstuvwxyz?@#%&*()[]{}<>+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto generator = VXVeryBadPasswordGenerator::make(c.settings);
    EXPECT_EQ(generator->allowedCharacters(), c.allowed);
    std::set<char> seen;
    // 200 passwords give 2400 characters, enough to expose a stray one. The check goes one way
    // only: a character that never turns up is not a failure.
    for (int i = 0; i < 200; ++i) {
      const std::string password = generator->generate();
      ASSERT_EQ(password.size(), 12u);
      seen.insert(password.begin(), password.end());
    }
    for (const char character : seen) EXPECT_NE(c.allowed.find(character), std::string::npos) << character;
  }
  // All four full sets together: 26 + 26 + 10 + 28 characters.
  EXPECT_EQ(VXVeryBadPasswordGenerator::make(settings(12, true, true, true, false))->allowedCharacters().size(), 90u);
}

TEST(VXVeryBadPasswordGeneratorTests, ALengthOfZeroOrLessGivesTheEmptyPassword) {
  for (const std::int64_t length : {0, -1, -100}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(VXVeryBadPasswordGenerator::make(settings(length, true, true, true, true))->generate(), "");
  }
  // These settings allow 24 + 21 + 5 + 15 = 65 characters, so the limit is 195 and about a quarter
  // of the bytes are rejected. Reaching exactly 1000 characters therefore also exercises the
  // repeated draws.
  EXPECT_EQ(VXVeryBadPasswordGenerator::make(settings(1000, true, true, true, true))->generate().size(), 1000u);
}

TEST(VXVeryBadPasswordGeneratorTests, TwoGeneratorsGiveIndependentPasswords) {
  auto first = VXVeryBadPasswordGenerator::make(VXPasswordGeneratorSettings::defaultSettings());
  auto second = VXVeryBadPasswordGenerator::make(VXPasswordGeneratorSettings::defaultSettings());
  std::set<std::string> passwords;
  for (int i = 0; i < 100; ++i) {
    passwords.insert(first->generate());
    passwords.insert(second->generate());
  }
  // Twelve characters out of 50 allow about 2.4e20 passwords, so a repeat among 200 points to
  // shared or repeated random bytes, not to chance.
  EXPECT_EQ(passwords.size(), 200u);
}

// With one byte a draw, a plain modulo over 50 characters makes the first six characters come
// up 6/256 of the time instead of 5/256: some 17 % more often, far outside the spread allowed here.
TEST(VXVeryBadPasswordGeneratorTests, EveryAllowedCharacterIsEquallyLikely) {
  auto generator = VXVeryBadPasswordGenerator::make(settings(1000, true, true, false, true));
  // Refers to the string kept inside the generator, which stays in place while passwords are
  // generated.
  const std::string& allowed = generator->allowedCharacters();
  ASSERT_EQ(allowed.size(), 50u);
  std::map<char, int> counts;
  constexpr int passwords = 250;
  for (int i = 0; i < passwords; ++i)
    for (const char character : generator->generate()) ++counts[character];
  const double expected = passwords * 1000.0 / 50;  // 5000, spread about 70
  // 420 is six times the spread, so chance hardly ever fails this. A plain modulo would bring the
  // first six characters to about 250000 * 6 / 256 = 5859, which is 859 too many. A character
  // never drawn counts as 0 and fails too.
  for (const char character : allowed) EXPECT_NEAR(counts[character], expected, 420) << character;
}

TEST(VXVeryBadPasswordGeneratorTests, TheGeneratorIsReachedByItsQualifiedNameAndProtocol) {
  // The class is registered under its module-qualified name, so a lookup by the bare name must
  // find nothing.
  EXPECT_EQ(objc::getClass("VXVeryBadPasswordGenerator"), nullptr);
  const auto* cls = objc::getClass("CorvixNativeUI.VXVeryBadPasswordGenerator");
  ASSERT_NE(cls, nullptr);
  const objc::Value generator =
      objc::send(cls, "initWithSettings:", objc::Value(settings(20, false, true, false, false)));
  EXPECT_TRUE(objc::conformsToProtocol(generator, "VXPasswordGenerator"));
  const auto password = objc::send<std::string>(generator, "generate");
  EXPECT_EQ(password.size(), 20u);
  // Ambiguous characters are not avoided here, so l, o, 0 and 1 are valid in the result.
  EXPECT_EQ(password.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
}

TEST(VXVeryBadPasswordGeneratorTests, AManagedGeneratorStandsInThroughTheProtocol) {
  const auto foreign =
      objc::ForeignObject::make({"VXPasswordGenerator"}, [](objc::Selector selector, std::span<const objc::Value>) {
        return selector == objc::Selector("generate") ? objc::Value("from-managed") : objc::Value();
      });
  // The adapter gives the foreign object the C++ interface: calling generate on it sends the
  // selector to the handler above, whose string comes back as the password.
  const auto generator = foreign->adapter<VXPasswordGenerator>();
  ASSERT_TRUE(generator);
  EXPECT_EQ(generator->generate(), "from-managed");
}

}  // namespace
