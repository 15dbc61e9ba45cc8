// Cost of a call through the runtime against a plain virtual call, on the same trivial method.
#include <benchmark/benchmark.h>

#include "Platform/ObjC/Registration.h"
#include "bench/AllocationCounter.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

class Adder {
 public:
  virtual ~Adder() = default;
  virtual std::int64_t add(std::int64_t n) = 0;
};

class Counter final : public objc::Object, public Adder {
 public:
  const objc::Class& objcClass() const override;
  std::int64_t add(std::int64_t n) override { return total_ += n; }

 private:
  std::int64_t total_ = 0;
};

const objc::ClassRegistration registration{{
    .name = "BenchCounter",
    .alloc = objc::allocate<Counter>,
    .instanceMethods = {{"add:", &Counter::add}},
}};
const objc::Class& Counter::objcClass() const { return registration.cls(); }

void reportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
}

void VirtualCall(benchmark::State& state) {
  const auto counter = std::make_shared<Counter>();
  Adder* adder = counter.get();
  benchmark::DoNotOptimize(adder);
  const std::size_t before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(adder->add(1));
  reportAllocations(state, before);
}
BENCHMARK(VirtualCall);

void ObjcSend(benchmark::State& state) {
  const objc::Value counter(std::make_shared<Counter>());
  static const objc::Selector add("add:");
  const std::size_t before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(objc::send<std::int64_t>(counter, add, 1));
  reportAllocations(state, before);
}
BENCHMARK(ObjcSend);

void VxSend(benchmark::State& state) {
  vx_value* cls = vx_class("BenchCounter");
  vx_value* counter = vx_send(cls, "new", nullptr, 0, nullptr);
  vx_value* one = vx_int(1);
  const std::size_t before = allocationCount();
  for (auto _ : state) {
    vx_value* result = vx_send(counter, "add:", &one, 1, nullptr);
    benchmark::DoNotOptimize(vx_int_value(result));
    vx_release(result);
  }
  reportAllocations(state, before);
  vx_release(one);
  vx_release(counter);
  vx_release(cls);
}
BENCHMARK(VxSend);

}  // namespace

BENCHMARK_MAIN();
