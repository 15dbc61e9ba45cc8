/*
 * Defines the delegate interface through which a connection reports progress, asks about server
 * trust and announces the end. A single macro list holds each method's return type, name, selector
 * and parameters; the class and the foreign adapter are both generated from it, so they cannot
 * drift apart.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "CorvixNativeUI/Files/Security/VXSecurityTrust.h"
#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

// Declared only, because the connection's header includes this one.
class VXURLConnection;

using VXURLConnectionRef = objc::Ref<VXURLConnection>;
using VXOptionalData = std::optional<ns::Data>;
using VXConstErrorRef = objc::Ref<const ns::Error>;

// A changed selector or parameter here must also be matched by the delegates that implement it.
#define VX_URL_CONNECTION_DELEGATE_PROTOCOL(X, C)                                                            \
  X(C, void, progressDidChange, "urlConnection:progressDidChange:", , const VXURLConnectionRef&, double)      \
  X(C, std::int64_t, validateServerTrust, "urlConnection:validateServerTrust:", , const VXURLConnectionRef&,  \
    const objc::Ref<VXSecurityTrust>&)                                                                        \
  X(C, void, didFinish, "urlConnection:didFinishWithData:error:wasCanceled:", , const VXURLConnectionRef&,    \
    const VXOptionalData&, const VXConstErrorRef&, bool)

// What a connection tells about its request: progress, server-trust questions and the end.
class VXURLConnectionDelegate {
 public:
  virtual ~VXURLConnectionDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_URL_CONNECTION_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXURLConnectionDelegate, VX_URL_CONNECTION_DELEGATE_PROTOCOL)

// How the delegate answers a server-trust question.
enum class VXURLConnectionServerTrustDecision : std::int64_t { defaultHandling = 0, trust = 1, reject = 2 };
