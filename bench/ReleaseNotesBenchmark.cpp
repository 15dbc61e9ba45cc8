// Reading and rendering release notes stay linear in the size of the text: the benchmark fits the
// growth over texts ten to a thousand times as long, and reports it as a complexity.
#include <benchmark/benchmark.h>

#include <string>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"

namespace {

std::string notesText(std::int64_t versions) {
  std::string text;
  for (std::int64_t i = 0; i < versions; ++i) {
    if (i > 0) text += "\n\n\n";
    text += "Version 6.1.0." + std::to_string(i) + "\n==================\n\nRelease Date: 2024-03-01\n\n";
    text += "Improvements:\n* New gallery layout & <faster> start\n* Don't crash\n\nBugfixes:\n* Fixed the icon size";
  }
  return text;
}

void ParseReleaseNotes(benchmark::State& state) {
  const std::string text = notesText(state.range(0));
  const VXReleaseNotes::Format::Internal format;
  for (auto _ : state) benchmark::DoNotOptimize(format.releaseNotes(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseReleaseNotes)->RangeMultiplier(10)->Range(10, 10'000)->Complexity(benchmark::oN);

void RenderReleaseNotes(benchmark::State& state) {
  const auto notes = VXReleaseNotes::Format::Internal().releaseNotes(notesText(state.range(0)));
  const VXReleaseNotes::Format::HTML html;
  const auto configuration = VXReleaseNotes::Format::HTML::Configuration::corvixAppConfiguration();
  for (auto _ : state) benchmark::DoNotOptimize(html.stringRepresentation(*notes, configuration));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(RenderReleaseNotes)->RangeMultiplier(10)->Range(10, 10'000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
