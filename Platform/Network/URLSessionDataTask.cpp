/*
 * Runs one URL load on its own thread and reports it to the session's delegate. resume starts run,
 * which calls perform once per hop; perform drives a libcurl transfer whose callbacks fill a
 * Transfer and post the response and body pieces to the delegate queue. run asks the delegate
 * about redirects and at the end calls finish, which queues didComplete after everything else.
 * During a TLS handshake, judge asks the delegate about the server's certificates. The loops and
 * waits watch cancelled_, while the session's mutex guards its delegate, running list and cookies.
 */
#include "Platform/Network/URLSessionDataTask.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "Platform/Network/HTTPHeaderLine.h"
#include "Platform/Network/URLError.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(URLSessionDataTask, "NSURLSessionDataTask");

namespace {

using Clock = std::chrono::steady_clock;

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which a byte above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string lowerScheme(const objc::Ref<URL>& url) {
  std::string scheme = url ? url->scheme().value_or("") : "";
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Codes without a case become unknown. That includes the write error libcurl reports when onData
// returns 0, so perform must sort out its own deliberate stops before it comes here. An
// unsupported protocol on an http load speaks of the reply, since perform has already checked the
// scheme.
URLError::Code codeOf(CURLcode code, bool http) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return URLError::timedOut;
    case CURLE_UNSUPPORTED_PROTOCOL: return http ? URLError::badServerResponse : URLError::unsupportedURL;
    case CURLE_URL_MALFORMAT: return URLError::badURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT: return URLError::cannotConnectToHost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return URLError::badServerResponse;
    case CURLE_FILE_COULDNT_READ_FILE: return URLError::fileDoesNotExist;
    case CURLE_PEER_FAILED_VERIFICATION: return URLError::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR: return URLError::secureConnectionFailed;
    case CURLE_ABORTED_BY_CALLBACK: return URLError::cancelled;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return URLError::networkConnectionLost;
    default: return URLError::unknown;
  }
}

}  // namespace

// A libcurl share of cookies: the transfers of a session, redirects included, send what earlier
// replies set. Tasks run on threads of their own, so each kind of shared data has its lock.
struct URLSessionCookieJar {
  URLSessionCookieJar() : share(curl_share_init()) {
    // Without a share the jar still exists, and perform then leaves each transfer with cookies of
    // its own.
    if (!share) return;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* jar) {
      static_cast<URLSessionCookieJar*>(jar)->locks[data % CURL_LOCK_DATA_LAST].lock();
    });
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* jar) {
      static_cast<URLSessionCookieJar*>(jar)->locks[data % CURL_LOCK_DATA_LAST].unlock();
    });
    // The callbacks get this address back as their jar, so the object must stay where it was made;
    // that is why copying is deleted.
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  // Each perform holds a reference to the jar until its easy handle is gone, so no transfer is
  // still attached to the share here.
  ~URLSessionCookieJar() {
    if (share) curl_share_cleanup(share);
  }
  URLSessionCookieJar(const URLSessionCookieJar&) = delete;
  URLSessionCookieJar& operator=(const URLSessionCookieJar&) = delete;

  CURLSH* share;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

// The state of one transfer (one request of the task, redirects being new transfers).
struct URLSessionDataTask::Transfer {
  // A plain pointer is enough: the Transfer lives on the stack of run, whose thread holds a
  // reference to the task.
  URLSessionDataTask* task = nullptr;
  std::string url;
  std::string host;
  bool http = false;
  // The response being read.
  std::int64_t status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  objc::Ref<URLResponse> response;
  bool redirect = false;
  // First the Location field as received, then replaced by perform with the absolute URL when
  // libcurl can give one.
  std::optional<std::string> location;
  Clock::time_point lastActivity = Clock::now();
  // Starts at -1 so that even a first progress report of 0 bytes differs and counts as activity.
  curl_off_t lastBytes = -1;
  // Why the handshake failed, when our trust check refused it.
  std::optional<URLError::Code> trustFailure;
  // A final informational response (104 to 199): its body ends at its length, and the transfer
  // with it. A reply without a status line is refused.
  bool finalInformational = false;
  // Body bytes still to come after a final informational response; -1 when its length is unknown,
  // and then the body is not cut.
  std::int64_t remaining = -1;
  bool ended = false;
  bool noStatusLine = false;
  // Bytes read since the last hand-over; handed over after each pass of the transfer loop, and
  // whenever a piece fills up. Pieces of one fixed size, below the allocator's threshold for
  // mapping fresh pages, come from memory it recycles: a large body never pays a page fault per
  // page here, nor the copies of a growing buffer.
  static constexpr std::size_t pieceSize = 64 * 1024;
  std::vector<std::uint8_t> pending;

  // On entry pending is always shorter than a piece, because a full one is flushed at once, so
  // each round takes at least one byte. With 60 KiB pending and 10 KiB arriving, 4 KiB fill the
  // piece, it is flushed, and the other 6 KiB start a new one.
  void add(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      if (pending.capacity() < pieceSize) pending.reserve(pieceSize);
      const std::size_t taken = std::min(count, pieceSize - pending.size());
      pending.insert(pending.end(), bytes, bytes + taken);
      bytes += taken;
      count -= taken;
      if (pending.size() == pieceSize) flush();
    }
  }
  void flush() {
    if (pending.empty()) return;
    const auto self = std::static_pointer_cast<URLSessionDataTask>(task->self());
    task->post([self, chunk = Data(std::move(pending))](URLSessionDelegate& d) { d.didReceiveData(*self, chunk); });
    // A moved-from vector has no promised content, and add counts from its size, so it is emptied
    // explicitly.
    pending = {};
  }
};

URLSessionDataTask::URLSessionDataTask(std::shared_ptr<URLSession::Shared> session, objc::Ref<URLRequest> request)
    : session_(std::move(session)), request_(std::move(request)) {}

// The request's value comes first, then the session's, then the default. The negated tests also
// reject NaN, which a plain "<= 0" would let through. The cap of 1e9 seconds is 1e18 nanoseconds,
// which still fits a 64-bit clock duration.
double URLSessionDataTask::timeoutInterval() const {
  double seconds = request_ ? request_->timeoutInterval() : 0;
  if (!(seconds > 0)) seconds = session_->configuration.timeoutIntervalForRequest;
  if (!(seconds > 0)) seconds = URLSessionConfiguration::defaultTimeoutIntervalForRequest;
  return std::min(seconds, 1e9);
}

// Looks the delegate up when the operation runs, not when it is queued, so calls still waiting
// after the delegate was released do nothing. The session lock is dropped before the call, which
// lets the delegate call back into the session, for example to invalidate it.
void URLSessionDataTask::post(std::function<void(URLSessionDelegate&)> call) {
  session_->queue->addOperation([session = session_, call = std::move(call)] {
    std::shared_ptr<URLSessionDelegate> delegate;
    {
      std::lock_guard lock(session->mutex);
      delegate = session->delegate;
    }
    if (delegate) call(*delegate);
  });
}

template <class R>
std::optional<R> URLSessionDataTask::ask(std::function<R(URLSessionDelegate&)> question) {
  struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<R> value;
    bool answered = false;
  };
  // Shared with the operation, which may still run and store its value after a cancelled caller
  // has left.
  auto answer = std::make_shared<Answer>();
  session_->queue->addOperation([session = session_, question = std::move(question), answer, self = self()] {
    std::shared_ptr<URLSessionDelegate> delegate;
    {
      std::lock_guard lock(session->mutex);
      delegate = session->delegate;
    }
    std::optional<R> value;
    if (delegate) value = question(*delegate);
    std::lock_guard lock(answer->mutex);
    answer->value = std::move(value);
    answer->answered = true;
    answer->done.notify_all();
  });
  std::unique_lock lock(answer->mutex);
  while (!answer->answered && !cancelled_) answer->done.wait_for(lock, std::chrono::milliseconds(50));
  if (!answer->answered) return std::nullopt;
  return std::move(answer->value);
}

void URLSessionDataTask::resume() {
  // Only the first call starts the load; later ones return here.
  if (started_.exchange(true)) return;
  {
    std::lock_guard lock(session_->mutex);
    // Listed before the thread starts: finish removes the entry, and if it ran first, a late entry
    // would keep an invalidated session from releasing its delegate.
    session_->running.push_back(std::static_pointer_cast<URLSessionDataTask>(self()));
  }
  std::thread([task = std::static_pointer_cast<URLSessionDataTask>(self())] { task->run(); }).detach();
}

void URLSessionDataTask::cancel() {
  // The flag is set before the wake-up, so a poll that is woken finds it. Holding mutex_ keeps
  // perform from destroying the multi handle between the load and curl_multi_wakeup, since it
  // clears multi_ under the same lock before cleaning up.
  cancelled_ = true;
  std::lock_guard lock(mutex_);
  if (void* multi = multi_.load()) curl_multi_wakeup(static_cast<CURLM*>(multi));
  changed_.notify_all();
}

void URLSessionDataTask::finish(const ErrorRef& error) {
  auto self = std::static_pointer_cast<URLSessionDataTask>(this->self());
  session_->queue->addOperation([session = session_, self, error] {
    std::shared_ptr<URLSessionDelegate> delegate;
    {
      std::lock_guard lock(session->mutex);
      delegate = session->delegate;
    }
    // The task leaves the running list only after this call, so the delegate is not released by
    // another task's end while this one is still to be reported.
    if (delegate) delegate->didComplete(*self, error);
    std::lock_guard lock(session->mutex);
    std::erase_if(session->running, [&](const auto& weak) {
      const auto task = weak.lock();
      return !task || task == self;
    });
    // The session lets its delegate go once invalidated and idle.
    if (session->invalidated && session->running.empty()) session->delegate.reset();
  });
}

void URLSessionDataTask::run() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  objc::Ref<URLRequest> request = request_;
  ErrorRef error;
  const std::string originalURL = request && request->url() ? request->url()->absoluteString() : "";
  if (!initialised) {
    error = URLError::make(URLError::unknown, originalURL);
  } else {
    for (int redirects = 0;; ++redirects) {
      Transfer transfer;
      transfer.task = this;
      error = perform(request, transfer);
      if (error || !transfer.redirect) break;
      // Tested before following, so a limit of 2 allows two redirects and fails on the third
      // redirect reply.
      if (redirects == maximumRedirects) {
        error = URLError::make(URLError::httpTooManyRedirects, transfer.url);
        break;
      }
      // The proposed request: the same, at the new place; 301 to 303 turn a POST into a GET.
      auto proposed = request->copy(true);
      proposed->setURL(URL::withString(*transfer.location));
      if (!proposed->url()) {
        error = URLError::make(URLError::badServerResponse, transfer.url);
        break;
      }
      // Of the statuses that onHeader treats as redirects, 307 and 308 fail this test and keep the
      // method and body. The length field goes with the body it described.
      if (transfer.status <= 303 && proposed->httpMethod() == "POST") {
        proposed->setHTTPMethod("GET");
        proposed->setHTTPBody(std::nullopt);
        proposed->setValueForHTTPHeaderField(std::nullopt, "Content-Length");
      }
      auto response = std::make_shared<HTTPURLResponse>(request->url(), "", -1, transfer.status,
                                                        std::map<std::string, std::string>{});
      auto next = ask<objc::Ref<URLRequest>>([&, proposed, response](URLSessionDelegate& delegate) {
        return delegate.willPerformRedirect(*this, response, proposed);
      });
      // Must come before the test of next: a cancelled ask also returns nothing, and the task
      // would otherwise end without an error.
      if (cancelled_) {
        error = URLError::make(URLError::cancelled, transfer.url);
        break;
      }
      if (!next || !*next) break;
      // Secure loads stay secure: a redirect from https to http is refused.
      if (lowerScheme(request->url()) == "https" && lowerScheme((*next)->url()) == "http") {
        error = URLError::make(URLError::appTransportSecurityRequiresSecureConnection, (*next)->url()->absoluteString());
        break;
      }
      request = *next;
    }
  }
  finish(error);
  std::lock_guard lock(mutex_);
  // Set once the completion has been handed to the queue, so a waiter may return before the
  // delegate's didComplete has finished.
  completed_ = true;
  changed_.notify_all();
}

// Decides whether the TLS handshake goes on: 1 accepts the server, 0 refuses it. It runs on the
// worker thread inside curl_multi_perform and blocks there until the delegate has answered. Each
// refusal records its reason in trustFailure, because libcurl's own result cannot tell a cancelled
// challenge from an untrusted certificate.
int URLSessionDataTask::judge(void* storeContext, void* transferContext) {
  auto* store = static_cast<X509_STORE_CTX*>(storeContext);
  auto& transfer = *static_cast<Transfer*>(transferContext);
  std::vector<objc::Ref<Certificate>> chain;
  const auto add = [&](X509* x509) {
    if (!x509) return;
    // The store context keeps its own reference, so each certificate gets another one for the
    // shared_ptr to release.
    X509_up_ref(x509);
    chain.push_back(std::make_shared<Certificate>(std::shared_ptr<X509>(x509, X509_free)));
  };
  // The server's own certificate goes first, and the loop skips it by pointer if the sent list
  // holds it too.
  add(X509_STORE_CTX_get0_cert(store));
  if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(store))
    for (int i = 0; i < sk_X509_num(sent); ++i)
      if (sk_X509_value(sent, i) != X509_STORE_CTX_get0_cert(store)) add(sk_X509_value(sent, i));
  const auto trust = Trust::make(std::move(chain), {Policy::ssl(transfer.host)});
  if (!trust) {
    transfer.trustFailure = URLError::serverCertificateUntrusted;
    return 0;
  }
  const auto disposition = ask<URLSessionDelegate::Disposition>(
      [this, trust](URLSessionDelegate& delegate) { return delegate.didReceiveServerTrust(*this, trust); });
  if (cancelled_) {
    transfer.trustFailure = URLError::cancelled;
    return 0;
  }
  // With no delegate to answer, the default applies and the trust evaluation below decides.
  switch (disposition.value_or(URLSessionDelegate::Disposition::performDefaultHandling)) {
    case URLSessionDelegate::Disposition::useCredential: return 1;
    case URLSessionDelegate::Disposition::cancelAuthenticationChallenge:
      transfer.trustFailure = URLError::cancelled;
      return 0;
    case URLSessionDelegate::Disposition::performDefaultHandling: break;
  }
  if (trust->evaluate().trusted) return 1;
  transfer.trustFailure = URLError::serverCertificateUntrusted;
  return 0;
}

// Returns false if the time runs out first, as it does for a task that is not resumed. The wake-up
// from cancel alone does not end the wait, because the predicate looks only at completed_.
bool URLSessionDataTask::waitUntilCompleted(std::chrono::steady_clock::duration timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return completed_; });
}

// Carries out a single request and returns null on success, or when a redirect is left for run to
// follow. It posts the response and body pieces but not the completion, which is up to run. Early
// returns before the handles exist need no cleanup; after that, every path passes through the one
// cleanup block.
ErrorRef URLSessionDataTask::perform(const objc::Ref<URLRequest>& request, Transfer& transfer) {
  transfer.url = request && request->url() ? request->url()->absoluteString() : "";
  const std::string scheme = lowerScheme(request ? request->url() : nullptr);
  transfer.http = scheme == "http" || scheme == "https";
  if (cancelled_) return URLError::make(URLError::cancelled, transfer.url);
  if (!transfer.http && scheme != "file") return URLError::make(URLError::unsupportedURL, transfer.url);

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    return URLError::make(URLError::unknown, transfer.url);
  }
  if (CURLU* parsed = curl_url()) {
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, transfer.url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      transfer.host = host;
      curl_free(host);
      // An IPv6 host comes back in brackets, which are removed so that the trust policy and the
      // delegate see the bare address.
      if (transfer.host.size() > 2 && transfer.host.front() == '[' && transfer.host.back() == ']')
        transfer.host = transfer.host.substr(1, transfer.host.size() - 2);
    }
    curl_url_cleanup(parsed);
  }

  // Header fields: the session's, then the request's, which win by name in any case.
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& [name, value] : session_->configuration.additionalHTTPHeaders) fields.emplace_back(name, value);
  for (const auto& [name, value] : request->allHTTPHeaderFields()) {
    std::erase_if(fields, [&](const auto& field) { return sameName(field.first, name); });
    fields.emplace_back(name, value);
  }
  curl_slist* headerList = nullptr;
  for (const auto& [name, value] : fields)
    headerList = curl_slist_append(headerList, (name + (value.empty() ? ";" : ": " + value)).c_str());
  // A body goes at once: libcurl would otherwise ask for "100-continue" and wait up to a second.
  if (std::ranges::none_of(fields, [](const auto& field) { return sameName(field.first, "Expect"); }))
    headerList = curl_slist_append(headerList, "Expect:");

  const double timeout = timeoutInterval();
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Many workers run at once, and libcurl's use of signals for time-outs does not suit a threaded
  // program.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // run follows redirects itself, so that the delegate can be asked and the secure-load rule
  // applied at each hop.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  std::shared_ptr<URLSessionCookieJar> cookies;
  {
    std::lock_guard lock(session_->mutex);
    // Made under the session lock, so tasks starting together end up with one jar.
    if (!session_->cookies) session_->cookies = std::make_shared<URLSessionCookieJar>();
    cookies = session_->cookies;
  }
  if (cookies->share) curl_easy_setopt(easy, CURLOPT_SHARE, cookies->share);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
  // At least 1 ms, because 0 would select libcurl's built-in default, and at most 2e9, which fits
  // a 32-bit long. A time-out of 0.0001 s gives 0.1 ms and is raised to 1.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::clamp(timeout * 1000, 1.0, 2e9)));
  // The body after a final 1xx reaches libcurl without a status line, and it hands such bytes to
  // onData only when HTTP/0.9 is allowed. onData itself refuses them if no response came before.
  if (transfer.http) curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 1L);
  if (scheme == "https") {
    // Our own trust evaluation decides the handshake, through the delegate; libcurl's checks are off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    using ContextHook = CURLcode (*)(CURL*, void*, void*);
    const ContextHook onContext = [](CURL*, void* context, void* data) -> CURLcode {
      auto* ssl = static_cast<SSL_CTX*>(context);
      // With SSL_VERIFY_NONE an OpenSSL client carries on whatever the check returns, so this mode
      // is needed for a 0 from judge to stop the handshake.
      SSL_CTX_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
      SSL_CTX_set_cert_verify_callback(
          ssl, [](X509_STORE_CTX* store, void* argument) { return static_cast<Transfer*>(argument)->task->judge(store, argument); },
          data);
      return CURLE_OK;
    };
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, onContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &transfer);
  }
  const std::string& method = request->httpMethod();
  const auto& body = request->httpBody();
  if (method == "POST" || body) {
    // The explicit size lets a body contain zero bytes. libcurl does not copy the data behind
    // CURLOPT_POSTFIELDS, so the body has to stay unchanged until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body && !body->empty() ? reinterpret_cast<const char*>(body->data()) : "");
  }
  if (method != "GET" && method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());

  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  using Callback = size_t (*)(char*, size_t, size_t, void*);
  // Called for each header line; returning anything but count would abort the transfer. A status
  // line starts a new block and clears the fields of the one before, so an interim reply's fields
  // do not leak into the final response.
  const Callback onHeader = [](char* data, size_t, size_t count, void* context) -> size_t {
    auto& t = *static_cast<Transfer*>(context);
    t.lastActivity = Clock::now();
    const HTTPHeaderLine line(std::string_view(data, count));
    if (line.kind() == HTTPHeaderLine::Kind::status) {
      t.status = line.statusCode();
      t.headers.clear();
      return count;
    }
    if (line.kind() == HTTPHeaderLine::Kind::field) t.headers.emplace_back(line.name(), line.value());
    if (line.kind() != HTTPHeaderLine::Kind::end) return count;
    // The end of a header block: interim responses are skipped, redirects followed by hand.
    if (t.status >= 100 && t.status <= 103) return count;
    std::map<std::string, std::string> received;
    std::int64_t length = -1;
    std::string mime;
    for (const auto& [name, value] : t.headers) {
      received[name] = value;
      if (sameName(name, "Content-Length")) length = HTTPHeaderLine::contentLength(value);
      // Parameters are cut off: "text/html; charset=utf-8" becomes "text/html".
      if (sameName(name, "Content-Type")) mime = value.substr(0, value.find(';'));
      if (sameName(name, "Location")) t.location = value;
    }
    const bool redirectStatus = t.status == 301 || t.status == 302 || t.status == 303 || t.status == 307 || t.status == 308;
    // A redirect status without a Location field is not followed and is delivered as an ordinary
    // response.
    if (redirectStatus && t.location) {
      t.redirect = true;
      return count;
    }
    auto response = std::make_shared<HTTPURLResponse>(URL::withString(t.url), mime, length, t.status, std::move(received));
    t.response = response;
    if (t.status < 200) {
      t.finalInformational = true;
      t.remaining = length;
    }
    t.task->post([task = std::static_pointer_cast<URLSessionDataTask>(t.task->self()), response](URLSessionDelegate& d) {
      d.didReceiveResponse(*task, response);
    });
    return count;
  };
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  const Callback onData = [](char* data, size_t, size_t count, void* context) -> size_t {
    auto& t = *static_cast<Transfer*>(context);
    t.lastActivity = Clock::now();
    // A redirect's body is read and dropped, so that the transfer still ends normally.
    if (t.redirect) return count;
    if (t.http && !t.response) {
      t.noStatusLine = true;
      return 0;
    }
    // With 5 bytes remaining, a chunk of 3 is taken whole and leaves 2; of a next chunk of 4 only
    // 2 are kept, and the 0 returned stops libcurl. ended tells perform that this stop is a
    // success.
    if (t.finalInformational && t.remaining >= 0) {
      // Past a final 1xx libcurl reads on as if the body were a reply of its own; it ends here.
      const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(t.remaining, static_cast<std::int64_t>(count)));
      t.remaining -= static_cast<std::int64_t>(wanted);
      t.add(reinterpret_cast<const std::uint8_t*>(data), wanted);
      if (t.remaining > 0) return count;
      t.ended = true;
      return 0;
    }
    const auto task = std::static_pointer_cast<URLSessionDataTask>(t.task->self());
    if (!t.response) {
      // Not HTTP (a file): a plain response before the first bytes.
      auto response = std::make_shared<URLResponse>(URL::withString(t.url), "", -1, std::nullopt);
      t.response = response;
      t.task->post([task, response](URLSessionDelegate& d) { d.didReceiveResponse(*task, response); });
    }
    t.add(reinterpret_cast<const std::uint8_t*>(data), count);
    return count;
  };
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  using Progress = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  const Progress onProgress = [](void* context, curl_off_t, curl_off_t now, curl_off_t, curl_off_t sent) -> int {
    auto& t = *static_cast<Transfer*>(context);
    // Only a change in the bytes received or sent counts as activity, because libcurl also reports
    // progress while nothing moves. The time-out therefore limits idle time, not the whole load.
    if (now + sent != t.lastBytes) {
      t.lastBytes = now + sent;
      t.lastActivity = Clock::now();
    }
    return t.task->cancelled_ ? 1 : 0;
  };
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);

  curl_multi_add_handle(multi, easy);
  {
    std::lock_guard lock(mutex_);
    // From here cancel can wake the poll below. A cancel that came earlier has already set the
    // flag, which the loop tests.
    multi_ = multi;
  }
  bool timedOut = false;
  int running = 1;
  const auto idleLimit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    transfer.flush();
    if (!running) break;
    if (cancelled_) break;
    if (Clock::now() - transfer.lastActivity > idleLimit) {
      timedOut = true;
      break;
    }
    // The 50 ms bound makes the loop look at the idle time even when the connection is silent.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  // A failed pass leaves the loop before its flush, so bytes already read are handed over here.
  transfer.flush();
  CURLcode result = CURLE_OK;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  {
    std::lock_guard lock(mutex_);
    // Must precede curl_multi_cleanup, or cancel could wake a handle that no longer exists.
    multi_ = nullptr;
  }
  // The redirect's target, made absolute against the request's URL.
  char* target = nullptr;
  if (transfer.redirect && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target)
    transfer.location = target;
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headerList);

  // The order matters: the most specific cause is tested first, since a cancellation, a trust
  // refusal or a stop by onData also shows up as a plain libcurl failure. running is still set
  // here only if a pass of the loop failed.
  if (cancelled_) return URLError::make(URLError::cancelled, transfer.url);
  if (timedOut) return URLError::make(URLError::timedOut, transfer.url);
  if (running) return URLError::make(URLError::unknown, transfer.url);
  if (transfer.trustFailure) return URLError::make(*transfer.trustFailure, transfer.url);
  if (transfer.noStatusLine) return URLError::make(URLError::badServerResponse, transfer.url);
  if (transfer.ended) result = CURLE_OK;
  if (result != CURLE_OK) return URLError::make(codeOf(result, transfer.http), transfer.url);
  // An empty file brings no call to onData, so its response is posted here, with a length of 0
  // instead of the unknown -1.
  if (!transfer.response && !transfer.redirect) {
    if (transfer.http) return URLError::make(URLError::badServerResponse, transfer.url);
    auto response = std::make_shared<URLResponse>(URL::withString(transfer.url), "", 0, std::nullopt);
    transfer.response = response;
    post([task = std::static_pointer_cast<URLSessionDataTask>(self()), response](URLSessionDelegate& d) {
      d.didReceiveResponse(*task, response);
    });
  }
  return nullptr;
}

}  // namespace ns
