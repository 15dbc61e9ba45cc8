// Cost of a run to completion through VXSynchronousProcess against a bare posix_spawn and wait of
// the same program, in one run.
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"

extern char** environ;

namespace {

void BareSpawnAndWait(benchmark::State& state) {
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) != 0) state.SkipWithError("posix_spawn");
    int status = 0;
    waitpid(pid, &status, 0);
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BareSpawnAndWait)->UseRealTime();

void SynchronousProcess(benchmark::State& state) {
  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath("/bin/true"));
  for (auto _ : state) {
    const auto result = VXSynchronousProcess::startedProcess(configuration);
    if (result->startError()) state.SkipWithError("start error");
    benchmark::DoNotOptimize(result->exitCode());
  }
}
BENCHMARK(SynchronousProcess)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
