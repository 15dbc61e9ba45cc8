// The CPU time this process spends while a synchronous script waits out its time-out on a page
// that never answers (`while (true) {}`), as a ratio to the wall time of the wait; beside it the
// same ratio for the main loop waiting with nothing to do, as the baseline of the same run.
// Usage: SynchronousScriptWaitBenchmark [seconds]; needs a display
// (scripts/bench-script-wait.sh provides one).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CorvixNativeUI/Desktop/Extensions/WebKit/WebViewAdditions.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/WebKit/WebEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCPUSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds per wall second while `wait` runs.
double cpuShare(const std::function<void()>& wait) {
  const double cpuBefore = processCPUSeconds();
  const auto wallBefore = Clock::now();
  wait();
  const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
  return (processCPUSeconds() - cpuBefore) / wall;
}

class FinishDelegate final : public ns::WKNavigationDelegate {
 public:
  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override { ended = true; }
  bool ended = false;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3;
  if (const auto started = ns::WebEngine::start(); !started) {
    std::fprintf(stderr, "%s\n", started.error()->localizedDescription().c_str());
    return 1;
  }
  auto view = ns::WKWebView::make({0, 0, 800, 600});
  auto delegate = std::make_shared<FinishDelegate>();
  view->setNavigationDelegate(delegate);
  view->loadHTMLString("<p>busy</p>", nullptr);
  if (!ns::RunLoop::main().runUntil([&] { return delegate->ended; }, std::chrono::seconds(30))) {
    std::fprintf(stderr, "the page did not load\n");
    return 1;
  }
  const double idle = cpuShare([&] {
    ns::RunLoop::main().runUntil([] { return false; }, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  });
  bool timedOut = false;
  const double waiting = cpuShare([&] { timedOut = !vx_evaluateJavaScriptSynchronous(*view, "while (true) {}", seconds); });
  if (!timedOut) {
    std::fprintf(stderr, "the endless script did not time out\n");
    return 1;
  }
  std::printf("CPU of this process per wall second over %.1f s\n", seconds);
  std::printf("  idle main loop: %.4f\n", idle);
  std::printf("  synchronous script waiting for its time-out: %.4f\n", waiting);
  // Released, the view ends its stuck web process.
  const int children = ns::WebEngine::childProcessCount();
  view = nullptr;
  ns::RunLoop::main().runUntil([&] { return ns::WebEngine::childProcessCount() < children; }, std::chrono::seconds(10));
  return 0;
}
