/*
 * Publishes the response's getters to the Objective-C runtime; the names "URL" and "MIMEType"
 * differ in case from the C++ methods behind them.
 */
#include "Platform/Foundation/URLResponse.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(URLResponse, "NSURLResponse",
           .instanceMethods = {
               objc::unavailableInit(),
               {"URL", &URLResponse::url},
               {"MIMEType", &URLResponse::mimeType},
               {"expectedContentLength", &URLResponse::expectedContentLength},
               {"textEncodingName", &URLResponse::textEncodingName},
           });

}  // namespace ns
