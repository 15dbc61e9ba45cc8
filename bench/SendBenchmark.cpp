// Cost of a call through the runtime against baselines the optimiser cannot see through, in one run.
// scripts/bench.sh prints each figure as a ratio to VirtualCall.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"
#include "bench/AllocationCounter.h"

// Runtime classes for the sends: two registered under fixed names here, any number made at run time below.
namespace bench {

class BenchObject : public objc::Object {
 public:
  std::int64_t increment(std::int64_t n) const { return n + 1; }
  std::int64_t length(const std::string& text) const { return static_cast<std::int64_t>(text.size()); }
};
class BenchFirst final : public BenchObject {
  OBJC_OBJECT
};
class BenchSecond final : public BenchObject {
  OBJC_OBJECT
};
OBJC_CLASS(BenchFirst, "BenchFirst", .alloc = objc::allocate<BenchFirst>,
           .instanceMethods = {{"increment:", &BenchObject::increment}, {"length:", &BenchObject::length}});
OBJC_CLASS(BenchSecond, "BenchSecond", .alloc = objc::allocate<BenchSecond>,
           .instanceMethods = {{"increment:", &BenchObject::increment}, {"length:", &BenchObject::length}});

}  // namespace bench

namespace {

constexpr std::size_t slots = 64;  // receivers per benchmark, of classes drawn at random

// Which of `kinds` classes each slot holds, drawn when the program runs.
std::vector<std::size_t> drawKinds(std::size_t kinds) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, kinds - 1);
  std::vector<std::size_t> drawn(slots);
  for (auto& d : drawn) d = pick(random);
  return drawn;
}

void reportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
}

// The baseline: a virtual call on objects of two classes mixed at run time.
class Incrementer {
 public:
  virtual ~Incrementer() = default;
  virtual std::int64_t increment(std::int64_t n) const = 0;
};
class PlusOne : public Incrementer {
 public:
  std::int64_t increment(std::int64_t n) const override { return n + 1; }
};
class MinusOne : public Incrementer {
 public:
  std::int64_t increment(std::int64_t n) const override { return n + 2; }
};

std::vector<std::unique_ptr<Incrementer>> incrementers() {
  std::vector<std::unique_ptr<Incrementer>> objects;
  for (const auto kind : drawKinds(2))
    objects.push_back(kind == 0 ? std::unique_ptr<Incrementer>(new PlusOne) : std::make_unique<MinusOne>());
  return objects;
}

void virtualLoop(benchmark::State& state, const std::vector<std::unique_ptr<Incrementer>>& objects) {
  std::vector<const Incrementer*> receivers;
  for (const auto& o : objects) receivers.push_back(o.get());
  benchmark::DoNotOptimize(receivers.data());
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    n = receivers[i++ % slots]->increment(n);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
  state.SetItemsProcessed(state.iterations());
}

void VirtualCall(benchmark::State& state) { virtualLoop(state, incrementers()); }
BENCHMARK(VirtualCall);

// 1, 2, 4, … threads up to every core.
void onEveryCoreCount(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int threads = 1; threads < cores; threads *= 2) b->Threads(threads);
  b->Threads(cores);
  b->UseRealTime();
}

// The same from several threads: how far the machine itself scales, to compare the sends with.
void VirtualCallThreads(benchmark::State& state) {
  static const auto objects = incrementers();
  virtualLoop(state, objects);
}
BENCHMARK(VirtualCallThreads)->Apply(onEveryCoreCount);

void StdFunctionCall(benchmark::State& state) {
  std::vector<std::function<std::int64_t(std::int64_t)>> functions;
  for (const auto kind : drawKinds(2))
    functions.emplace_back(kind == 0 ? std::function<std::int64_t(std::int64_t)>([](std::int64_t n) { return n + 1; })
                                     : [](std::int64_t n) { return n + 2; });
  benchmark::DoNotOptimize(functions.data());
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    n = functions[i++ % slots](n);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
}
BENCHMARK(StdFunctionCall);

// What a naive by-name dispatch costs: the name hashed and looked up on every call.
void ByNameLookup(benchmark::State& state) {
  std::unordered_map<std::string, std::int64_t (*)(std::int64_t)> table;
  for (int i = 0; i < 32; ++i) table.emplace("method" + std::to_string(i) + ":", [](std::int64_t n) { return n - 1; });
  table.emplace("increment:", [](std::int64_t n) { return n + 1; });
  const std::string name = "increment:";
  benchmark::DoNotOptimize(table);
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  for (auto _ : state) {
    n = table.find(name)->second(n);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
}
BENCHMARK(ByNameLookup);

using bench::BenchFirst;
using bench::BenchObject;
using bench::BenchSecond;

class BenchMade final : public BenchObject {
 public:
  explicit BenchMade(const objc::Class& cls) : cls_(&cls) {}
  const objc::Class& objcClass() const override { return *cls_; }

 private:
  const objc::Class* cls_;
};

// Classes registered while the program runs, kept for its lifetime.
const objc::Class& makeClass(const std::string& name, const std::string& superclass, bool withMethod) {
  static std::vector<std::unique_ptr<objc::ClassRegistration>> made;
  objc::ClassDef def{.name = name, .superclass = superclass};
  if (withMethod) def.instanceMethods = {{"increment:", &BenchObject::increment}};
  made.push_back(std::make_unique<objc::ClassRegistration>(std::move(def)));
  return made.back()->cls();
}

std::vector<objc::Value> fixedReceivers() {
  std::vector<objc::Value> receivers;
  for (const auto kind : drawKinds(2))
    receivers.emplace_back(kind == 0 ? objc::Id(std::make_shared<BenchFirst>()) : std::make_shared<BenchSecond>());
  return receivers;
}

void sendLoop(benchmark::State& state, const std::vector<objc::Value>& receivers) {
  static const objc::Selector increment("increment:");
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    n = objc::send<std::int64_t>(receivers[i++ % slots], increment, n);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
  state.SetItemsProcessed(state.iterations());
}

void ObjcSend(benchmark::State& state) { sendLoop(state, fixedReceivers()); }
BENCHMARK(ObjcSend);

void ObjcSendSelectorFromString(benchmark::State& state) {
  const auto receivers = fixedReceivers();
  const std::string name = "increment:";
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    n = objc::send<std::int64_t>(receivers[i++ % slots], objc::Selector(name), n);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
}
BENCHMARK(ObjcSendSelectorFromString);

// Handles of objects of the two fixed classes, made through the bridge.
struct Handles {
  Handles() {
    vx_value* classes[] = {vx_class("BenchFirst"), vx_class("BenchSecond")};
    for (const auto kind : drawKinds(2)) receivers.push_back(vx_send(classes[kind], "new", nullptr, 0, nullptr));
    for (auto* c : classes) vx_release(c);
  }
  ~Handles() {
    for (auto* r : receivers) vx_release(r);
  }
  std::vector<vx_value*> receivers;
};

// As the managed program calls: the argument handle made per call, the selector passed as text.
void VxSendInteger(benchmark::State& state) {
  const Handles handles;
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    vx_value* argument = vx_int(n);
    vx_value* result = vx_send(handles.receivers[i++ % slots], "increment:", &argument, 1, nullptr);
    n = vx_int_value(result);
    vx_release(result);
    vx_release(argument);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
}
BENCHMARK(VxSendInteger);

// The string handle is made once, so allocations per call count the copies the send makes.
void VxSendString(benchmark::State& state) {
  const Handles handles;
  vx_value* text = vx_string("a text longer than any small-string buffer holds");
  const std::size_t before = allocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    vx_value* result = vx_send(handles.receivers[i++ % slots], "length:", &text, 1, nullptr);
    benchmark::DoNotOptimize(vx_int_value(result));
    vx_release(result);
  }
  reportAllocations(state, before);
  vx_release(text);
}
BENCHMARK(VxSendString);

vx_value* foreignIncrement(void*, const char*, vx_value* const* args, size_t) {
  return vx_int(vx_int_value(args[0]) + 1);
}

void VxSendForeign(benchmark::State& state) {
  vx_value* foreign = vx_foreign_object(nullptr, 0, foreignIncrement, nullptr);
  const std::size_t before = allocationCount();
  std::int64_t n = 0;
  for (auto _ : state) {
    vx_value* argument = vx_int(n);
    vx_value* result = vx_send(foreign, "increment:", &argument, 1, nullptr);
    n = vx_int_value(result);
    vx_release(result);
    vx_release(argument);
    benchmark::DoNotOptimize(n);
  }
  reportAllocations(state, before);
  vx_release(foreign);
}
BENCHMARK(VxSendForeign);

// objc::send with more classes registered: receivers of classes drawn from all of them.
void ObjcSendRegisteredClasses(benchmark::State& state) {
  static std::vector<const objc::Class*> classes;
  while (classes.size() < static_cast<std::size_t>(state.range(0)))
    classes.push_back(&makeClass("BenchMany" + std::to_string(classes.size()), "NSObject", true));
  std::vector<objc::Value> receivers;
  for (const auto kind : drawKinds(classes.size())) receivers.emplace_back(std::make_shared<BenchMade>(*classes[kind]));
  sendLoop(state, receivers);
}
BENCHMARK(ObjcSendRegisteredClasses)->Arg(10)->Arg(100)->Arg(1000);

// objc::send to an instance of a subclass `depth` levels below the class that holds the method.
void ObjcSendSuperclassChain(benchmark::State& state) {
  static std::vector<const objc::Class*> chain{&makeClass("BenchChain0", "NSObject", true)};
  while (chain.size() <= static_cast<std::size_t>(state.range(0)))
    chain.push_back(&makeClass("BenchChain" + std::to_string(chain.size()), chain.back()->name(), false));
  const objc::Class& leaf = *chain[static_cast<std::size_t>(state.range(0))];
  sendLoop(state, std::vector<objc::Value>(slots, objc::Value(std::make_shared<BenchMade>(leaf))));
}
BENCHMARK(ObjcSendSuperclassChain)->DenseRange(1, 8);

// objc::send from several threads at once to the same receivers.
void ObjcSendThreads(benchmark::State& state) {
  static const auto receivers = fixedReceivers();
  sendLoop(state, receivers);
}
BENCHMARK(ObjcSendThreads)->Apply(onEveryCoreCount);

}  // namespace

BENCHMARK_MAIN();
