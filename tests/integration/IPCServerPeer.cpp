// The application side of a distributed-objects connection, as a separate process: registers the
// name it is given (serving only its own children) and prints every call its root object gets.
// Given a program as well, it starts that program with the name, as the application starts its
// helper, and prints the child's process identifier. It serves until it is killed, or a minute.
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/IPC/Connection.h"
#include "Platform/ObjC/ForeignObject.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const auto root = objc::ForeignObject::make({"DovAvuvirerErividLocalProxyObject"},
                                              [](objc::Selector selector, std::span<const objc::Value>) {
                                                std::printf("call %s\n", std::string(selector.name()).c_str());
                                                std::fflush(stdout);
                                                return objc::Value();
                                              });
  const auto connection = ns::Connection::make();
  connection->setRootObject(objc::Value(root));
  connection->setServesChildProcessesOnly(true);
  if (!connection->registerName(argv[1])) return 2;
  std::printf("registered\n");
  std::fflush(stdout);
  if (argc > 2) {
    char* childArguments[] = {argv[2], argv[1], nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, argv[2], nullptr, nullptr, childArguments, environ) != 0) return 3;
    std::printf("helper %d\n", static_cast<int>(child));
    std::fflush(stdout);
  }
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::minutes(1));
  return 0;
}
