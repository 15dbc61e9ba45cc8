// Connection frames as a peer may send them: cutting and decoding never aborts, and a decoded
// message encodes and decodes again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/ForeignObject.h"
#include "fuzz/FuzzCheck.h"

// The input is appended to a frame reader as a single chunk, and each frame cut from it is
// decoded, encoded again and decoded once more. One object coding serves all three steps, so
// references resolve the same way throughout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const objc::Id known =
      objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  // Every object is written as identifier 1, which is below the limit of 4 and so resolves to the
  // known object when read back.
  const ns::ipc::ObjectCoding coding{
      .reference = [](const objc::Id&) { return ns::ipc::ObjectReference{.heldByReceiver = false, .identifier = 1, .protocols = {"NSObject"}}; },
      .object = [](const ns::ipc::ObjectReference& reference) -> objc::Id {
        return reference.identifier < 4 ? known : nullptr;
      }};
  ns::ipc::FrameReader reader;
  reader.append({data, size});
  std::vector<std::uint8_t> payload;
  while (reader.next(payload) == ns::ipc::FrameReader::Next::frame) {
    const auto message = ns::ipc::decodeMessage(payload, coding);
    // A payload that does not decode is skipped, and the frames after it are still tried.
    if (!message) continue;
    const std::string again = ns::ipc::encodeMessage(*message, coding);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(again.data());
    FUZZ_CHECK(ns::ipc::decodeMessage({bytes, again.size()}, coding).has_value());
  }
  return 0;
}
