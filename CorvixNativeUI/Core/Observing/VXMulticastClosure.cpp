/*
 * Supplies the parts of the multicast closure that do not depend on its argument type: error
 * texts, default identifiers, and the making and parsing of tokens. A token is the identifier, the
 * separator and a decimal index, and removeHandler parses it to tell malformed tokens from foreign
 * and unregistered ones.
 */
#include "CorvixNativeUI/Core/Observing/VXMulticastClosure.h"

#include <charconv>

#include "Platform/Base/UUID.h"

std::string_view stringValue(VXMulticastClosureRemoveHandlerError error) {
  switch (error) {
    case VXMulticastClosureRemoveHandlerError::invalidToken:
      return "Invalid Token";
    case VXMulticastClosureRemoveHandlerError::tokenDoesNotBelongToClosure:
      return "Token does not belong to closure";
    case VXMulticastClosureRemoveHandlerError::tokenNotRegistered:
      return "Token is not registered";
  }
  // Reached only by a value outside the enumerators, which the switch lets through.
  return "Invalid Token";
}

namespace vx::multicast {

std::string identifierOrRandom(std::optional<std::string> identifier) {
  if (identifier && !identifier->empty()) return std::move(*identifier);
  return ns::UUID::random().uuidString();
}

std::string makeToken(std::string_view identifier, std::uint64_t index) {
  std::string token(identifier);
  token += tokenSeparator;
  token += std::to_string(index);
  return token;
}

std::optional<std::pair<std::string, std::uint64_t>> tokenComponents(std::string_view token) {
  const std::size_t separator = token.find(tokenSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view identifier = token.substr(0, separator);
  std::string_view index = token.substr(separator + tokenSeparator.size());
  // A second separator makes the split ambiguous, so the token is refused, even if the identifier
  // itself contains it.
  if (index.find(tokenSeparator) != std::string_view::npos) return std::nullopt;
  if (identifier.empty() || index.empty()) return std::nullopt;
  // std::from_chars accepts no plus sign, so one is skipped: "+1" gives 1, while "++1" still
  // fails.
  if (index.front() == '+') index.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
  // Refuses overflow as well as leftover characters, as in "1x".
  if (error != std::errc() || end != index.data() + index.size()) return std::nullopt;
  // addHandler increments before it makes a token, so indexes start at 1.
  if (value == 0) return std::nullopt;
  return std::pair{std::string(identifier), value};
}

}  // namespace vx::multicast
