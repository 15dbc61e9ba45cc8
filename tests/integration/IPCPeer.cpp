// The helper side of a distributed-objects connection, as a separate process: looks up the name it
// is given, hands the root object an object of its own, then serves until the connection dies.
#include <unistd.h>

#include <chrono>
#include <string>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/IPC/Connection.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const auto connection = ns::Connection::connectionWithRegisteredName(argv[1]);
  if (!connection) return 2;
  connection->setRequestTimeout(10);
  const auto own = objc::ForeignObject::make({}, [](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "answer:" && args[0].string()) return objc::Value("the helper answers " + *args[0].string());
    return objc::Value();
  });
  try {
    objc::send(connection->rootProxy(), "setRemoteProxyObject:", objc::Value(own));
  } catch (const ns::Exception&) {
    return 3;
  }
  const bool ended = ns::RunLoop::main().runUntil([&] { return !connection->isValid(); }, std::chrono::seconds(60));
  return ended ? 0 : 4;
}
