/*
 * Exercises the sender end to end against servers on the loopback address, and with a hand-driven
 * transport where timing must be exact. The fixture makes reports with fixed facts and attaches a
 * recording delegate, which notes what it was told and whether that was on the main thread. Since
 * outcomes arrive on another thread, tests wait for a number of calls with calls(), and use
 * callsSoFar() where nothing more is expected. Expected bodies are spelled out by the tests
 * themselves, so a change in the wire format shows up.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportSender.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <thread>

#include "Platform/Dispatch/Thread.h"
#include "Platform/Network/URLError.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackHTTPServer.h"
#include "testsupport/LoopbackTCPListener.h"
#include "testsupport/RawHTTPResponder.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"

namespace {

using Sender = VXCrashReportSender;
// Content-Length is 2 for the two bytes of "ok"; it must change along with the body.
const std::string okReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

}  // namespace

// A crash log at a fixed path, or none.
class SenderTestsCrashLog final : public objc::Object, public VXCrashLog {
 public:
  explicit SenderTestsCrashLog(std::optional<std::string> path) : path_(std::move(path)) {}
  OBJC_OBJECT
  std::optional<ns::Date> timestamp() const override { return std::nullopt; }
  // The one answer the sender uses; the other overrides are there to satisfy the interface.
  std::optional<std::string> logFilePath() const override { return path_; }
  std::optional<std::string> logFileName() const override { return std::nullopt; }
  std::optional<std::string> logContent() override { return std::nullopt; }
  bool isDeletable() const override { return false; }
  bool deleteWithError(ns::ErrorRef&) override { return false; }

 private:
  std::optional<std::string> path_;
};

// What the sender tells, with the thread each call came on.
class SenderTestsDelegate final : public objc::Object, public VXCrashReportSenderDelegate {
 public:
  struct Call {
    std::string what;  // "will", "sent" or the error's description
    bool onMainThread;
    std::int64_t code = 0;
  };
  OBJC_OBJECT
  std::function<void(const objc::Ref<ns::MutableURLRequest>&)> changeRequest;

  // The hook runs before the call is recorded and still inside sendCrashReport, so its change is
  // in place when the transport gets the request.
  void willSendRequest(const objc::Ref<VXCrashReportSender>&, const objc::Ref<ns::MutableURLRequest>& request) override {
    if (changeRequest) changeRequest(request);
    add({"will", ns::Thread::isMainThread()});
  }
  void didFailWithError(const objc::Ref<VXCrashReportSender>&, const ns::ErrorRef& error) override {
    add({error->localizedDescription(), ns::Thread::isMainThread(), error->code()});
  }
  void didSendCrashReport(const objc::Ref<VXCrashReportSender>&) override { add({"sent", ns::Thread::isMainThread()}); }

  // The calls once there are `count` of them (fails the test after ten seconds).
  std::vector<Call> calls(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting, so calls that came earlier count at once and no
    // notification is missed. The answer is a copy taken under the lock.
    EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_.size() >= count; }))
        << calls_.size() << " of " << count << " calls";
    return calls_;
  }
  // Does not wait, so it can show that something was told synchronously or was not told at all.
  std::vector<Call> callsSoFar() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void add(Call call) {
    // Calls come from the sending thread and from the transport's thread, so the list needs the
    // lock.
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
};

// Declares the protocols to the runtime as well; C++ inheritance alone is not what a message
// sender by name would see.
OBJC_CLASS(SenderTestsCrashLog, "VXCrashReportSenderTestsCrashLog", .protocols = {"VXCrashLog"});
OBJC_CLASS(SenderTestsDelegate, "VXCrashReportSenderTestsDelegate", .protocols = {"VXCrashReportSenderDelegate"});

namespace {


class VXCrashReportSenderTests : public ::testing::Test {
 protected:
  // The same facts each time, so two reports give equal JSON whatever their log paths. The quotes
  // in the comment make the encoder escape something.
  objc::Ref<VXCrashReport> report(std::optional<std::string> logPath) const {
    return VXCrashReport::make(std::make_shared<SenderTestsCrashLog>(std::move(logPath)),
                               VXCrashReportAppInfo::make("Corvix", "com.example.corvix", "60001", "6.0"),
                               VXCrashReportSystemInfo::empty(), VXCrashReportUserInfo::make("a@b.c", "It \"crashed\""));
  }
  // The sender holds its delegate weakly; the fixture's delegate_ keeps it alive. A test that
  // replaces delegate_ must do so before calling this.
  objc::Ref<Sender> sender(const std::string& url, std::optional<std::string> logPath) {
    auto made = Sender::make(ns::URL::withString(url), report(std::move(logPath)));
    made->setDelegate(delegate_);
    return made;
  }
  std::string writeLog(const std::string& name, const std::string& bytes) const {
    const auto path = folder_ / name;
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the sender reads them.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Written out separately from the sender's own body builder, which would otherwise be compared
  // with itself.
  static std::string expectedBody(const std::string& boundary, const std::string& json,
                                  const std::optional<std::pair<std::string, std::string>>& file) {
    std::string body = "--" + boundary +
                       "\r\nContent-Disposition: form-data; name=\"jsondata\"\r\nContent-Type: text/plain; "
                       "charset=utf-8\r\n\r\n" +
                       json + "\r\n";
    if (file)
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"crashLog\"; filename=\"" + file->first +
              "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file->second + "\r\n";
    return body + "--" + boundary + "--\r\n";
  }
  static std::string header(const std::string& request, const std::string& name) {
    // The leading line break keeps the name from matching inside another header's value. The case
    // of the name has to match too.
    const auto at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "(none)";
    // The 4 covers the line break before the name and the colon and space after it: found at 10,
    // "Expect" with its six letters has its value at 20.
    const auto start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
  }
  // The first blank line ends the headers; the 4 skips its two line breaks.
  static std::string bodyOf(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

  // An asterisk asks for no proxy for any host, so a proxy set on the test machine does not come
  // between sender and loopback server.
  ScopedEnvironmentVariable noProxy_{"no_proxy", "*"};
  TemporaryFolder folder_;
  objc::Ref<SenderTestsDelegate> delegate_ = std::make_shared<SenderTestsDelegate>();
};

TEST_F(VXCrashReportSenderTests, TheBodyIsTheJSONPartThenTheLogFileByteForByte) {
  // Taken from a report of its own; it fits the log cases below too, because the log is not part
  // of the JSON.
  const std::string json = *report(std::nullopt)->jsonString();
  {
    RawHTTPResponder server(okReply);
    const auto sending = sender(server.url("/reports"), std::nullopt);
    sending->sendCrashReport();
    const auto request = server.request();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->starts_with("POST /reports HTTP/1.1\r\n")) << *request;
    EXPECT_EQ(header(*request, "Content-Type"), "multipart/form-data; boundary=0xKhTmLbOuNdArY");
    EXPECT_EQ(header(*request, "User-Agent"), "CorvaneAppsCrashReporter");
    // With no Expect header the body is sent without waiting for an interim 100 reply.
    EXPECT_EQ(header(*request, "Expect"), "(none)");
    EXPECT_EQ(bodyOf(*request), expectedBody("0xKhTmLbOuNdArY", json, std::nullopt));
    EXPECT_EQ(header(*request, "Content-Length"), std::to_string(bodyOf(*request).size()));
    const auto calls = delegate_->calls(2);
    EXPECT_EQ(calls[0].what, "will");
    EXPECT_TRUE(calls[0].onMainThread) << "told on the sending thread";
    EXPECT_EQ(calls[1].what, "sent");
    EXPECT_FALSE(calls[1].onMainThread) << "the outcome comes on the transport's thread";
  }
  // A log file goes as its last name and its bytes unchanged; a name that could break the header
  // is escaped.
  std::string bytes = "Process: Corvix\r\n\x00\xff binary";
  // The NUL at the end has to arrive as well, since the file's length and not a terminator bounds
  // the part.
  bytes.push_back('\0');
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Corvix.crash", "Corvix.crash"}, {"a\"b\r\nX-Forged: 1.crash", "a%22b%0D%0AX-Forged: 1.crash"}}) {
    RawHTTPResponder server(okReply);
    const auto sending = sender(server.url(), writeLog(name, bytes));
    sending->sendCrashReport();
    const auto request = server.request();
    ASSERT_TRUE(request);
    EXPECT_EQ(bodyOf(*request), expectedBody("0xKhTmLbOuNdArY", json, std::pair(shown, bytes))) << name;
  }
}

TEST_F(VXCrashReportSenderTests, ALogHoldingTheBoundaryGetsARandomOneInHeaderAndBody) {
  // Contains the line break, two hyphens and fixed boundary that boundaryFor searches for. Sent
  // with the fixed boundary, the log would end its own part early.
  const std::string bytes = "before\r\n--0xKhTmLbOuNdArY--\r\nafter";
  RawHTTPResponder server(okReply);
  const auto sending = sender(server.url(), writeLog("tricky.crash", bytes));
  sending->sendCrashReport();
  const auto request = server.request();
  ASSERT_TRUE(request);
  const std::string type = header(*request, "Content-Type");
  // Skips the nine characters of "boundary=". The body is then compared using the boundary the
  // header announced, so a mismatch between the two fails.
  const std::string boundary = type.substr(type.find("boundary=") + 9);
  EXPECT_NE(boundary, "0xKhTmLbOuNdArY");
  // The fixed text has 15 characters and the random part 32, so 47 are expected; the limit leaves
  // room for another length.
  EXPECT_GT(boundary.size(), 24u);
  EXPECT_EQ(bodyOf(*request),
            expectedBody(boundary, *report(std::nullopt)->jsonString(), std::pair(std::string("tricky.crash"), bytes)));
}

TEST_F(VXCrashReportSenderTests, AFiveMegabyteLogArrivesWhole) {
  std::string bytes(5 * 1024 * 1024, 'x');
  // Marks every 4093rd byte with a letter that depends on its position: a, l, w, h and so on, as
  // 4093 leaves 11 when divided by 26. A lost or swapped stretch then breaks the match, which a
  // run of x alone might hide.
  for (std::size_t i = 0; i < bytes.size(); i += 4093) bytes[i] = static_cast<char>('a' + i % 26);
  RawHTTPResponder server(okReply);
  const auto sending = sender(server.url(), writeLog("big.crash", bytes));
  sending->sendCrashReport();
  const auto request = server.request(std::chrono::seconds(20));
  ASSERT_TRUE(request);
  EXPECT_NE(bodyOf(*request).find(bytes), std::string::npos);
  EXPECT_EQ(delegate_->calls(2)[1].what, "sent");
}

TEST_F(VXCrashReportSenderTests, OnlyTheExactReplyOkSucceedsWhateverTheStatus) {
  LoopbackHTTPServer server;
  struct Reply {
    const char* path;
    int status;
    std::string body;
    std::string outcome;
  };
  // The two "ok" rows differ in status alone and both succeed; case, a newline or a trailing blank
  // is enough to fail. The binary row shows the prefix alone, as its bytes are not UTF-8.
  const Reply replies[] = {
      {"/ok", 200, "ok", "sent"},
      {"/ok500", 500, "ok", "sent"},
      {"/upper", 200, "OK", "Unrecognized response from server: OK"},
      {"/newline", 200, "ok\n", "Unrecognized response from server: ok\n"},
      {"/blank", 200, "ok ", "Unrecognized response from server: ok "},
      {"/empty", 200, "", "Unrecognized response from server: "},
      {"/binary", 200, "\xff\xfe ok", "Unrecognized response from server: "},
  };
  for (const auto& r : replies)
    server.routes().Post(r.path, [r](const httplib::Request&, httplib::Response& response) {
      response.status = r.status;
      response.set_content(r.body, "text/plain");
    });
  server.start();
  for (const auto& r : replies) {
    // A fresh recorder for each reply, so calls(2) counts this send alone and index 1 is its
    // outcome.
    delegate_ = std::make_shared<SenderTestsDelegate>();
    const auto sending = sender(server.url(r.path), std::nullopt);
    sending->sendCrashReport();
    const auto calls = delegate_->calls(2);
    EXPECT_EQ(calls[1].what, r.outcome) << r.path;
    EXPECT_FALSE(calls[1].onMainThread);
  }
}

TEST_F(VXCrashReportSenderTests, ARefusedConnectionReportsTheTransportsError) {
  const auto sending = sender("http://127.0.0.1:" + std::to_string(LoopbackTCPListener::closedPort()) + "/", std::nullopt);
  sending->sendCrashReport();
  const auto calls = delegate_->calls(2);
  // Compares the code and not the description, whose wording belongs to the transport.
  EXPECT_EQ(calls[1].code, ns::URLError::cannotConnectToHost) << calls[1].what;
}

TEST_F(VXCrashReportSenderTests, AnUnreadableLogFailsBeforeAnyRequestOnTheCallingThread) {
  // A FIFO without a writer would block a plain open for reading, so a sender that tried it would
  // hang this test.
  const auto fifo = folder_ / "pipe.crash";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "folder.crash");
  // Four ways to fail: a missing file, a FIFO, a folder and a readable file whose name is not
  // UTF-8.
  for (const std::string& path :
       {(folder_ / "deleted.crash").string(), fifo.string(), (folder_ / "folder.crash").string(),
        writeLog("name-\xff.crash", "x")}) {
    delegate_ = std::make_shared<SenderTestsDelegate>();
    const auto sending = sender("http://127.0.0.1:1/", path);
    sending->sendCrashReport();
    // Read without waiting: the failure must already have been told when sendCrashReport returns.
    // A single call also proves that willSendRequest was not sent.
    const auto calls = delegate_->callsSoFar();
    ASSERT_EQ(calls.size(), 1u) << path << ": told before sendCrashReport returned, and nothing more";
    EXPECT_EQ(calls[0].what, "Failed to retrieve form data");
    EXPECT_TRUE(calls[0].onMainThread);
  }
  // Text that cannot be JSON fails the same way.
  const auto broken = Sender::make(
      ns::URL::withString("http://127.0.0.1:1/"),
      VXCrashReport::make(std::make_shared<SenderTestsCrashLog>(std::nullopt), VXCrashReportAppInfo::make("", "", "", ""),
                          VXCrashReportSystemInfo::make("", "Model \xff", ""), VXCrashReportUserInfo::make("", "")));
  // This sender was made without the fixture's helper, so its delegate has to be attached by hand.
  delegate_ = std::make_shared<SenderTestsDelegate>();
  broken->setDelegate(delegate_);
  broken->sendCrashReport();
  ASSERT_EQ(delegate_->callsSoFar().size(), 1u);
  EXPECT_EQ(delegate_->callsSoFar()[0].what, "Failed to retrieve form data");
}

TEST_F(VXCrashReportSenderTests, TheDelegatesNewURLIsWhereTheReportGoes) {
  RawHTTPResponder elsewhere(okReply);
  // The sender hands the very request object it showed the delegate to the transport, so setting
  // its URL redirects the transfer away from the endpoint given below.
  delegate_->changeRequest = [&](const objc::Ref<ns::MutableURLRequest>& request) {
    request->setURL(ns::URL::withString(elsewhere.url("/moved")));
  };
  const auto sending = sender("http://127.0.0.1:1/", std::nullopt);
  sending->sendCrashReport();
  const auto request = elsewhere.request();
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->starts_with("POST /moved HTTP/1.1\r\n"));
  EXPECT_EQ(delegate_->calls(2)[1].what, "sent");
}

TEST_F(VXCrashReportSenderTests, AReleasedOrCancelledSenderReportsNothing) {
  // Holds the latest completion so the test can answer a transfer exactly when it chooses, even
  // after the sender is gone or cancelled.
  ns::URLSession::DataCompletion pending;
  int cancelled = 0;
  const auto manual = [&](const objc::Ref<ns::URLRequest>&, ns::URLSession::DataCompletion completion) {
    pending = std::move(completion);
    // Counts how often the sender uses the cancel function it was given.
    return std::function<void()>([&] { ++cancelled; });
  };
  auto released = Sender::make(ns::URL::withString("http://127.0.0.1:1/"), report(std::nullopt), manual);
  released->setDelegate(delegate_);
  released->sendCrashReport();
  released.reset();
  // The test held the last strong reference, so the completion finds the weak one empty and
  // returns before looking at the reply.
  pending(ns::Data::fromString("ok"), nullptr);

  const auto stopped = Sender::make(ns::URL::withString("http://127.0.0.1:1/"), report(std::nullopt), manual);
  stopped->setDelegate(delegate_);
  stopped->sendCrashReport();
  stopped->cancel();
  // Exactly one also shows that releasing the first sender did not call its cancel function.
  EXPECT_EQ(cancelled, 1);
  // This completion carries generation 0 while the sender is now at 1, so even a good reply is
  // dropped.
  pending(ns::Data::fromString("ok"), nullptr);
  EXPECT_EQ(delegate_->callsSoFar().size(), 2u) << "only the two willSendRequest calls";

  // Neither bytes nor an error still tells the delegate, so nobody waits forever.
  stopped->sendCrashReport();
  pending(std::nullopt, nullptr);
  EXPECT_EQ(delegate_->callsSoFar().back().what, "Unrecognized response from server: ");

  // A real transfer cancelled while the server holds its reply: the connection closes, nothing is told.
  RawHTTPResponder held(okReply, false, true);
  const auto live = sender(held.url(), std::nullopt);
  // The recorder already holds calls from the steps above, so the live transfer is measured by the
  // increase.
  const auto before = delegate_->callsSoFar().size();
  live->sendCrashReport();
  ASSERT_TRUE(held.request());
  live->cancel();
  EXPECT_TRUE(held.clientClosed());
  held.release();
  EXPECT_EQ(delegate_->callsSoFar().size(), before + 1) << "only willSendRequest";
}

TEST_F(VXCrashReportSenderTests, CancelRacesTheReplyWithoutHarm) {
  // The reply arrives on the transport's thread while this one cancels and drops the delegate.
  for (int i = 0; i < 20; ++i) {
    RawHTTPResponder server(okReply);
    const auto racing = sender(server.url(), std::nullopt);
    racing->sendCrashReport();
    // Cancelling only after the request has arrived places it close to the reply, so over the
    // twenty rounds either side may come first.
    ASSERT_TRUE(server.request());
    racing->setDelegate(nullptr);
    racing->cancel();
  }
  // A reply that won the race may still have been told; a cancelled one never turns into a failure.
  for (const auto& call : delegate_->callsSoFar()) EXPECT_TRUE(call.what == "will" || call.what == "sent") << call.what;
}

TEST_F(VXCrashReportSenderTests, TheManagedProgramReachesItByNameWithAForeignDelegate) {
  RawHTTPResponder server(okReply);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> heard;
  // Stands for a delegate with no C++ type: calls reach it as a selector and a list of values, and
  // the adapter has to translate them.
  const auto foreign = objc::ForeignObject::make(
      {"VXCrashReportSenderDelegate"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
        // The sender is the first argument and the request the second, hence args[1].
        if (std::string(selector.name()) == "crashReportSender:willSendRequest:") {
          EXPECT_EQ(objc::send<std::string>(args[1], "HTTPMethod"), "POST");
        }
        std::lock_guard lock(mutex);
        heard.emplace_back(selector.name());
        changed.notify_all();
        return objc::Value();
      });
  // Goes through the class and method names, so the registration table is tested along with the
  // sender.
  const objc::Value made = objc::send(objc::getClass("VXCrashReportSender"), "initWithEndpointURL:crashReport:",
                                      ns::URL::withString(server.url()), report(std::nullopt));
  objc::send(made, "setDelegate:", foreign);
  objc::send(made, "sendCrashReport");
  std::unique_lock lock(mutex);
  // Each wake-up tests the size again, since the two messages come separately and from different
  // threads.
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return heard.size() == 2; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"crashReportSender:willSendRequest:", "crashReportSenderDidSendCrashReport:"}));
  // The constructor's argument check must also reach a caller that sends messages by name, as an
  // exception it can catch.
  EXPECT_THROW(objc::send(objc::getClass("VXCrashReportSender"), "initWithEndpointURL:crashReport:", objc::Value(),
                          report(std::nullopt)),
               ns::Exception);
}

// An HTTPS server on loopback that answers "ok" to a POST and counts the reports it received.
class LoopbackHTTPSReceiver {
 public:
  LoopbackHTTPSReceiver(const std::string& chain, const std::string& key, std::string redirectTo) {
    // Both files must be complete before the SSL server is constructed, because it loads them
    // there.
    std::ofstream(folder_ / "chain.pem") << chain;
    std::ofstream(folder_ / "key.pem") << key;
    server_ = std::make_unique<httplib::SSLServer>((folder_ / "chain.pem").c_str(), (folder_ / "key.pem").c_str());
    // One request per connection, so a later send cannot reuse a connection that was verified
    // under earlier anchors.
    server_->set_keep_alive_max_count(1);
    server_->Post("/reports", [this](const httplib::Request& request, httplib::Response& response) {
      if (request.has_file("jsondata")) ++bodies;
      response.set_content("ok", "text/plain");
    });
    // Status 307 keeps the method and the body, so a client that followed it would post the whole
    // report to the target.
    server_->Post("/redirect", [target = std::move(redirectTo)](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(target, 307);
    });
    // Binding first gives a free port to build URLs from; only then does the thread start to
    // listen, and the constructor waits until the server is running.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~LoopbackHTTPSReceiver() {
    // Stop must precede the join: the thread stays in its listening loop until told to end, and
    // destroying a joinable thread would terminate the program.
    server_->stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  // Raised on a server thread and read by the test, hence atomic.
  std::atomic<int> bodies = 0;

 private:
  TemporaryFolder folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(VXCrashReportSenderTests, HTTPSIsVerifiedAndNeverFallsBackToHTTP) {
  TemporaryFolder anchors;
  TemporaryFolder noFolder;
  // These variables replace OpenSSL's default certificate locations, so the machine's own trust
  // store plays no part and the test alone decides which authority is accepted.
  const ScopedEnvironmentVariable certFile("SSL_CERT_FILE", (anchors.path() / "anchors.pem").c_str());
  const ScopedEnvironmentVariable certDir("SSL_CERT_DIR", noFolder.path().c_str());
  const auto chain = TestCertificates::makeChain("127.0.0.1");
  RawHTTPResponder plain(okReply);
  // The server presents the leaf and the intermediate; the client has to find the authority among
  // its anchors to complete the chain.
  LoopbackHTTPSReceiver server(chain.leaf + chain.intermediate, chain.leafKey, plain.url("/insecure"));

  std::ofstream(anchors.path() / "anchors.pem") << chain.ca;
  const auto trusted = sender(server.url("/reports"), std::nullopt);
  trusted->sendCrashReport();
  EXPECT_EQ(delegate_->calls(2)[1].what, "sent");
  EXPECT_EQ(server.bodies, 1);

  // Redirected to plain HTTP: not followed, so the report never leaves without TLS.
  delegate_ = std::make_shared<SenderTestsDelegate>();
  const auto redirected = sender(server.url("/redirect"), std::nullopt);
  redirected->sendCrashReport();
  // Asks just that the report is not counted as sent, leaving open which error the refused
  // redirect gives.
  EXPECT_NE(delegate_->calls(2)[1].what, "sent");
  // No waiting is needed: the outcome has been told by now, so a followed redirect would already
  // have reached the plain server.
  EXPECT_FALSE(plain.request(std::chrono::milliseconds(0)));

  // Opening the file truncates it, so the authority that vouched for the same server above is gone
  // and verification has to fail.
  std::ofstream(anchors.path() / "anchors.pem") << "";
  delegate_ = std::make_shared<SenderTestsDelegate>();
  const auto untrusted = sender(server.url("/reports"), std::nullopt);
  untrusted->sendCrashReport();
  EXPECT_EQ(delegate_->calls(2)[1].code, ns::URLError::serverCertificateUntrusted) << delegate_->calls(2)[1].what;
  // Still the one from the first send: verification failed during the handshake, before any part
  // of the report was written.
  EXPECT_EQ(server.bodies, 1) << "no body went to the untrusted server";
}

}  // namespace
