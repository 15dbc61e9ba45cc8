// A script service that misbehaves as CORVIX_FAKE_SERVICE_MODE says, for the client's failure paths:
// exit (before reading), crash (after the request), silent (never replies), twice (replies twice),
// oversized (announces a frame over the limit), garbled (a frame that is no message).
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/UnixSocket.h"

namespace {

// Coding for messages that carry no objects: any object is written as an empty reference, and any
// reference is read back as null.
const ns::ipc::ObjectCoding noObjects{
    .reference = [](const objc::Id&) { return ns::ipc::ObjectReference{}; },
    .object = [](const ns::ipc::ObjectReference&) -> objc::Id { return nullptr; },
};

// Gathers input until the reader holds a whole frame, then decodes it. A timeout, a failed fill or
// a malformed frame gives no request, which main turns into exit status 4.
std::optional<ns::ipc::Message> readRequest(int fd) {
  ns::ipc::FrameReader reader;
  std::vector<std::uint8_t> payload;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    // The 30 seconds apply to each wait, not to the whole request, and start anew after every
    // fill.
    if (::poll(&p, 1, 30'000) <= 0) return std::nullopt;
    if (!reader.fill(fd)) return std::nullopt;
    if (const auto next = reader.next(payload); next == ns::ipc::FrameReader::Next::frame)
      return ns::ipc::decodeMessage(payload, noObjects);
    else if (next == ns::ipc::FrameReader::Next::malformed)
      return std::nullopt;
  }
}

// Discards input, with no time limit, until the client closes its end or a call fails.
void waitForEnd(int fd) {
  char byte;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, -1) > 0 && ::read(fd, &byte, 1) > 0) {
  }
}

}  // namespace

int main() {
  const char* chosen = std::getenv("CORVIX_FAKE_SERVICE_MODE");
  const std::string mode = chosen ? chosen : "";
  // The connected socket is expected under this number; nothing here opens it.
  constexpr int fd = 3;
  if (mode == "exit") return 3;
  const auto request = readRequest(fd);
  if (!request) return 4;
  const auto deadline = ns::ipc::Clock::now() + std::chrono::seconds(10);
  if (mode == "crash") std::abort();
  if (mode == "silent") {
    waitForEnd(fd);
    return 0;
  }
  if (mode == "oversized") {
    // Read as a big-endian length these bytes announce 2,147,483,647 bytes, and no body follows.
    const unsigned char header[4] = {0x7f, 0xff, 0xff, 0xff};
    [[maybe_unused]] const auto written = ::write(fd, header, sizeof header);
  } else if (mode == "garbled") {
    ns::ipc::writeFrame(fd, "not a message at all", deadline);
  } else {
    ns::ipc::Message reply;
    reply.type = ns::ipc::MessageType::reply;
    // In "twice" mode both replies carry this same sequence number, so the second answers a
    // request already answered.
    reply.sequence = request->sequence;
    reply.result = objc::Array{objc::Value("first"), objc::Value()};
    ns::ipc::writeFrame(fd, ns::ipc::encodeMessage(reply, noObjects), deadline);
    reply.result = objc::Array{objc::Value("second"), objc::Value()};
    if (mode == "twice") ns::ipc::writeFrame(fd, ns::ipc::encodeMessage(reply, noObjects), deadline);
  }
  waitForEnd(fd);
  return 0;
}
