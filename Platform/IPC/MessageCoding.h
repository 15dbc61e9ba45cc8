#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/ObjC/Value.h"

// The messages a connection exchanges, and the tagged encoding of runtime values inside them.
// Values of every kind travel by copy except objects, which travel by reference and arrive as
// proxies; errors travel by copy; blocks and classes cannot be sent. Decoding never trusts its
// input: any frame that is not exactly one well-formed message gives nothing.
namespace ns::ipc {

// The largest payload of one frame; a longer frame is refused.
inline constexpr std::size_t maximumFrameLength = 16u << 20;
// How deep arrays and dictionaries may nest inside one message.
inline constexpr int maximumNesting = 64;

// An object as it crosses: held by the sender (and offered as a proxy of its protocols), or held
// by the receiver (a proxy going back home).
struct ObjectReference {
  bool heldByReceiver = false;
  std::uint64_t identifier = 0;
  std::vector<std::string> protocols;
};

// How one side of a connection turns objects into references and back.
struct ObjectCoding {
  std::function<ObjectReference(const objc::Id& object)> reference;
  // Nullptr when the reference names nothing this side knows: the message is then malformed.
  std::function<objc::Id(const ObjectReference& reference)> object;
};

enum class MessageType : std::uint8_t { request = 1, reply = 2, exception = 3, release = 4 };

struct Message {
  MessageType type = MessageType::request;
  // Pairs a reply or an exception with its request; for a release, the object's identifier.
  std::uint64_t sequence = 0;
  // A request's receiver (0 is the connection itself); for a release, how many times it was received.
  std::uint64_t target = 0;
  // A request's selector; an exception's name.
  std::string selector;
  // An exception's reason.
  std::string reason;
  objc::Array arguments;
  objc::Value result;
};

// The payload of one frame. Raises NSInvalidArgumentException for a block or a class.
std::string encodeMessage(const Message& message, const ObjectCoding& coding);
std::optional<Message> decodeMessage(std::span<const std::uint8_t> payload, const ObjectCoding& coding);

}  // namespace ns::ipc
