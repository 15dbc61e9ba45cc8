#pragma once

#include "Platform/Base/Data.h"
#include "Platform/Foundation/HTTPURLResponse.h"
#include "Platform/Foundation/URLRequest.h"
#include "Platform/ObjC/Error.h"
#include "Platform/Security/Trust.h"

namespace ns {

class URLSessionDataTask;

// What a session tells about its tasks, on its delegate queue, one call after another per task:
// the response, its data in chunks, server-trust challenges and redirects, then the completion.
class URLSessionDelegate {
 public:
  enum class Disposition { useCredential, performDefaultHandling, cancelAuthenticationChallenge };

  virtual ~URLSessionDelegate() = default;
  virtual void didReceiveResponse(URLSessionDataTask& task, const objc::Ref<URLResponse>& response) = 0;
  virtual void didReceiveData(URLSessionDataTask& task, const Data& data) = 0;
  // The server's chain under the SSL policy for the host.
  virtual Disposition didReceiveServerTrust(URLSessionDataTask&, const objc::Ref<Trust>&) {
    return Disposition::performDefaultHandling;
  }
  // The request to follow a redirect with; nothing makes the redirect response the final one.
  virtual objc::Ref<URLRequest> willPerformRedirect(URLSessionDataTask&, const objc::Ref<HTTPURLResponse>&,
                                                    objc::Ref<URLRequest> proposed) {
    return proposed;
  }
  virtual void didComplete(URLSessionDataTask& task, const ErrorRef& error) = 0;
};

}  // namespace ns
