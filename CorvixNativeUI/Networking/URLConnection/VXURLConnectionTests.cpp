#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Network/URLError.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RawHTTPResponder.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/TemporaryFolder.h"

namespace {

// 6 MiB of counting bytes, a large body's worth of pieces.
const std::string& bigBody() {
  static const std::string body = [] {
    std::string text(6u << 20, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 131 + i / 4093) & 0xff);
    return text;
  }();
  return body;
}

using Headers = VXURLConnectionConfiguration::Headers;

// Records what a connection reports, and checks the reports come off the main thread one at a time.
class RecordingDelegate final : public VXURLConnectionDelegate {
 public:
  struct Report {
    std::optional<std::string> body;
    ns::ErrorRef error;
    bool wasCanceled;
  };

  void progressDidChange(const VXURLConnectionRef&, double progress) override {
    enter();
    std::lock_guard lock(mutex_);
    progress_.push_back(progress);
    leave();
  }
  std::int64_t validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>& trust) override {
    enter();
    EXPECT_TRUE(trust && !trust->certificates().empty());
    ++trustQuestions;
    leave();
    return decision;
  }
  std::atomic<std::int64_t> decision = 0;
  std::atomic<int> trustQuestions = 0;
  void didFinish(const VXURLConnectionRef&, const VXOptionalData& data, const VXConstErrorRef& error,
                 bool wasCanceled) override {
    enter();
    {
      std::lock_guard lock(mutex_);
      reports_.push_back({data ? std::optional(std::string(data->bytes().begin(), data->bytes().end())) : std::nullopt,
                          error, wasCanceled});
    }
    leave();
    changed_.notify_all();
  }

  // Waits until that many reports came.
  std::vector<Report> reports(std::size_t count) {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reports_.size() >= count; }))
        << "only " << reports_.size() << " reports";
    return reports_;
  }
  std::vector<double> progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }

 private:
  void enter() {
    EXPECT_FALSE(ns::Thread::isMainThread());
    EXPECT_EQ(inside_.fetch_add(1), 0) << "two reports at once";
  }
  void leave() { inside_.fetch_sub(1); }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Report> reports_;
  std::vector<double> progress_;
  std::atomic<int> inside_ = 0;
};

class VXURLConnectionTests : public testing::Test {
 protected:
  void SetUp() override {
    auto& routes = server.routes();
    routes.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      std::string text = request.method + "\n" + request.body + "\n";
      for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
      response.set_content(text, "text/plain");
    });
    routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      std::string text = request.method + "\n" + request.body + "\n";
      for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
      response.set_content(text, "text/plain");
    });
    routes.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.status = std::stoi(request.matches[1]);
      if (response.status != 204) response.set_content("body of " + std::string(request.matches[1]), "text/plain");
    });
    routes.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 3 * 4096) {
          sink.done();
          return true;
        }
        const std::string chunk(4096, 'x');
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
    routes.Get("/large", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(256 * 1024, 'y'), "application/octet-stream");
    });
    // Several MiB of a pattern that shows a lost, doubled or misplaced piece: announced, and streamed
    // without a length.
    routes.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(bigBody(), "application/octet-stream");
    });
    routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
        const std::string& body = bigBody();
        if (offset >= body.size()) {
          sink.done();
          return true;
        }
        sink.write(body.data() + offset, std::min<std::size_t>(body.size() - offset, 300000));
        return true;
      });
    });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      server.holdUntilReleased();
      response.set_content("late", "text/plain");
    });
    routes.Get("/redirect", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo", 302); });
    routes.Get("/login", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Set-Cookie", "session=abc; Path=/");
      response.set_redirect("/echo", 302);
    });
    routes.Post("/redirect-303", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/echo", 303);
    });
    routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop", 302); });
    server.start();
  }

  objc::Ref<VXURLConnection> connection(const std::string& path) {
    auto made = VXURLConnection::make(ns::URL::withString(server.url(path)));
    made->setDelegate(delegate);
    return made;
  }

  // The desktop's proxy never sees the loopback requests.
  ScopedEnvironmentVariable noProxy{"no_proxy", "*"};
  LoopbackHTTPServer server;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

std::string header(const std::string& echo, const std::string& name) {
  const auto at = echo.find("\n" + name + ": ");
  if (at == std::string::npos) return "(none)";
  const auto start = at + name.size() + 3;
  return echo.substr(start, echo.find('\n', start) - start);
}

TEST_F(VXURLConnectionTests, TheServerSeesTheFieldsThePrecedenceRulesGive) {
  struct Case {
    const char* name;
    std::optional<std::string> userAgent;
    std::optional<std::string> contentType;
    std::optional<Headers> headers;
    std::string expectedAgent;
    std::string expectedExtra;
  };
  const Case cases[] = {
      {"the user agent", "Corvix/1", std::nullopt, std::nullopt, "Corvix/1", "(none)"},
      {"an empty user agent sets none", "", std::nullopt, std::nullopt, "(none)", "(none)"},
      {"a header entry stands in for a missing agent", std::nullopt, std::nullopt, Headers{{"User-Agent", "FromHeaders"}},
       "FromHeaders", "(none)"},
      {"the agent wins over the header entry", "Corvix/2", std::nullopt, Headers{{"User-Agent", "FromHeaders"}},
       "Corvix/2", "(none)"},
      {"further fields", std::nullopt, "", Headers{{"X-Extra", "1"}}, "(none)", "1"},
  };
  for (const auto& c : cases) {
    auto made = connection("/echo");
    made->setConfiguration(VXURLConnectionConfiguration::make(c.userAgent, c.contentType, c.headers, 0, false));
    made->download();
    const auto reports = delegate->reports(1);
    ASSERT_FALSE(reports.back().error) << c.name << ": " << reports.back().error->localizedDescription();
    const std::string echo = reports.back().body.value_or("");
    EXPECT_TRUE(echo.starts_with("GET\n")) << c.name;
    EXPECT_EQ(header(echo, "User-Agent"), c.expectedAgent) << c.name;
    EXPECT_EQ(header(echo, "X-Extra"), c.expectedExtra) << c.name;
    delegate = std::make_shared<RecordingDelegate>();
  }

  auto posting = connection("/echo");
  posting->setConfiguration(VXURLConnectionConfiguration::make(std::nullopt, "text/x-corvix", std::nullopt, 0, false));
  ASSERT_TRUE(posting->postWithString("a=1&b=2").has_value());
  const std::string echo = delegate->reports(1).back().body.value_or("");
  EXPECT_TRUE(echo.starts_with("POST\na=1&b=2\n")) << echo;
  EXPECT_EQ(header(echo, "Content-Type"), "text/x-corvix");
}

TEST_F(VXURLConnectionTests, AnEmptyPostSendsAnEmptyBody) {
  auto made = connection("/echo");
  ASSERT_TRUE(made->postWithString("").has_value());
  const auto report = delegate->reports(1).back();
  ASSERT_FALSE(report.error);
  EXPECT_TRUE(report.body->starts_with("POST\n\n")) << *report.body;
  EXPECT_EQ(header(*report.body, "Content-Length"), "0");
}

TEST_F(VXURLConnectionTests, TheTimeOutIsTheConfiguredOneOrSixtySeconds) {
  for (const auto& [configured, effective] : {std::pair{0.0, 60.0}, std::pair{-3.0, 60.0}, std::pair{0.25, 0.25},
                                               std::pair{std::nan(""), 60.0}}) {
    auto made = connection("/stall");
    made->setConfiguration(VXURLConnectionConfiguration::make(std::nullopt, std::nullopt, std::nullopt, configured, false));
    made->download();
    ASSERT_TRUE(made->runningTask());
    EXPECT_EQ(made->runningTask()->timeoutInterval(), effective) << configured;
    made->setDelegate(nullptr);
    made->cancel();
  }
}

TEST_F(VXURLConnectionTests, NothingArrivingForTheTimeOutFails) {
  auto made = connection("/stall");
  made->setConfiguration(VXURLConnectionConfiguration::make(std::nullopt, std::nullopt, std::nullopt, 0.3, false));
  made->download();
  const auto report = delegate->reports(1).back();
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->domain(), ns::URLError::domain);
  EXPECT_EQ(report.error->code(), ns::URLError::timedOut);
  EXPECT_FALSE(report.wasCanceled);
}

TEST_F(VXURLConnectionTests, AConnectionReleasedMidRequestLeavesNoThreadBehind) {
  const auto threads = [] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
  };
  const auto timeOut = VXURLConnectionConfiguration::make(std::nullopt, std::nullopt, std::nullopt, 0.3, false);
  // One request first, so that pools that stay (the delegate queue's, the server's) are there already.
  auto warm = connection("/stall");
  warm->setConfiguration(timeOut);
  warm->download();
  delegate->reports(1);
  warm.reset();
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(200));
  const auto before = threads();

  auto made = connection("/stall");
  made->setConfiguration(timeOut);
  made->download();
  ASSERT_TRUE(made->runningTask());
  EXPECT_GT(threads(), before) << "the request has its worker";
  const objc::Weak<VXURLConnection> released = made;
  made.reset();
  delegate->reports(2);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return released.expired() && threads() <= before; }, std::chrono::seconds(5)))
      << threads() << " threads, " << before << " before";
}

// Its owner lets go while it reports; it notes the thread it is freed on.
class OwnedDelegate final : public VXURLConnectionDelegate {
 public:
  OwnedDelegate(std::shared_future<void> released, std::atomic<int>& freed) : released_(std::move(released)), freed_(freed) {}
  ~OwnedDelegate() override { freed_ = ns::Thread::isMainThread() ? 1 : 2; }
  void progressDidChange(const VXURLConnectionRef&, double) override {}
  std::int64_t validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) override { return 0; }
  void didFinish(const VXURLConnectionRef&, const VXOptionalData&, const VXConstErrorRef&, bool) override {
    reporting.set_value();
    released_.wait();
  }
  std::promise<void> reporting;

 private:
  std::shared_future<void> released_;
  std::atomic<int>& freed_;
};

TEST_F(VXURLConnectionTests, ADelegateLetGoDuringItsReportIsFreedOnTheMainThread) {
  std::atomic<int> freed = 0;
  std::promise<void> release;
  auto owned = std::make_shared<OwnedDelegate>(release.get_future().share(), freed);
  auto reporting = owned->reporting.get_future();
  auto made = VXURLConnection::make(ns::URL::withString(server.url("/echo")));
  made->setDelegate(owned);
  made->download();
  ASSERT_EQ(reporting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  owned.reset();
  release.set_value();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return freed != 0; }, std::chrono::seconds(5)));
  EXPECT_EQ(freed, 1) << "freed on the connection's queue";
}

TEST_F(VXURLConnectionTests, FailedStatusesAreServerSideErrorsWithTheBody) {
  for (const int status : {204, 200, 300, 404, 500}) {
    auto made = connection("/status/" + std::to_string(status));
    made->download();
    const auto report = delegate->reports(1).back();
    if (status < 300) {
      EXPECT_FALSE(report.error) << status;
    } else {
      ASSERT_TRUE(report.error) << status;
      EXPECT_EQ(report.error->domain(), VXURLConnection::serverSideErrorDomain);
      EXPECT_EQ(report.error->code(), status);
      EXPECT_EQ(report.error->localizedDescription(),
                "Received response with status code " + std::to_string(status) + " from server");
      EXPECT_EQ(report.body, "body of " + std::to_string(status));
    }
    delegate = std::make_shared<RecordingDelegate>();
  }
}

TEST_F(VXURLConnectionTests, ProgressIsZeroWithoutALengthAndReachesAHundredWithOne) {
  auto chunked = connection("/chunked");
  chunked->download();
  ASSERT_EQ(delegate->reports(1).back().body->size(), 3u * 4096);
  const auto unknown = delegate->progress();
  ASSERT_FALSE(unknown.empty());
  for (const double p : unknown) EXPECT_EQ(p, 0);

  delegate = std::make_shared<RecordingDelegate>();
  auto large = connection("/large");
  large->download();
  ASSERT_EQ(delegate->reports(1).back().body->size(), 256u * 1024);
  const auto known = delegate->progress();
  ASSERT_FALSE(known.empty());
  EXPECT_EQ(known.back(), 100);
  EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
  for (const double p : known) EXPECT_TRUE(p >= 0 && p <= 100) << p;
}

TEST_F(VXURLConnectionTests, ABodyOfManyPiecesArrivesWholeAndInOrder) {
  for (const char* path : {"/big", "/big-chunked"}) {
    delegate = std::make_shared<RecordingDelegate>();
    auto big = connection(path);
    big->download();
    const auto report = delegate->reports(1).back();
    EXPECT_FALSE(report.error) << path;
    ASSERT_TRUE(report.body) << path;
    EXPECT_TRUE(*report.body == bigBody()) << path << ": " << report.body->size() << " bytes";
    // Handed over piece by piece, not as one buffer per pass of the transfer.
    EXPECT_GE(delegate->progress().size(), bigBody().size() / (64 * 1024)) << path;
  }
}

TEST_F(VXURLConnectionTests, FileURLsLoadAndOtherSchemesAreUnsupported) {
  TemporaryFolder folder;
  std::ofstream(folder / "page.txt") << "from a file";
  auto file = VXURLConnection::make(ns::URL::fileURLWithPath(folder / "page.txt"));
  file->setDelegate(delegate);
  file->download();
  const auto report = delegate->reports(1).back();
  EXPECT_FALSE(report.error);
  EXPECT_EQ(report.body, "from a file");

  const std::pair<std::string, std::int64_t> failing[] = {
      {"gopher://127.0.0.1/x", ns::URLError::unsupportedURL},
      {"file://" + (folder / "missing.txt").string(), ns::URLError::fileDoesNotExist},
      {"http://127.0.0.1:" + std::to_string(LoopbackHTTPServer::closedPort().port) + "/", ns::URLError::cannotConnectToHost},
  };
  for (const auto& [url, code] : failing) {
    delegate = std::make_shared<RecordingDelegate>();
    auto made = VXURLConnection::make(ns::URL::withString(url));
    made->setDelegate(delegate);
    made->download();
    const auto failed = delegate->reports(1).back();
    ASSERT_TRUE(failed.error) << url;
    EXPECT_EQ(failed.error->code(), code) << url;
    EXPECT_EQ(failed.error->userInfo().at(ns::URLError::failingURLStringKey).string() != nullptr, true);
  }
}

TEST_F(VXURLConnectionTests, EachStartEndsInExactlyOneReport) {
  auto made = connection("/stall");
  // Cancel before a start: the cancellation report.
  made->cancel();
  auto reports = delegate->reports(1);
  EXPECT_TRUE(reports[0].wasCanceled);
  EXPECT_FALSE(reports[0].body);

  // Cancel mid-request: only the cancellation report, also once the request has ended.
  made->download();
  const auto cancelled = made->runningTask();
  made->cancel();
  ASSERT_TRUE(cancelled->waitUntilCompleted(std::chrono::seconds(10)));
  made->waitForQueuedReports();
  reports = delegate->reports(2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].wasCanceled);

  // A second start while one runs replaces it without a report.
  made->download();
  const auto replaced = made->runningTask();
  made->download();
  ASSERT_NE(made->runningTask(), replaced);
  ASSERT_TRUE(replaced->waitUntilCompleted(std::chrono::seconds(10)));
  made->cancel();
  made->waitForQueuedReports();
  reports = delegate->reports(3);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_TRUE(reports[2].wasCanceled);

  // After completion a cancel still reports, once.
  auto quick = connection("/echo");
  quick->download();
  delegate->reports(4);
  quick->cancel();
  quick->waitForQueuedReports();
  reports = delegate->reports(5);
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_FALSE(reports[3].wasCanceled);
  EXPECT_TRUE(reports[4].wasCanceled);

  // Once the delegate is gone, nothing is reported.
  auto orphan = connection("/echo");
  auto gone = std::make_shared<RecordingDelegate>();
  orphan->setDelegate(gone);
  gone.reset();
  orphan->cancel();
  orphan->waitForQueuedReports();
  orphan->setDelegate(delegate);
  orphan->waitForQueuedReports();
  EXPECT_EQ(delegate->reports(5).size(), 5u);
}

TEST_F(VXURLConnectionTests, RedirectsAreFollowedAndLogged) {
  const auto logger = RecordingLogger::make();
  auto made = connection("/redirect");
  made->setLogger(logger);
  made->download();
  auto report = delegate->reports(1).back();
  ASSERT_FALSE(report.error);
  EXPECT_TRUE(report.body->starts_with("GET\n"));
  std::vector<std::string> messages;
  for (const auto& entry : logger->entries()) {
    messages.push_back(entry.message);
    EXPECT_EQ(entry.level, VXLogLevel::verbose);
    EXPECT_EQ(entry.category, "URL Connection");
    EXPECT_EQ(entry.details, "URL: " + server.url("/redirect"));
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"Starting download", "Performing redirect", "Did complete successfully"}));

  delegate = std::make_shared<RecordingDelegate>();
  auto posting = connection("/redirect-303");
  posting->postWithData(ns::Data::fromString("payload"));
  report = delegate->reports(1).back();
  ASSERT_FALSE(report.error);
  EXPECT_TRUE(report.body->starts_with("GET\n\n")) << "a 303 turns the POST into a GET without a body";

  // A cookie set on the way is sent on to the redirect's target, and kept nowhere after the load.
  delegate = std::make_shared<RecordingDelegate>();
  auto login = connection("/login");
  login->download();
  report = delegate->reports(1).back();
  ASSERT_FALSE(report.error);
  EXPECT_NE(report.body->find("Cookie: session=abc"), std::string::npos) << *report.body;
  delegate = std::make_shared<RecordingDelegate>();
  connection("/echo")->download();
  EXPECT_EQ(delegate->reports(1).back().body->find("Cookie:"), std::string::npos);

  delegate = std::make_shared<RecordingDelegate>();
  auto looping = connection("/loop");
  looping->download();
  report = delegate->reports(1).back();
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->code(), ns::URLError::httpTooManyRedirects);
}

TEST_F(VXURLConnectionTests, TheCallersFieldsStayWithTheirServer) {
  LoopbackHTTPServer other;
  other.routes().Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
    std::string text = request.method + "\n\n";
    for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
    response.set_content(text, "text/plain");
  });
  other.start();
  server.routes().Get("/away", [&](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(other.url("/echo"), 302);
  });
  const auto configuration = VXURLConnectionConfiguration::make(
      "Corvix/3", std::nullopt, Headers{{"Authorization", "Bearer secret"}, {"X-Extra", "1"}}, 0, false);
  struct Case {
    const char* path;
    std::string authorization;
  };
  for (const Case& c : {Case{"/redirect", "Bearer secret"}, Case{"/away", "(none)"}}) {
    delegate = std::make_shared<RecordingDelegate>();
    auto made = connection(c.path);
    made->setConfiguration(configuration);
    made->download();
    const auto report = delegate->reports(1).back();
    ASSERT_FALSE(report.error) << c.path;
    EXPECT_EQ(header(*report.body, "Authorization"), c.authorization) << c.path;
    EXPECT_EQ(header(*report.body, "User-Agent"), "Corvix/3") << c.path << ": the user agent stays";
  }
}

TEST_F(VXURLConnectionTests, EveryStepIsLoggedWithTheURL) {
  const auto logger = RecordingLogger::make();
  const auto messages = [&] {
    std::vector<std::string> texts;
    for (const auto& entry : logger->entries()) texts.push_back(entry.message);
    return texts;
  };
  auto posting = connection("/echo");
  posting->setLogger(logger);
  posting->postWithString("x");
  delegate->reports(1);
  posting->cancel();
  posting->waitForQueuedReports();
  posting.reset();
  EXPECT_EQ(messages(), (std::vector<std::string>{"Posting", "Did complete successfully", "Canceling", "Deiniting"}));

  const auto closed = LoopbackHTTPServer::closedPort();
  auto failing = VXURLConnection::make(ns::URL::withString("http://127.0.0.1:" + std::to_string(closed.port) + "/"));
  const auto second = RecordingLogger::make();
  failing->setLogger(second);
  failing->setDelegate(delegate);
  failing->download();
  delegate->reports(3);
  ASSERT_EQ(second->entries().size(), 2u);
  EXPECT_EQ(second->entries()[1].message, "Did complete with error");
}

TEST_F(VXURLConnectionTests, LogLinesHideCredentialsAndQueryValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://user:secret@example.test/path?token=abc&x=1#top", "https://example.test/path?token=***&x=***#top"},
      {"http://example.test/plain", "http://example.test/plain"},
      {"http://example.test/?flag", "http://example.test/?flag"},
      {"http://a@b@example.test:8080/", "http://example.test:8080/"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(VXURLConnection::loggableURL(url), shown) << url;
}

TEST_F(VXURLConnectionTests, AFieldThatCannotBeSentSendsNothing) {
  std::atomic<int> requests = 0;
  server.routes().set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
    ++requests;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const std::pair<std::optional<std::string>, Headers> cases[] = {
      {"Agent\r\nX-Injected: 1", {}},
      {std::nullopt, {{"X-Ok", "a\nb"}}},
      {std::nullopt, {{"Bad Name", "1"}}},
      {std::nullopt, {{"", "1"}}},
      {std::nullopt, {{"X-Nul", std::string("a\0b", 3)}}},
  };
  for (const auto& [agent, headers] : cases) {
    delegate = std::make_shared<RecordingDelegate>();
    auto made = connection("/echo");
    made->setConfiguration(VXURLConnectionConfiguration::make(agent, std::nullopt, headers, 0, false));
    made->download();
    const auto report = delegate->reports(1).back();
    ASSERT_TRUE(report.error);
    EXPECT_NE(report.error->localizedDescription().find("cannot be sent"), std::string::npos);
  }
  EXPECT_EQ(requests, 0);
}

TEST_F(VXURLConnectionTests, TheConfigurationThroughTheRuntime) {
  const objc::Value cls(&VXURLConnectionConfiguration::runtimeClass());
  const objc::Value good = objc::send(cls, "initWithUserAgent:contentType:headers:timeout:ignoreCertificateErrors:",
                                      "UA", objc::Value(), objc::Dictionary{{"X-A", "1"}}, std::nan(""), true);
  ASSERT_FALSE(good.isNil());
  EXPECT_EQ(objc::send<double>(good, "timeout"), 0) << "NaN counts as none";
  EXPECT_EQ(objc::send<bool>(good, "ignoreCertificateErrors"), true);
  EXPECT_TRUE(objc::send(cls, "initWithUserAgent:contentType:headers:timeout:ignoreCertificateErrors:", objc::Value(),
                         objc::Value(), objc::Dictionary{{"X-A", 1}}, 0.0, false)
                  .isNil());
  EXPECT_TRUE(objc::send(cls, "initWithUserAgent:contentType:headers:timeout:ignoreCertificateErrors:", objc::Value(),
                         objc::Value(), "not a dictionary", 0.0, false)
                  .isNil());
  const objc::Value shared = objc::send(cls, "default");
  EXPECT_EQ(shared.object()->get(), objc::send(cls, "default").object()->get());
  EXPECT_TRUE(objc::send(shared, "userAgent").isNil());
  EXPECT_TRUE(objc::send(objc::Value(&VXURLConnection::runtimeClass()), "initWithURL:", objc::Value()).isNil());
}

// An HTTPS server on a free loopback port with the given certificate chain (leaf first) and key.
class LoopbackHTTPSServer {
 public:
  LoopbackHTTPSServer(const std::string& chain, const std::string& key, std::string redirectTo = "") {
    std::ofstream(folder_ / "chain.pem") << chain;
    std::ofstream(folder_ / "key.pem") << key;
    server_ = std::make_unique<httplib::SSLServer>((folder_ / "chain.pem").c_str(), (folder_ / "key.pem").c_str());
    server_->set_keep_alive_max_count(1);
    server_->Get("/secure", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secret page", "text/plain");
    });
    server_->Get("/redirect", [target = std::move(redirectTo)](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(target, 302);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~LoopbackHTTPSServer() {
    server_->stop();
    thread_.join();
  }
  std::string url(const std::string& path = "/secure", const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

class VXURLConnectionTrustTests : public testing::Test {
 protected:
  void installAnchors(const std::string& pem) { std::ofstream(anchors.path() / "anchors.pem") << pem; }

  RecordingDelegate::Report download(const std::string& url, bool ignoreCertificateErrors = false) {
    delegate = std::make_shared<RecordingDelegate>();
    delegate->decision = decision;
    auto made = VXURLConnection::make(ns::URL::withString(url));
    made->setDelegate(delegate);
    logger = RecordingLogger::make();
    made->setLogger(logger);
    made->setConfiguration(
        VXURLConnectionConfiguration::make(std::nullopt, std::nullopt, std::nullopt, 0, ignoreCertificateErrors));
    made->download();
    return delegate->reports(1).back();
  }

  // What the last download logged.
  std::vector<std::string> logged() const {
    std::vector<std::string> messages;
    for (const auto& entry : logger->entries()) messages.push_back(entry.message);
    return messages;
  }

  objc::Ref<RecordingLogger> logger;
  ScopedEnvironmentVariable noProxy{"no_proxy", "*"};
  TemporaryFolder anchors;
  TemporaryFolder emptyFolder;
  ScopedEnvironmentVariable certFile{"SSL_CERT_FILE", (anchors.path() / "anchors.pem").c_str()};
  ScopedEnvironmentVariable certDir{"SSL_CERT_DIR", emptyFolder.path().c_str()};
  std::shared_ptr<RecordingDelegate> delegate;
  std::int64_t decision = 0;
};

TEST_F(VXURLConnectionTrustTests, DefaultHandlingTrustsTheSystemAnchorsOnly) {
  const auto chain = TestCertificates::makeChain("127.0.0.1");
  LoopbackHTTPSServer server(chain.leaf + chain.intermediate, chain.leafKey);
  installAnchors(chain.ca);
  auto report = download(server.url());
  ASSERT_FALSE(report.error) << report.error->localizedDescription();
  EXPECT_EQ(report.body, "secret page");
  EXPECT_EQ(delegate->trustQuestions, 1);
  // The download's worker may still hold the connection for a moment after the last report.
  ns::RunLoop::main().runUntil([&] { return logged().size() >= 4; }, std::chrono::seconds(5));
  EXPECT_EQ(logged(), (std::vector<std::string>{"Starting download", "Verifying server trust", "Did complete successfully",
                                               "Deiniting"}));

  installAnchors("");
  report = download(server.url());
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->domain(), ns::URLError::domain);
  EXPECT_EQ(report.error->code(), ns::URLError::serverCertificateUntrusted);
}

TEST_F(VXURLConnectionTrustTests, TheDelegatesDecisionSettlesTheHandshake) {
  const auto identity = TestCertificates::selfSignedIdentity("127.0.0.1");
  LoopbackHTTPSServer server(identity.certificate, identity.key);
  installAnchors("");
  const std::pair<std::int64_t, std::optional<std::int64_t>> cases[] = {
      {1, std::nullopt},
      {2, ns::URLError::cancelled},
      {0, ns::URLError::serverCertificateUntrusted},
      {7, ns::URLError::cancelled},
  };
  for (const auto& [answer, code] : cases) {
    decision = answer;
    const auto report = download(server.url());
    EXPECT_EQ(delegate->trustQuestions, 1) << answer;
    if (!code) {
      EXPECT_FALSE(report.error) << answer;
      EXPECT_EQ(report.body, "secret page");
    } else {
      ASSERT_TRUE(report.error) << answer;
      EXPECT_EQ(report.error->code(), *code) << answer;
      EXPECT_FALSE(report.wasCanceled);
    }
  }
}

TEST_F(VXURLConnectionTrustTests, ARedirectFromHTTPSToHTTPIsRefused) {
  LoopbackHTTPServer plain;
  plain.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("insecure", "text/plain");
  });
  plain.start();
  const auto identity = TestCertificates::selfSignedIdentity("127.0.0.1");
  LoopbackHTTPSServer server(identity.certificate, identity.key, plain.url("/page"));
  decision = 1;
  const auto report = download(server.url("/redirect"));
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->code(), ns::URLError::appTransportSecurityRequiresSecureConnection);
}

TEST_F(VXURLConnectionTrustTests, IgnoringCertificateErrorsNeverAsksTheDelegate) {
  const auto identity = TestCertificates::selfSignedIdentity("127.0.0.1");
  LoopbackHTTPSServer server(identity.certificate, identity.key);
  installAnchors("");
  decision = 2;
  const auto report = download(server.url(), true);
  ASSERT_FALSE(report.error) << report.error->localizedDescription();
  EXPECT_EQ(report.body, "secret page");
  EXPECT_EQ(delegate->trustQuestions, 0);
}

TEST_F(VXURLConnectionTrustTests, IgnoringCertificateErrorsCoversTheURLsOwnHostOnly) {
  const auto elsewhere = TestCertificates::selfSignedIdentity("localhost");
  LoopbackHTTPSServer other(elsewhere.certificate, elsewhere.key);
  const auto identity = TestCertificates::selfSignedIdentity("127.0.0.1");
  LoopbackHTTPSServer server(identity.certificate, identity.key, other.url("/secure", "localhost"));
  installAnchors("");
  decision = 2;
  const auto report = download(server.url("/redirect"), true);
  EXPECT_EQ(delegate->trustQuestions, 1) << "asked for the other host only";
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->code(), ns::URLError::cancelled);
}

TEST(VXURLConnectionRawReplyTests, OddRepliesEndCleanly) {
  ScopedEnvironmentVariable noProxy{"no_proxy", "*"};
  struct Case {
    const char* name;
    std::string reply;
    bool close;
    std::optional<std::string> domain;
    std::int64_t code;
    std::string body;
  };
  const Case cases[] = {
      {"a final 1xx with its body", "HTTP/1.1 199 Odd\r\nContent-Length: 5\r\n\r\nhello", false,
       VXURLConnection::serverSideErrorDomain, 199, "hello"},
      {"interim 100 before the reply", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
       false, std::nullopt, 0, "ok"},
      {"no status line", "garbage without a status line\r\n\r\n", true, ns::URLError::domain,
       ns::URLError::badServerResponse, ""},
      {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", true, ns::URLError::domain,
       ns::URLError::networkConnectionLost, "short"},
  };
  for (const auto& c : cases) {
    RawHTTPResponder responder(c.reply, c.close);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto made = VXURLConnection::make(ns::URL::withString(responder.url()));
    made->setDelegate(delegate);
    made->setConfiguration(VXURLConnectionConfiguration::make(std::nullopt, std::nullopt, std::nullopt, 5, false));
    made->download();
    const auto report = delegate->reports(1).back();
    if (!c.domain) {
      EXPECT_FALSE(report.error) << c.name << ": " << report.error->localizedDescription();
    } else {
      ASSERT_TRUE(report.error) << c.name;
      EXPECT_EQ(report.error->domain(), *c.domain) << c.name;
      EXPECT_EQ(report.error->code(), c.code) << c.name;
    }
    EXPECT_EQ(report.body.value_or(""), c.body) << c.name;
  }
}

}  // namespace
