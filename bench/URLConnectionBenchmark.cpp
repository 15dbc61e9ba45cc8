// Throughput of a large download from a loopback server: through VXURLConnection and through
// `curl -o /dev/null`, in one run. The README gives the ratio.
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"

extern char** environ;

namespace {

constexpr std::size_t bodySize = 64u << 20;

// Serves one in-memory body from a thread of its own, so both benchmarks download the same bytes
// and no disk reading enters the figures.
class Server {
 public:
  Server() : body_(bodySize, 'z') {
    server_.Get("/large", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(body_.size(), "application/octet-stream",
                                    [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      // The library calls the provider again with an advanced
                                      // offset until the body is complete. At no more than 1 MiB a
                                      // call, the 64 MiB take at least 64 calls.
                                      sink.write(body_.data() + offset, std::min<std::size_t>(length, 1 << 20));
                                      return true;
                                    });
    });
    // Binding comes before the thread starts, so port_ is already set when url() reads it. The
    // constructor then waits until the server runs, so that no request comes too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    // Stopping makes the listening call return, which lets the join finish. The join must come
    // before the members go, because the thread uses server_ and body_, and destroying a joinable
    // std::thread ends the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/large"; }
  static Server& shared() {
    static Server server;
    return server;
  }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Turns the connection's finish callback into a blocking wait, handing over the size received
// under the mutex.
class Waiter final : public VXURLConnectionDelegate {
 public:
  void progressDidChange(const VXURLConnectionRef&, double) override {}
  std::int64_t validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) override { return 0; }
  void didFinish(const VXURLConnectionRef&, const VXOptionalData& data, const VXConstErrorRef& error, bool) override {
    std::lock_guard lock(mutex_);
    // A failed download counts as zero bytes, so the caller's comparison with bodySize catches it.
    size_ = data && !error ? data->size() : 0;
    done_ = true;
    changed_.notify_all();
  }
  std::size_t wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a download that finishes before the wait begins, as well as spurious
    // wake-ups. Clearing done_ afterwards readies the object for the next iteration.
    changed_.wait(lock, [this] { return done_; });
    done_ = false;
    return size_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::size_t size_ = 0;
};

void Connection(benchmark::State& state) {
  const auto waiter = std::make_shared<Waiter>();
  const auto connection = VXURLConnection::make(ns::URL::withString(Server::shared().url()));
  connection->setDelegate(waiter);
  for (auto _ : state) {
    connection->download();
    if (waiter->wait() != bodySize) state.SkipWithError("incomplete download");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bodySize));
}
// Wall time is what counts here, as the server's work runs on another thread and would be missing
// from this thread's CPU time.
BENCHMARK(Connection)->UseRealTime()->Unit(benchmark::kMillisecond);

void CurlTool(benchmark::State& state) {
  const std::string url = Server::shared().url();
  // The array points into url, which therefore has to outlive the loop. The body goes to
  // /dev/null, whereas the connection hands its data to the delegate.
  char* argv[] = {const_cast<char*>("/usr/bin/curl"), const_cast<char*>("-s"), const_cast<char*>("-o"),
                  const_cast<char*>("/dev/null"), const_cast<char*>(url.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) state.SkipWithError("posix_spawn");
    int status = 0;
    // Waiting reaps the child and puts curl's start-up and exit inside the measured time. A
    // non-zero status covers both an error exit and death by a signal.
    waitpid(pid, &status, 0);
    if (status != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bodySize));
}
BENCHMARK(CurlTool)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
