#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/Waiting.h"

// Fake command-line tools first on "PATH" for one scope. A recording tool notes every call (its
// arguments and working folder) and answers with the output, error output and exit status chosen
// for its first argument, or else with its default answer. A scripted tool runs a shell body of
// the test's own and records nothing. Header-only, so the platform's tests can use it too.
class FakeTools {
 public:
  struct Answer {
    std::string output = {};
    std::string errorOutput = {};
    int status = 0;
  };
  struct Call {
    std::vector<std::string> arguments;
    std::string workingFolder;
  };

  FakeTools() {
    std::filesystem::create_directories(folder_ / "bin");
    path_.emplace("PATH", ((folder_ / "bin").string() + ":" + std::getenv("PATH")).c_str());
  }
  FakeTools(const FakeTools&) = delete;
  FakeTools& operator=(const FakeTools&) = delete;

  const std::filesystem::path& folder() const { return folder_.path(); }
  std::filesystem::path path(const std::string& name) const { return folder_ / "bin" / name; }

  void add(const std::string& name) { add(name, Answer{}); }
  void add(const std::string& name, const Answer& answer) {
    const auto state = stateOf(name);
    std::filesystem::create_directories(state);
    writeAnswer(state / "default", answer);
    script(name,
           "d='" + state.string() + "'\n"
           // Tools started together append under a lock, so their records never interleave.
           "{ flock 9; { printf '%s\\0' \"$#\" \"$(pwd -P)\"; [ $# -eq 0 ] || printf '%s\\0' \"$@\"; } >&9; } 9>> \"$d/calls\"\n"
           "a=\"$d/default\"; once=\n"
           "for k in \"$d\"/*.key; do\n"
           "  [ -e \"$k\" ] && [ \"$(cat \"$k\")\" = \"$1\" ] || continue\n"
           "  if [ -e \"${k%.key}.once\" ]; then [ -n \"$once\" ] || once=\"${k%.key}\"; else a=\"${k%.key}\"; fi\n"
           "done\n"
           "[ -z \"$once\" ] || { a=\"$once\"; rm \"$once.key\" \"$once.once\"; }\n"
           "cat \"$a.out\"; cat \"$a.err\" >&2; exit \"$(cat \"$a.status\")\"");
  }
  // What the recording tool answers when its first argument is `firstArgument`; the latest given wins.
  void answer(const std::string& name, const std::string& firstArgument, const Answer& answer) {
    writeAnswer(nextAnswer(name, firstArgument), answer);
  }
  // The same for one call only, ahead of the lasting answers; several are used in the order given.
  void answerOnce(const std::string& name, const std::string& firstArgument, const Answer& answer) {
    const auto base = nextAnswer(name, firstArgument);
    writeAnswer(base, answer);
    std::ofstream(base.string() + ".once");
  }
  void script(const std::string& name, const std::string& body) {
    const auto file = path(name);
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
  }

  // The recording tool's calls so far, in order; a call still being written is left out.
  std::vector<Call> calls(const std::string& name) const {
    std::vector<std::string> fields;
    std::ifstream in(stateOf(name) / "calls", std::ios::binary);
    for (std::string field; std::getline(in, field, '\0');)
      if (!in.eof()) fields.push_back(field);
    std::vector<Call> calls;
    for (std::size_t at = 0; at + 2 <= fields.size();) {
      const std::size_t count = std::stoul(fields[at]);
      if (at + 2 + count > fields.size()) break;
      calls.push_back({{fields.begin() + static_cast<std::ptrdiff_t>(at + 2),
                        fields.begin() + static_cast<std::ptrdiff_t>(at + 2 + count)},
                       fields[at + 1]});
      at += 2 + count;
    }
    return calls;
  }
  std::vector<std::vector<std::string>> argumentsOfCalls(const std::string& name) const {
    std::vector<std::vector<std::string>> arguments;
    for (auto& call : calls(name)) arguments.push_back(std::move(call.arguments));
    return arguments;
  }
  // For a tool started without waiting for it: its first `count` calls, or nothing in time.
  std::optional<std::vector<Call>> waitForCalls(const std::string& name, std::size_t count,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    if (!waitUntil([&] { return calls(name).size() >= count; }, timeout)) return std::nullopt;
    return calls(name);
  }

 private:
  std::filesystem::path stateOf(const std::string& name) const { return folder_ / "calls" / name; }
  // Numbered so that the tool's sorted listing keeps the order they were given in.
  std::filesystem::path nextAnswer(const std::string& name, const std::string& firstArgument) {
    const std::string number = std::to_string(++answers_);
    const auto base = stateOf(name) / ("answer" + std::string(6 - std::min<std::size_t>(6, number.size()), '0') + number);
    std::ofstream(base.string() + ".key") << firstArgument;
    return base;
  }
  static void writeAnswer(const std::filesystem::path& base, const Answer& answer) {
    std::ofstream(base.string() + ".out", std::ios::binary) << answer.output;
    std::ofstream(base.string() + ".err", std::ios::binary) << answer.errorOutput;
    std::ofstream(base.string() + ".status") << answer.status;
  }

  TemporaryFolder folder_;
  int answers_ = 0;
  std::optional<ScopedEnvironmentVariable> path_;
};
