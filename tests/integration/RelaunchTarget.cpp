// The program inside a bundle that the relaunch helper starts: writes its arguments, whether it
// leads its own session and its folder to the file $CORVIX_RELAUNCH_RECORD, then "outlived" once
// the relaunch helper that started it has ended (waiting at most half a minute).
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether the parent is still the relaunch helper. By name, not by the first parent seen: the
// helper may have ended, and this program been handed on, before it first looks.
bool startedByLiveHelper() {
  std::ifstream comm("/proc/" + std::to_string(::getppid()) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name == "hvrelaunch";
}

}  // namespace

int main(int argc, char**) {
  const char* record = std::getenv("CORVIX_RELAUNCH_RECORD");
  if (!record) return 1;
  {
    std::ofstream out(record);
    out << "arguments " << argc << "\n";
    out << "session-leader " << (::getsid(0) == ::getpid() ? "yes" : "no") << "\n";
    out << "folder " << std::filesystem::current_path().string() << "\n";
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (startedByLiveHelper() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!startedByLiveHelper()) std::ofstream(record, std::ios::app) << "outlived\n";
  return 0;
}
