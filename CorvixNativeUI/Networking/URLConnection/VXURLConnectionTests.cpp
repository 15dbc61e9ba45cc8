#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <thread>

#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Network/URLError.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/TemporaryFolder.h"

namespace {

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
  std::int64_t validateServerTrust(const VXURLConnectionRef&, const objc::Ref<VXSecurityTrust>&) override { return 0; }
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
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      server.holdUntilReleased();
      response.set_content("late", "text/plain");
    });
    routes.Get("/redirect", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo", 302); });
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

  delegate = std::make_shared<RecordingDelegate>();
  auto looping = connection("/loop");
  looping->download();
  report = delegate->reports(1).back();
  ASSERT_TRUE(report.error);
  EXPECT_EQ(report.error->code(), ns::URLError::httpTooManyRedirects);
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

}  // namespace
