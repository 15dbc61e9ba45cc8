// Checking the code signature of a bundle as large as the built application (a copy of its
// Contents/, signed for the run) against the system's sha256sum over the same files, alternating
// the two in one run; "ratio" is sha256sum's time over ours (above 1: we are faster).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Foundation/ChildProcess.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/CodeSigning.h"
#include "Platform/Security/StaticCode.h"
#include "testsupport/TestCertificates.h"

namespace {

namespace fs = std::filesystem;

struct SignedCopy {
  // Builds the signed bundle on construction and removes it on destruction. The process id in the
  // root's name keeps two runs at the same time from sharing a directory.
  fs::path root = fs::temp_directory_path() / ("corvix-signature-bench-" + std::to_string(::getpid()));
  fs::path bundle = root / "Corvix.app";
  SignedCopy() {
    fs::create_directories(bundle);
    // Symbolic links are copied as links instead of being followed, so the copy keeps the layout
    // of the built application.
    fs::copy(fs::path(CORVIX_APP_DIR), bundle / "Contents", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const auto signing = TestCertificates::makeCodeSigning({});
    // The temporary stream closes at the end of this statement, so the certificate is fully on
    // disk before its path is stored and the bundle is signed.
    std::ofstream(root / "anchors.pem") << signing.ca;
    (void)ns::UserDefaults::standardUserDefaults()->setObject(objc::Value((root / "anchors.pem").string()),
                                                              "CodeSignatureTrustAnchorsPath");
    if (!ns::codesigning::signBundle(bundle, signing.identity, true)) std::abort();
  }
  ~SignedCopy() {
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("CodeSignatureTrustAnchorsPath");
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CheckASignedApplicationBundle(benchmark::State& state) {
  static const SignedCopy copy;
  // Null-separated names keep paths with spaces whole, and -type f leaves out symbolic links. The
  // tool's time therefore also covers starting sh, find and xargs.
  const std::string files = "find '" + (copy.bundle / "Contents").string() + "' -type f -print0 | xargs -0 sha256sum";
  double ours = 0, tool = 0;
  for (auto _ : state) {
    ours += seconds([&] {
      if (ns::StaticCode::withPath(copy.bundle)->checkValidity(0) != ns::StaticCode::statusSuccess) std::abort();
    });
    tool += seconds([&] { benchmark::DoNotOptimize(ns::runChildProcess({"sh", "-c", files}, std::chrono::minutes(5))); });
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["StaticCode_s"] = ours / runs;
  state.counters["sha256sum_s"] = tool / runs;
  // Both sums cover the same iterations, so their quotient equals that of the means: 3 s for the
  // tool against 2 s for ours gives 1.5.
  state.counters["ratio"] = tool / ours;
}
BENCHMARK(CheckASignedApplicationBundle)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
