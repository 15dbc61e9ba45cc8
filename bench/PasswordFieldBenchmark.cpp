// The password field's meter on every keystroke: a 20-character password typed key by key into a
// field that rates it with the default estimator, against a plain secure text field, in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordField.h"
#include "Platform/AppKit/Window.h"

namespace {

constexpr const char* password = "Tr0ub4dour&3-x7Kq!mZ";

void typeInto(benchmark::State& state, const objc::Ref<ns::SecureTextField>& field) {
  const auto window = ns::Window::make({0, 0, 400, 100});
  window->contentView()->addSubview(field);
  for (auto _ : state) {
    window->makeFirstResponder(field);
    const auto editor = field->currentEditor();
    editor->selectAll();
    for (const char* c = password; *c; ++c) editor->insertText(std::string(1, *c));
    benchmark::DoNotOptimize(field->displayedString());
    window->makeFirstResponder(nullptr);
  }
}

void PasswordFieldWithMeter(benchmark::State& state) {
  VXZXCVBN::loadBuiltInFrequencyListsAndAdjacencyGraphs();
  const auto field = VXPasswordField::make({10, 10, 300, 22});
  field->setShowStrength(true);
  field->setShowStrengthLabel(true);
  typeInto(state, field);
}
BENCHMARK(PasswordFieldWithMeter);

void PlainSecureTextField(benchmark::State& state) { typeInto(state, ns::SecureTextField::make({10, 10, 300, 22})); }
BENCHMARK(PlainSecureTextField);

}  // namespace

BENCHMARK_MAIN();
