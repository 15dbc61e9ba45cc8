#pragma once

#include <expected>
#include <mutex>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnection.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"

// The one release-notes download a controller waits on. It is replaced on the main thread and read
// on the connection's queue to drop stale reports, so it is swapped under a lock.
class ReleaseNotesDownload {
 public:
  ReleaseNotesDownload() = default;
  ReleaseNotesDownload(const ReleaseNotesDownload&) = delete;
  ReleaseNotesDownload& operator=(const ReleaseNotesDownload&) = delete;
  // A download still running is cancelled and tells nobody.
  ~ReleaseNotesDownload();

  // Forgets the download before, then downloads the address for the delegate, logging to the
  // logger when one is given.
  void start(const objc::Ref<ns::URL>& url, const objc::Ref<VXURLConnectionDelegate>& delegate,
             const objc::Ref<VXLogger>& logger);
  // Forgets the download: its reports reach nobody.
  void drop();
  VXURLConnectionRef current() const;

  // The notes a finished download gives as text, or why there are none (for the log).
  static std::expected<std::string, std::string> notes(const VXOptionalData& data, const VXConstErrorRef& error,
                                                       bool wasCanceled);

 private:
  mutable std::mutex mutex_;
  VXURLConnectionRef connection_;
};
