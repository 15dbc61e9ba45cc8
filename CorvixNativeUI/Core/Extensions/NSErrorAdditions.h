#pragma once

#include <cstdint>
#include <string>

#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Error.h"

// The one family of constructors through which the framework builds its error objects: the
// description under the localized-description key and, when given, the underlying error.
ns::ErrorRef vx_errorWithDescription(std::string description);
ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain);
ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain, std::int64_t code);
ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain, std::int64_t code,
                                     ns::ErrorRef underlyingError);

// The default domain: the identifier of the framework's own bundle (vx_frameworkBundle).
std::string vx_frameworkErrorDomain();
// The identifier of the bundle, or "N/A" when there is none.
std::string vx_errorDomainOfBundle(const ns::Bundle* bundle);
