/*
 * Builds passwords from the kernel's random bytes and registers the generator with the runtime.
 * The settings decide which character sets are joined into one string, which is built on first use
 * and kept. Each password then maps random bytes onto positions in that string, rejecting those
 * that would favour some characters and drawing replacements until the length is reached.
 */
#include "CorvixNativeUI/Files/PasswordGenerator/VXVeryBadPasswordGenerator.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

std::vector<objc::MethodDef> generatorMethods() {
  // The shared protocol list holds only generate, so the initializer has to be added here.
  auto methods = OBJC_PROTOCOL_METHODS(VXPasswordGenerator, VX_PASSWORD_GENERATOR_PROTOCOL);
  methods.push_back({"initWithSettings:", &VXVeryBadPasswordGenerator::initWithSettings});
  return methods;
}

}  // namespace

OBJC_CLASS(VXVeryBadPasswordGenerator, "CorvixNativeUI.VXVeryBadPasswordGenerator",
           .alloc = objc::allocatorOf<VXVeryBadPasswordGenerator>(), .protocols = {"VXPasswordGenerator"},
           .instanceMethods = generatorMethods());

namespace {

struct CharacterSet {
  const char* normal;
  const char* unambiguous;
  const char* in(bool avoidAmbiguous) const { return avoidAmbiguous ? unambiguous : normal; }
};

// Avoiding ambiguous characters shrinks the lower-case set from 26 to 24, upper case from 26 to
// 21, digits from 10 to 5 and symbols from 28 to 15.
constexpr CharacterSet lowerCase{"abcdefghijklmnopqrstuvwxyz", "abcdefghijkmnpqrstuvwxyz"};
constexpr CharacterSet upperCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ACDEFHJKLMNPQRTUVWXYZ"};
constexpr CharacterSet digits{"0123456789", "23479"};
constexpr CharacterSet symbols{"!?@#$%&*()[]{}<>_-~=+.:;'/\\|", "?@#%&*()[]{}<>+"};

// Fills the buffer from the kernel's secure generator; a failure other than an interrupted call
// leaves no safe source, so it stops the program.
void fillRandom(std::vector<std::uint8_t>& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may return fewer bytes than asked for, so each call continues after those already
    // filled. An interrupted call is simply repeated from the same place.
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      ns::fatal("VXVeryBadPasswordGenerator: the system's random bytes are not available");
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace

const std::string& VXVeryBadPasswordGenerator::allowedCharacters() {
  if (!allowedCharacters_) {
    const auto& settings = settings_ ? settings_ : VXPasswordGeneratorSettings::defaultSettings();
    const bool avoid = settings->avoidAmbiguousCharacters();
    // Lower-case letters are included whatever the settings say, so the set has at least 24
    // characters and the modulo in generate never divides by zero.
    std::string allowed = lowerCase.in(avoid);
    if (settings->includeUpperCaseLetters()) allowed += upperCase.in(avoid);
    if (settings->includeDigits()) allowed += digits.in(avoid);
    if (settings->includeSymbols()) allowed += symbols.in(avoid);
    allowedCharacters_ = std::move(allowed);
  }
  return *allowedCharacters_;
}

std::string VXVeryBadPasswordGenerator::generate() {
  const std::int64_t length = settings_ ? settings_->length() : VXPasswordGeneratorSettings::defaultSettings()->length();
  // Must come before the casts to size_t below, which would turn a negative length into a huge
  // one.
  if (length <= 0) return {};
  const std::string& allowed = allowedCharacters();
  // One byte a draw; bytes at or above the largest multiple of the set's size are drawn again, so
  // every character is equally likely.
  const unsigned count = static_cast<unsigned>(allowed.size());
  // With the default 50 characters, 256 % 50 is 6 and the limit is 250: bytes 0 to 249 hit each
  // character five times, and 250 to 255 are rejected. The largest set has 90 characters, which
  // gives a limit of 180.
  const unsigned limit = 256 - 256 % count;
  std::string password;
  password.reserve(static_cast<std::size_t>(length));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  while (password.size() < static_cast<std::size_t>(length)) {
    // Only the missing characters are drawn, so the password cannot grow past its length: if 2 of
    // 12 bytes are rejected, the next round asks for 2.
    bytes.resize(static_cast<std::size_t>(length) - password.size());
    fillRandom(bytes);
    for (const std::uint8_t byte : bytes)
      if (byte < limit) password += allowed[byte % count];
  }
  return password;
}
