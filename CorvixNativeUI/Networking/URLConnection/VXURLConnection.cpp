/*
 * Runs one request at a time for a fixed URL and turns the session's callbacks into delegate
 * reports. The download and post methods build a request from the configuration and hand it to
 * startTask, which retires the previous session, resets the state under the mutex and starts a new
 * task. The callbacks run on a serial queue and compare their task with the current one, so events
 * of a replaced or canceled request change nothing. didComplete or cancel then ends the request
 * with a report. The mutex is not recursive and is released before the delegate, the logger or the
 * session is called.
 */
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/MutableURLRequest.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXURLConnection,
         .protocols = {"NSURLSessionDelegate", "NSURLSessionDataDelegate"},
         .instanceMethods = {
             {"initWithURL:",
              [](VXURLConnection& self, const objc::Ref<ns::URL>& url) -> objc::Id {
                // A null URL makes the initializer answer nil, as make returns nothing for one.
                return self.initWithURL(url) ? self.self() : nullptr;
              }},
             {"url", &VXURLConnection::url},
             {"configuration", &VXURLConnection::configuration},
             {"setConfiguration:", &VXURLConnection::setConfiguration},
             {"delegate", &VXURLConnection::delegate},
             {"setDelegate:", &VXURLConnection::setDelegate},
             {"logger", &VXURLConnection::logger},
             {"setLogger:", &VXURLConnection::setLogger},
             {"download", &VXURLConnection::download},
             {"postWithString:error:",
              [](VXURLConnection& self, const std::optional<std::string>& text) {
                // Nil text posts like "", with an empty body.
                return self.postWithString(text.value_or(""));
              }},
             {"postWithData:",
              [](VXURLConnection& self, const std::optional<ns::Data>& data) { self.postWithData(data.value_or(ns::Data())); }},
             {"cancel", &VXURLConnection::cancel},
             objc::unavailableInit(),
         });

namespace {

// Makes room in the body for `total` bytes. A large body is written into pages it has never
// touched: taking them as huge pages costs one fault per 2 MiB instead of one per 4 KiB, which was
// most of the time a large download spent in this process. Only whole huge pages inside the
// buffer are advised; the advice is a hint the kernel may ignore.
void reserveBody(std::vector<std::uint8_t>& body, std::size_t total) {
  // A buffer that is already large enough keeps its pages and gets no second advice.
  if (total <= body.capacity()) return;
  body.reserve(total);
  constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
  // From 4 MiB on, a buffer contains a whole aligned 2 MiB page wherever it starts.
  if (body.capacity() < 2 * hugePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(body.data());
  // Rounds the start up and the end down to 2 MiB. A buffer from 5 MiB to 11 MiB gives 6 MiB to 10
  // MiB, so two huge pages are advised and the edges are left alone.
  const std::uintptr_t from = (start + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t to = (start + body.capacity()) & ~(hugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Holds the delegate through one report. Delegates may own views, whose teardown belongs to the main
// thread: when the owner lets go during the report, the last reference goes there, not on this queue.
class HeldDelegate {
 public:
  explicit HeldDelegate(objc::Ref<VXURLConnectionDelegate> delegate) : delegate_(std::move(delegate)) {}
  // Without copies there is one holder for each report, and its destructor alone decides where the
  // reference is released.
  HeldDelegate(const HeldDelegate&) = delete;
  HeldDelegate& operator=(const HeldDelegate&) = delete;
  ~HeldDelegate() {
    // The block does nothing; it only carries the reference to the main queue, to be released
    // there. On the main thread the member is destroyed in place.
    if (delegate_ && !ns::Thread::isMainThread()) dispatch::Queue::main().async([held = std::move(delegate_)] {});
  }
  explicit operator bool() const { return static_cast<bool>(delegate_); }
  VXURLConnectionDelegate* operator->() const { return delegate_.get(); }

 private:
  objc::Ref<VXURLConnectionDelegate> delegate_;
};

// Created on first use and shared by all connections; the language makes the initialization of a
// local static thread-safe.
const objc::Ref<VXLogCategory>& category() {
  static const objc::Ref<VXLogCategory> shared = VXLogCategory::make("URL Connection");
  return shared;
}

}  // namespace

// Begins with the default configuration, and setConfiguration puts it back for null, so
// configuration_ is never null and is read without a check.
VXURLConnection::VXURLConnection() : configuration_(VXURLConnectionConfiguration::defaultConfiguration()) {
  delegateQueue_ = ns::OperationQueue::make();
  delegateQueue_->setName(delegateQueueName);
  delegateQueue_->setQualityOfService(-1);
  // One callback at a time: the body and the reports arrive in order.
  delegateQueue_->setMaxConcurrentOperationCount(1);
}

// The members still exist while a destructor's body runs, so the logger and the URL can be used
// here.
VXURLConnection::~VXURLConnection() { logVerbose("Deiniting"); }

objc::Ref<VXURLConnection> VXURLConnection::make(objc::Ref<ns::URL> url) {
  if (!url) return nullptr;
  auto connection = std::make_shared<VXURLConnection>();
  connection->url_ = std::move(url);
  return connection;
}

// Must run before the connection is shared or started, because url_ is read without the mutex
// everywhere else.
bool VXURLConnection::initWithURL(const objc::Ref<ns::URL>& url) {
  url_ = url;
  return url_ != nullptr;
}

// Returns a strong reference taken under the lock, so a concurrent setConfiguration cannot free
// the object while the caller reads it.
objc::Ref<VXURLConnectionConfiguration> VXURLConnection::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void VXURLConnection::setConfiguration(objc::Ref<VXURLConnectionConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = configuration ? std::move(configuration) : VXURLConnectionConfiguration::defaultConfiguration();
}

// Promotes the weak reference; the result is null once the delegate has gone, so callers have to
// test it.
objc::Ref<VXURLConnectionDelegate> VXURLConnection::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void VXURLConnection::setDelegate(const objc::Ref<VXURLConnectionDelegate>& delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

objc::Ref<VXLogger> VXURLConnection::logger() const {
  std::lock_guard lock(mutex_);
  return logger_;
}

void VXURLConnection::setLogger(objc::Ref<VXLogger> logger) {
  std::lock_guard lock(mutex_);
  logger_ = std::move(logger);
}

objc::Ref<ns::URLSessionDataTask> VXURLConnection::runningTask() const {
  std::lock_guard lock(mutex_);
  return task_;
}

std::string VXURLConnection::loggableURL(const std::string& url) {
  std::string text = url;
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd != std::string::npos) {
    const std::size_t authority = schemeEnd + 3;
    const std::size_t authorityEnd = std::min(text.find_first_of("/?#", authority), text.size());
    // Takes the last "@" of the authority, so a password that contains one is removed whole. The
    // bounds check below ignores an "@" found before the authority, which can happen when the
    // authority is empty.
    const std::size_t at = text.rfind('@', authorityEnd - 1);
    if (at != std::string::npos && at >= authority && at < authorityEnd) text.erase(authority, at + 1 - authority);
  }
  const std::size_t query = text.find('?');
  if (query == std::string::npos) return text;
  // Without a fragment find gives npos, and the minimum turns that into the end of the text.
  const std::size_t fragment = std::min(text.find('#', query), text.size());
  std::string masked = text.substr(0, query + 1);
  std::size_t start = query + 1;
  // An empty query or a trailing "&" yields one empty pair, which adds nothing. The last pair sets
  // start to fragment + 1, which ends the loop.
  while (start <= fragment) {
    const std::size_t end = std::min(text.find('&', start), fragment);
    const std::string pair = text.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    masked += equals == std::string::npos ? pair : pair.substr(0, equals) + "=***";
    if (end < fragment) masked += '&';
    start = end + 1;
  }
  return masked + text.substr(fragment);
}

std::string VXURLConnection::hostOf(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return "";
  std::size_t start = schemeEnd + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.rfind('@', end - 1);
  if (at != std::string::npos && at >= start && at < end) start = at + 1;
  std::string authority = url.substr(start, end - start);
  // Bracketed addresses must be handled before the cut at the first colon, since they contain
  // colons themselves: "[::1]:443" gives "::1".
  if (authority.starts_with('[')) return authority.substr(1, authority.find(']') - 1);
  authority = authority.substr(0, authority.find(':'));
  std::transform(authority.begin(), authority.end(), authority.begin(), [](unsigned char c) { return std::tolower(c); });
  return authority;
}

// Copies the logger out under the lock and logs after releasing it, so a logger may call back into
// the connection. Callers must not hold mutex_, or this would deadlock.
void VXURLConnection::logVerbose(const std::string& message) const {
  objc::Ref<VXLogger> logger;
  {
    std::lock_guard lock(mutex_);
    logger = logger_;
  }
  if (!logger) return;
  logger->log(message, VXLogLevel::verbose, category(), "URL: " + loggableURL(url_ ? url_->absoluteString() : ""));
}

// Builds a new request on each call from one snapshot of the configuration. The time-out starts at
// 60 seconds and only a positive setting replaces it: 5 gives 5, while 0 or -1 leaves 60.
objc::Ref<ns::URLRequest> VXURLConnection::baseRequest() const {
  const auto configuration = this->configuration();
  auto request = std::make_shared<ns::MutableURLRequest>(url_, ns::URLRequest::CachePolicy::useProtocolCachePolicy, 60.0);
  if (const auto& agent = configuration->userAgent(); agent && !agent->empty())
    request->setValueForHTTPHeaderField(*agent, "User-Agent");
  if (const auto& type = configuration->contentType(); type && !type->empty())
    request->setValueForHTTPHeaderField(*type, "Content-Type");
  if (configuration->timeout() > 0) request->setTimeoutInterval(configuration->timeout());
  return request;
}

namespace {

// Compares without regard to case, as HTTP field names require. baseConfiguration takes the fields
// this accepts, while startTask and willPerformRedirect handle the others, so all three must use
// the same test.
bool isAgentOrType(const std::string& name) {
  const auto same = [&](std::string_view other) {
    // The size comparison comes first because std::equal gets no end for the second range and
    // would otherwise read past it.
    return name.size() == other.size() && std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return same("User-Agent") || same("Content-Type");
}

std::string originOf(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return url;
  std::string scheme = url.substr(0, schemeEnd);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t start = schemeEnd + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  std::string authority = url.substr(start, end - start);
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string port;
  // The last colon introduces a port only if no "]" follows it. "[::1]" therefore keeps its
  // colons, while "[::1]:8443" is split into "[::1]" and "8443".
  if (const auto colon = authority.rfind(':'); colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    port = authority.substr(colon + 1);
    authority.erase(colon);
  }
  if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
  std::transform(authority.begin(), authority.end(), authority.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme + "://" + authority + ":" + port;
}

}  // namespace

// The user agent and content type, also from the caller's fields, go to the session and stay on
// every redirect; the caller's other fields travel with the request, which drops them on the way
// to another server.
ns::URLSessionConfiguration VXURLConnection::baseConfiguration() const {
  const auto configuration = this->configuration();
  ns::URLSessionConfiguration session;
  if (const auto& agent = configuration->userAgent(); agent && !agent->empty())
    session.additionalHTTPHeaders["User-Agent"] = *agent;
  if (const auto& type = configuration->contentType(); type && !type->empty())
    session.additionalHTTPHeaders["Content-Type"] = *type;
  for (const auto& [name, value] : configuration->headers().value_or(VXURLConnectionConfiguration::Headers{}))
    if (isAgentOrType(name)) session.additionalHTTPHeaders[name] = value;
  // With 0 or less the session keeps its own default.
  if (configuration->timeout() > 0) session.timeoutIntervalForRequest = configuration->timeout();
  return session;
}

// Ends whatever is running, then either queues an error report or starts a task in a new session.
// Each start makes its own session because the configuration may have changed since the last one.
void VXURLConnection::startTask(const objc::Ref<ns::URLRequest>& request) {
  objc::Ref<ns::URLSession> previous;
  // Asked before the lock is taken, because configuration() locks the same mutex.
  const auto invalid = configuration()->invalidField();
  {
    std::lock_guard lock(mutex_);
    previous = std::move(session_);
    // From here on isCurrent rejects the old task's callbacks, even those that arrive before the
    // session below is canceled.
    task_ = nullptr;
    receivedData_.clear();
    expectedBytes_ = 0;
    response_ = nullptr;
  }
  // A request still running ends without a report: its late callbacks are not this start's.
  if (previous) previous->invalidateAndCancel();
  // The error goes through the delegate queue, so the delegate hears of it where it gets its other
  // reports and not from inside download or a post.
  if (invalid) {
    const auto error = vx_errorWithDescription("The header field \"" + *invalid + "\" cannot be sent");
    // A weak reference, so a waiting report does not keep the connection alive; if the connection
    // has gone, nobody is told.
    delegateQueue_->addOperation([weak = objc::Weak<VXURLConnection>(std::static_pointer_cast<VXURLConnection>(self())), error] {
      const auto self = weak.lock();
      const HeldDelegate delegate(self ? self->delegate() : nullptr);
      if (delegate) delegate->didFinish(self, ns::Data(), error, false);
    });
    return;
  }
  auto withFields = request->copy(true);
  // The loop runs over the copy of the map that value_or returns, so the temporary configuration
  // reference may go before the loop ends.
  for (const auto& [name, value] : configuration()->headers().value_or(VXURLConnectionConfiguration::Headers{}))
    if (!isAgentOrType(name)) withFields->setValueForHTTPHeaderField(value, name);
  auto session = ns::URLSession::make(baseConfiguration(), std::static_pointer_cast<VXURLConnection>(self()), delegateQueue_);
  auto task = session->dataTask(withFields);
  {
    // The task must be stored before resume: a callback arriving earlier would fail isCurrent and
    // be lost.
    std::lock_guard lock(mutex_);
    session_ = session;
    task_ = task;
  }
  task->resume();
}

void VXURLConnection::download() {
  logVerbose("Starting download");
  startTask(baseRequest());
}

// Invalid UTF-8 is replaced rather than refused, so the result is always success.
ns::Result<void> VXURLConnection::postWithString(const std::string& text) {
  postWithData(ns::Data::fromString(ns::text::replacingInvalidUTF8(text)));
  return {};
}

void VXURLConnection::postWithData(const ns::Data& data) {
  logVerbose("Posting");
  // baseRequest has just created this object and nobody else holds it, so it can be changed in
  // place.
  auto request = std::const_pointer_cast<ns::URLRequest>(baseRequest());
  request->setHTTPMethod("POST");
  request->setHTTPBody(data);
  startTask(request);
}

// Clears task_ before canceling the session, so the completion that the canceling causes is
// ignored and only the report queued here is sent. That report has no data and no error, and it is
// queued even if no request was running.
void VXURLConnection::cancel() {
  logVerbose("Canceling");
  objc::Ref<ns::URLSession> session;
  {
    std::lock_guard lock(mutex_);
    session = std::move(session_);
    task_ = nullptr;
  }
  if (session) session->invalidateAndCancel();
  delegateQueue_->addOperation([weak = objc::Weak<VXURLConnection>(std::static_pointer_cast<VXURLConnection>(self()))] {
    const auto self = weak.lock();
    const HeldDelegate delegate(self ? self->delegate() : nullptr);
    if (delegate) delegate->didFinish(self, std::nullopt, nullptr, true);
  });
}

// Compares addresses. While the connection is idle task_ is null and matches no task.
bool VXURLConnection::isCurrent(const ns::URLSessionDataTask& task) const {
  std::lock_guard lock(mutex_);
  return task_.get() == &task;
}

void VXURLConnection::didReceiveResponse(ns::URLSessionDataTask& task, const objc::Ref<ns::URLResponse>& response) {
  if (!isCurrent(task)) return;
  std::lock_guard lock(mutex_);
  receivedData_.clear();
  // A length of 0 or less counts as unknown: nothing is reserved and progress stays at 0. If 1 GiB
  // is announced, 256 MiB are reserved here and didReceiveData grows the buffer as bytes arrive.
  expectedBytes_ = response ? response->expectedContentLength() : -1;
  // Room for the announced body, within reason: the length is the server's word.
  if (expectedBytes_ > 0) reserveBody(receivedData_, static_cast<std::size_t>(std::min<std::int64_t>(expectedBytes_, 256 << 20)));
  response_ = response;
}

void VXURLConnection::didReceiveData(ns::URLSessionDataTask& task, const ns::Data& data) {
  if (!isCurrent(task)) return;
  double progress = 0;
  {
    std::lock_guard lock(mutex_);
    // Growing by doubling, as the vector would, but through the same reservation.
    if (receivedData_.size() + data.size() > receivedData_.capacity())
      reserveBody(receivedData_, std::max(receivedData_.size() + data.size(), 2 * receivedData_.capacity()));
    // The capacity now suffices, so insert does not reallocate on its own: with 4 MiB full and 16
    // KiB arriving, 8 MiB have just been reserved.
    receivedData_.insert(receivedData_.end(), data.bytes().begin(), data.bytes().end());
    if (expectedBytes_ > 0)
      progress = static_cast<double>(receivedData_.size()) / static_cast<double>(expectedBytes_) * 100;
  }
  // 300 of 1200 bytes give 25. A body longer than announced, say 1500 of 1200, would give 125 and
  // is reported as 100.
  progress = std::clamp(progress, 0.0, 100.0);
  // Runs without the lock, so the delegate may call cancel or a setter from its progress method.
  if (const HeldDelegate delegate(this->delegate()); delegate)
    delegate->progressDidChange(std::static_pointer_cast<VXURLConnection>(self()), progress);
}

// Asks in a fixed order: the configuration's setting for the URL's own host, then the delegate,
// then the platform's default check if there is no delegate. The serial queue waits for the
// delegate's answer, so no other callback runs meanwhile.
ns::URLSessionDelegate::Disposition VXURLConnection::didReceiveServerTrust(ns::URLSessionDataTask& task,
                                                                          const objc::Ref<ns::Trust>& trust) {
  if (!trust || !isCurrent(task)) return Disposition::performDefaultHandling;
  logVerbose("Verifying server trust");
  // The caller's choice to accept any certificate covers the URL's own host, not a redirect's.
  const auto& policies = trust->policies();
  // A trust without policies names no host and so never counts as the own host.
  const bool ownHost = !policies.empty() && policies.front()->hostName() == hostOf(url_->absoluteString());
  if (configuration()->ignoreCertificateErrors() && ownHost) return Disposition::useCredential;
  const HeldDelegate delegate(this->delegate());
  if (!delegate) return Disposition::performDefaultHandling;
  const std::int64_t decision =
      delegate->validateServerTrust(std::static_pointer_cast<VXURLConnection>(self()), VXSecurityTrust::make(trust));
  // The answer is a plain integer and may lie outside the enum; reject, which is 2, takes the
  // default branch too.
  switch (decision) {
    case 0: return Disposition::performDefaultHandling;
    case 1: return Disposition::useCredential;
    // An answer that is no decision rejects: the request fails closed.
    default: return Disposition::cancelAuthenticationChallenge;
  }
}

objc::Ref<ns::URLRequest> VXURLConnection::willPerformRedirect(ns::URLSessionDataTask& task,
                                                               const objc::Ref<ns::HTTPURLResponse>&,
                                                               objc::Ref<ns::URLRequest> proposed) {
  if (isCurrent(task)) logVerbose("Performing redirect");
  if (!proposed || !proposed->url() || originOf(proposed->url()->absoluteString()) == originOf(url_->absoluteString()))
    return proposed;
  // Works on a copy and leaves the proposed request as it was; setting a field to no value removes
  // it.
  auto stripped = proposed->copy(true);
  for (const auto& [name, value] : configuration()->headers().value_or(VXURLConnectionConfiguration::Headers{}))
    if (!isAgentOrType(name)) stripped->setValueForHTTPHeaderField(std::nullopt, name);
  return stripped;
}

// Empties the shared state before reporting, so the delegate may start the next request from
// didFinish without canceling anything.
void VXURLConnection::didComplete(ns::URLSessionDataTask& task, const ns::ErrorRef& error) {
  if (!isCurrent(task)) return;
  logVerbose(error ? "Did complete with error" : "Did complete successfully");
  objc::Ref<ns::URLSession> session;
  ns::Data data;
  objc::Ref<ns::URLResponse> response;
  {
    std::lock_guard lock(mutex_);
    session = std::move(session_);
    task_ = nullptr;
    // The body is moved because it can be large; clear then gives the moved-from vector a defined,
    // empty state.
    data = ns::Data(std::move(receivedData_));
    receivedData_.clear();
    response = response_;
  }
  // Comes before the delegate test, so the session is retired even if nobody is left to hear the
  // report.
  if (session) session->finishTasksAndInvalidate();
  const HeldDelegate delegate(this->delegate());
  if (!delegate) return;
  ns::ErrorRef reported = error;
  // A transport error takes precedence. Otherwise a status outside 200 to 299 becomes an error
  // with the status as its code, such as 404, and the body received is still delivered with it.
  if (!reported)
    if (const auto http = std::dynamic_pointer_cast<const ns::HTTPURLResponse>(response))
      if (const std::int64_t status = http->statusCode(); status < 200 || status > 299)
        reported = ns::Error::make(serverSideErrorDomain, status,
                                   {{ns::LocalizedDescriptionKey,
                                     "Received response with status code " + std::to_string(status) + " from server"}});
  delegate->didFinish(std::static_pointer_cast<VXURLConnection>(self()), std::optional<ns::Data>(std::move(data)),
                      reported, false);
}
