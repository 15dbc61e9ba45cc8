// Digesting a large file through VXObjCFileHash against the system's sha1sum, alternating the two
// in one run; "ratio" is sha1sum's time over ours (above 1: we are faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "CorvixNativeUI/Files/FileHash/VXObjCFileHash.h"
#include "Platform/Foundation/ChildProcess.h"

namespace {

// 512 MiB, or 536,870,912 bytes. It has to stay a multiple of the 1 MiB block below, since the
// file is written in whole blocks and would otherwise come out longer than this.
constexpr std::size_t fileSize = 512u << 20;

// One file of pseudo-random bytes for the whole run, removed at exit.
const std::string& largeFile() {
  // Being a local static, the file is written on the first call, before the caller starts timing,
  // and its destructor deletes it at exit.
  static const struct File {
    std::string path = (std::filesystem::temp_directory_path() / ("corvix-hash-bench-" + std::to_string(::getpid())))
                           .string();
    File() {
      std::ofstream out(path, std::ios::binary);
      std::string block(1u << 20, '\0');
      // A xorshift generator with a fixed seed, so the bytes are the same in each run. The seed
      // must not be zero: shifts and xors would then yield zeros for ever.
      std::uint64_t x = 88172645463325252u;
      for (std::size_t written = 0; written < fileSize; written += block.size()) {
        for (auto& c : block) {
          x ^= x << 13;
          x ^= x >> 7;
          x ^= x << 17;
          c = static_cast<char>(x);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
      }
    }
    ~File() { std::filesystem::remove(path); }
  } file;
  return file.path;
}

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SHA1OfALargeFile(benchmark::State& state) {
  const std::string& path = largeFile();
  double ours = 0, tool = 0;
  for (auto _ : state) {
    ours += seconds([&] { benchmark::DoNotOptimize(VXObjCFileHash::sha1HashOfFileAtPath(path)); });
    tool += seconds([&] { benchmark::DoNotOptimize(ns::runChildProcess({"sha1sum", path}, std::chrono::minutes(5))); });
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["VXObjCFileHash_s"] = ours / runs;
  state.counters["sha1sum_s"] = tool / runs;
  state.counters["ratio"] = tool / ours;
  // Both sides read the whole file in an iteration, hence the factor of two: 5 iterations count as
  // 5 × 512 MiB × 2 = 5 GiB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize * 2));
}
BENCHMARK(SHA1OfALargeFile)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
