/*
 * Each download gets its own connection, stored under the lock before it starts, so even an
 * immediate report finds it as current(). Replacing or destroying takes the delegate off the old
 * connection, which silences it. notes() then turns a finished report into text or a reason.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/ReleaseNotesDownload.h"

#include "Platform/Base/UTF8.h"

ReleaseNotesDownload::~ReleaseNotesDownload() {
  if (connection_) {
    // Comes before the cancel, which would otherwise be reported to the delegate.
    connection_->setDelegate(nullptr);
    connection_->cancel();
  }
}

void ReleaseNotesDownload::start(const objc::Ref<ns::URL>& url, const objc::Ref<VXURLConnectionDelegate>& delegate,
                                 const objc::Ref<VXLogger>& logger) {
  drop();
  auto connection = VXURLConnection::make(url);
  connection->setDelegate(delegate);
  if (logger) connection->setLogger(logger);
  {
    const std::lock_guard lock(mutex_);
    connection_ = connection;
  }
  connection->download();
}

void ReleaseNotesDownload::drop() {
  VXURLConnectionRef dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = std::move(connection_);
    connection_ = nullptr;
  }
  // Detached outside the lock, and not cancelled.
  if (dropped) dropped->setDelegate(nullptr);
}

VXURLConnectionRef ReleaseNotesDownload::current() const {
  const std::lock_guard lock(mutex_);
  return connection_;
}

std::expected<std::string, std::string> ReleaseNotesDownload::notes(const VXOptionalData& data,
                                                                    const VXConstErrorRef& error, bool wasCanceled) {
  // Cancellation outranks any error that came with it. Present but empty data passes as "".
  if (wasCanceled) return std::unexpected("The request was cancelled");
  if (error) return std::unexpected(error->localizedDescription());
  if (!data) return std::unexpected("Empty Response");
  std::string text(data->bytes().begin(), data->bytes().end());
  if (!ns::text::isValidUTF8(text)) return std::unexpected("Empty or malformed response");
  return text;
}
