// Password strength: our estimator against libzxcvbn's ZxcvbnMatch on the same passwords, in one
// run. scripts/bench-zxcvbn.sh prints the ratio.
#include <benchmark/benchmark.h>
#include <zxcvbn.h>

#include <string>
#include <vector>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"

namespace {

// Both benchmarks score this one fixed list of twenty passwords, so an iteration is twenty
// scorings on either side and the two times compare directly.
const std::vector<std::string>& passwords() {
  static const std::vector<std::string> list{
      "password",     "p@ssw0rd",         "Tr0ub4dour&3", "correcthorsebatterystaple", "qwertyuiop",
      "1qaz2wsx",     "aabaabaab",        "abcdefg",      "01-01-1991",                "summer2017",
      "x7Kq!m2Pz",    "8fH2#kLq9vB!wZ4",  "jennifer1987", "zaq12wsx",                  "hellohellohello",
      "l0nd0nbr1dg3", "Correct-Horse-42", "iloveyou",     "mnbvcxz",                   "R4nd0m!zEd",
  };
  return list;
}

void Corvix(benchmark::State& state) {
  // Runs before the timed loop begins, which keeps the cost of this call out of the measured time.
  VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs();
  for (auto _ : state)
    for (const auto& password : passwords()) benchmark::DoNotOptimize(VXZXCVBN::strengthScoreOfPassword(password));
}
BENCHMARK(Corvix);

void LibZxcvbn(benchmark::State& state) {
  // The null arguments pass no user dictionary and ask for no match details, so no list has to be
  // freed after a call.
  for (auto _ : state)
    for (const auto& password : passwords()) benchmark::DoNotOptimize(ZxcvbnMatch(password.c_str(), nullptr, nullptr));
}
BENCHMARK(LibZxcvbn);

}  // namespace

BENCHMARK_MAIN();
