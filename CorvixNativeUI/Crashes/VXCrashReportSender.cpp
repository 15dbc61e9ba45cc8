/*
 * Turns a crash report into a multipart request, hands it to a replaceable transport and judges
 * the reply. sendCrashReport first gathers the JSON and the log, then picks a boundary, builds the
 * body, lets the delegate alter the request and starts the transfer; the completion comes back
 * through handleResponse. The mutex guards the delegate, the transport and the list of cancel
 * functions, and is not held while a delegate, transport or cancel function runs. A generation
 * number ties each completion to the sends made since the last cancel.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportSender.h"

#include <algorithm>
#include <new>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "Platform/Base/UTF8.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Network/URLSessionDataTask.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashReportSender;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithEndpointURL:crashReport:",
       [](Self& self, const objc::Ref<ns::URL>& url, const objc::Ref<VXCrashReport>& report) {
         self.initWithEndpointURL(url, report);
       }},
      {"endpointURL", &Self::endpointURL},
      {"crashReport", &Self::crashReport},
      {"delegate", &Self::delegate},
      {"setDelegate:", &Self::setDelegate},
      {"sendCrashReport", &Self::sendCrashReport},
  };
}

// The default transport. A task does nothing until resumed, so resume must follow its creation.
std::function<void()> sendWithSharedSession(const objc::Ref<ns::URLRequest>& request,
                                            ns::URLSession::DataCompletion completion) {
  const auto task = ns::URLSession::shared()->dataTask(request, std::move(completion));
  task->resume();
  // Holds the task weakly, so a stored cancel function does not keep a finished task alive; once
  // the task is gone, cancelling does nothing.
  return [weak = std::weak_ptr(task)] {
    if (const auto running = weak.lock()) running->cancel();
  };
}

void append(std::vector<std::uint8_t>& body, std::string_view text) { body.insert(body.end(), text.begin(), text.end()); }

}  // namespace

VX_CLASS(VXCrashReportSender, .instanceMethods = methods());

objc::Ref<Self> Self::make(objc::Ref<ns::URL> endpointURL, objc::Ref<VXCrashReport> crashReport, Transport transport) {
  auto sender = std::make_shared<Self>();
  sender->initWithEndpointURL(std::move(endpointURL), std::move(crashReport));
  // Must come after initWithEndpointURL, which installs the default transport and would overwrite
  // this one.
  if (transport) sender->setTransport(std::move(transport));
  return sender;
}

void Self::initWithEndpointURL(objc::Ref<ns::URL> endpointURL, objc::Ref<VXCrashReport> crashReport) {
  // Checked before any field is set; later code dereferences the report without testing it again.
  if (!endpointURL || !crashReport)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCrashReportSender initWithEndpointURL:crashReport:]: a URL and a report are required");
  endpointURL_ = std::move(endpointURL);
  crashReport_ = std::move(crashReport);
  transport_ = sendWithSharedSession;
}

objc::Ref<VXCrashReportSenderDelegate> Self::delegate() const {
  const std::lock_guard lock(mutex_);
  // The sender does not own its delegate. Locking the weak reference gives the caller a strong one
  // for the length of its call, or null once the delegate is gone.
  return delegate_.lock();
}

void Self::setDelegate(const objc::Ref<VXCrashReportSenderDelegate>& delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

void Self::setTransport(Transport transport) {
  const std::lock_guard lock(mutex_);
  transport_ = std::move(transport);
}

std::string Self::contentType(const std::string& boundary) { return "multipart/form-data; boundary=" + boundary; }

// For example, the name a"b becomes a%22b. A percent sign passes unchanged, so the result is not
// meant to be decoded back without doubt.
std::string Self::quotedFileName(const std::string& name) {
  std::string quoted;
  for (const char c : name) {
    if (c == '"')
      quoted += "%22";
    else if (c == '\r')
      quoted += "%0D";
    else if (c == '\n')
      quoted += "%0A";
    else
      quoted += c;
  }
  return quoted;
}

std::string Self::boundaryFor(const std::string& json, const std::optional<ns::Data>& log) {
  // A delimiter inside a body starts on a new line with two hyphens, so the bare boundary text in
  // the middle of a line is no clash and the fixed boundary stays.
  const std::string marker = std::string("\r\n--") + defaultBoundary;
  const auto holds = [&](std::string_view text) { return text.find(marker) != std::string_view::npos; };
  const bool clash = holds(json) || (log && holds(std::string_view(reinterpret_cast<const char*>(log->bytes().data()),
                                                                   log->bytes().size())));
  if (!clash) return defaultBoundary;
  // A UUID's 122 random bits (OpenSSL's generator) cannot be guessed by whoever wrote the log.
  std::string random = ns::UUID::random().uuidString();
  // A UUID's 36 characters lose four hyphens, leaving 32; with the 15 of the fixed text the
  // boundary has 47, within the 70 that multipart allows.
  std::erase(random, '-');
  return defaultBoundary + random;
}

ns::Result<std::optional<Self::LogFile>> Self::readLog() const {
  const auto path = crashReport_->crashLog()->logFilePath();
  // Success with nothing inside: a report without a log path is still sent, with the JSON part
  // alone. This differs from a failure, which stops the send.
  if (!path || path->empty()) return std::optional<LogFile>();
  const std::string name = vx_lastPathComponent(*path);
  if (!ns::text::isValidUTF8(name)) return ns::failure(vx_errorWithDescription(formDataFailure));
  // A regular file only: a FIFO or a folder fails at once instead of blocking or reading nothing.
  auto bytes = ns::readFileData(*path);
  if (!bytes) return ns::failure(bytes.error());
  return std::optional<LogFile>(LogFile{name, std::move(*bytes)});
}

// The boundary must be the one named in the Content-Type header and must not occur as a delimiter
// in either part, so boundaryFor has to run first.
ns::Data Self::body(const std::string& boundary, const std::string& json, const std::optional<LogFile>& log) {
  std::vector<std::uint8_t> bytes;
  append(bytes, "--" + boundary + "\r\n");
  append(bytes, "Content-Disposition: form-data; name=\"jsondata\"\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n");
  append(bytes, json);
  append(bytes, "\r\n");
  if (log) {
    append(bytes, "--" + boundary + "\r\n");
    append(bytes, "Content-Disposition: form-data; name=\"crashLog\"; filename=\"" + quotedFileName(log->name) +
                      "\"\r\nContent-Type: application/octet-stream\r\n\r\n");
    bytes.insert(bytes.end(), log->bytes.bytes().begin(), log->bytes.bytes().end());
    append(bytes, "\r\n");
  }
  // The two extra hyphens after the boundary mark the end of the whole body.
  append(bytes, "--" + boundary + "--\r\n");
  return ns::Data(std::move(bytes));
}

void Self::sendCrashReport() {
  std::optional<ns::Data> body;
  std::string boundary;
  try {
    const auto json = crashReport_->jsonString();
    const auto log = readLog();
    // The first test asks whether both steps succeeded; *log then asks whether there is a file at
    // all. If either step failed, body stays empty.
    if (json && log) {
      boundary = boundaryFor(*json, *log ? std::optional((*log)->bytes) : std::nullopt);
      body = Self::body(boundary, *json, *log);
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory, as a huge log can cause, ends in the same failure message to the
    // delegate as an unreadable log.
    body.reset();
  }
  // The particular error from the JSON or the file is dropped here; the delegate hears one general
  // message, and no request is made.
  if (!body) return fail(vx_errorWithDescription(formDataFailure));

  auto request = std::make_shared<ns::MutableURLRequest>(endpointURL_, ns::URLRequest::CachePolicy::useProtocolCachePolicy,
                                                         ns::URLRequest::defaultTimeoutInterval);
  request->setHTTPMethod(httpMethod);
  request->setValueForHTTPHeaderField(contentType(boundary), "Content-Type");
  request->setValueForHTTPHeaderField(userAgent, "User-Agent");
  // The size has to be read before the body is moved into the request on the next line.
  request->setValueForHTTPHeaderField(std::to_string(body->size()), "Content-Length");
  request->setHTTPBody(std::move(body));
  // Comes once the request is complete and before the transport sees it, so whatever the delegate
  // changes is what gets sent.
  if (const auto d = delegate()) d->willSendRequest(std::static_pointer_cast<Self>(self()), request);

  Transport transport;
  {
    // Copied under the lock but called outside it: a transport that completes at once would reach
    // delegate(), which takes the same mutex and would deadlock.
    const std::lock_guard lock(mutex_);
    transport = transport_;
  }
  // After a send at generation 0, cancel() moves the counter to 1, and the late completion, still
  // carrying 0, is dropped.
  const std::uint64_t generation = generation_;
  auto cancelTransfer = transport(request, [weak = std::weak_ptr(std::static_pointer_cast<Self>(self())), generation](
                                               std::optional<ns::Data> data, ns::ErrorRef error) {
    // The completion holds the sender weakly, so a pending transfer does not keep it alive.
    const auto sender = weak.lock();
    if (!sender || sender->generation_ != generation) return;
    sender->handleResponse(std::move(data), std::move(error));
  });
  const std::lock_guard lock(mutex_);
  if (cancelTransfer) cancels_.push_back(std::move(cancelTransfer));
}

void Self::cancel() {
  // Raised before the transfers are stopped, so a completion set off by the stopping itself
  // already carries an outdated number and stays silent.
  ++generation_;
  std::vector<std::function<void()>> cancels;
  {
    const std::lock_guard lock(mutex_);
    // The swap empties the list, so a second cancel() does not call the same functions again, and
    // lets them run without the lock.
    cancels.swap(cancels_);
  }
  for (const auto& stop : cancels) stop();
}

void Self::fail(ns::ErrorRef error) {
  if (const auto d = delegate()) d->didFailWithError(std::static_pointer_cast<Self>(self()), error);
}

void Self::handleResponse(std::optional<ns::Data> data, ns::ErrorRef error) {
  if (error) return fail(std::move(error));
  // Neither bytes nor an error is no answer at all, which must not leave the caller waiting.
  std::string text;
  if (data) text.assign(reinterpret_cast<const char*>(data->bytes().data()), data->bytes().size());
  // Text that is not UTF-8 is left out of the error message, which then ends right after its fixed
  // prefix. It could not have equalled the accepted reply anyway.
  if (!ns::text::isValidUTF8(text)) text.clear();
  if (data && text == serverResponseOK) {
    if (const auto d = delegate()) d->didSendCrashReport(std::static_pointer_cast<Self>(self()));
    return;
  }
  fail(vx_errorWithDescription(unrecognizedResponse + text));
}
