#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

enum class VXMulticastClosureAddHandlerWarning { handlerThresholdExceeded };

enum class VXMulticastClosureRemoveHandlerError { invalidToken, tokenDoesNotBelongToClosure, tokenNotRegistered };

// "Invalid Token", "Token does not belong to closure" or "Token is not registered".
std::string_view stringValue(VXMulticastClosureRemoveHandlerError error);

struct VXMulticastClosureAddHandlerResult {
  std::string closureIdentifier;
  std::string token;
  std::optional<std::uint64_t> handlerThreshold;
  std::optional<VXMulticastClosureAddHandlerWarning> warning;
  friend bool operator==(const VXMulticastClosureAddHandlerResult&, const VXMulticastClosureAddHandlerResult&) = default;
};

struct VXMulticastClosureRemoveHandlerResult {
  std::string closureIdentifier;
  std::string token;
  std::optional<VXMulticastClosureRemoveHandlerError> error;
  friend bool operator==(const VXMulticastClosureRemoveHandlerResult&,
                         const VXMulticastClosureRemoveHandlerResult&) = default;
};

namespace vx::multicast {

inline constexpr std::string_view tokenSeparator = "_VXMulticastClosureToken_";

// The identifier as given, or a new random UUID's text when it is absent or empty.
std::string identifierOrRandom(std::optional<std::string> identifier);
std::string makeToken(std::string_view identifier, std::uint64_t index);
// The identifier and index of a token, or nothing when the text does not have a token's form.
std::optional<std::pair<std::string, std::uint64_t>> tokenComponents(std::string_view token);

}  // namespace vx::multicast

// The handlers of one event, each registered under a token that the subscriber keeps to remove it.
// Any thread may add, remove and call; handlers run unlocked on the calling thread.
template <class Arg>
class VXMulticastClosure {
 public:
  using Handler = std::function<void(const Arg&)>;

  explicit VXMulticastClosure(std::optional<std::string> identifier = std::nullopt,
                              std::optional<std::uint64_t> handlerThreshold = std::nullopt)
      : identifier_(vx::multicast::identifierOrRandom(std::move(identifier))), handlerThreshold_(handlerThreshold) {}

  const std::string& identifier() const { return identifier_; }
  std::optional<std::uint64_t> handlerThreshold() const { return handlerThreshold_; }

  VXMulticastClosureAddHandlerResult addHandler(Handler handler) {
    std::lock_guard lock(lock_);
    ++currentTokenIndex_;
    std::string token = vx::multicast::makeToken(identifier_, currentTokenIndex_);
    handlers_.insert_or_assign(token, std::move(handler));
    std::optional<VXMulticastClosureAddHandlerWarning> warning;
    if (handlerThreshold_ && handlers_.size() > *handlerThreshold_)
      warning = VXMulticastClosureAddHandlerWarning::handlerThresholdExceeded;
    return {identifier_, std::move(token), handlerThreshold_, warning};
  }

  VXMulticastClosureRemoveHandlerResult removeHandler(const std::string& token) {
    std::lock_guard lock(lock_);
    std::optional<VXMulticastClosureRemoveHandlerError> error;
    const auto components = vx::multicast::tokenComponents(token);
    if (!components)
      error = VXMulticastClosureRemoveHandlerError::invalidToken;
    else if (components->first != identifier_)
      error = VXMulticastClosureRemoveHandlerError::tokenDoesNotBelongToClosure;
    else if (handlers_.erase(token) == 0)
      error = VXMulticastClosureRemoveHandlerError::tokenNotRegistered;
    return {identifier_, token, error};
  }

  // Calls every handler registered when the call starts, whatever they add or remove meanwhile.
  void call(const Arg& arg) const {
    const auto handlers = [&] {
      std::lock_guard lock(lock_);
      return handlers_;
    }();
    for (const auto& [token, handler] : handlers) handler(arg);
  }

 private:
  const std::string identifier_;
  const std::optional<std::uint64_t> handlerThreshold_;
  mutable std::mutex lock_;
  std::uint64_t currentTokenIndex_ = 0;
  std::unordered_map<std::string, Handler> handlers_;
};
