/*
 * Builds error objects from a description and optional details. The shorter forms fill in code 0,
 * no underlying error and, for the shortest, the framework's domain, then call the form with four
 * arguments, the only one that assembles the user info. The selectors forward to these same
 * functions, so both routes give equal errors.
 */
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSError",
    .classMethods =
        {
            {"vx_errorWithDescription:", [](std::string d) { return vx_errorWithDescription(std::move(d)); }},
            {"vx_errorWithDescription:domain:",
             [](std::string d, std::string domain) { return vx_errorWithDescription(std::move(d), std::move(domain)); }},
            {"vx_errorWithDescription:domain:code:",
             [](std::string d, std::string domain, std::int64_t code) {
               return vx_errorWithDescription(std::move(d), std::move(domain), code);
             }},
            {"vx_errorWithDescription:domain:code:underlyingError:",
             [](std::string d, std::string domain, std::int64_t code, ns::ErrorRef underlying) {
               return vx_errorWithDescription(std::move(d), std::move(domain), code, std::move(underlying));
             }},
        },
}};

}  // namespace

ns::ErrorRef vx_errorWithDescription(std::string description) {
  // The explicit null picks the overload with four arguments, where the work is done.
  return vx_errorWithDescription(std::move(description), vx_frameworkErrorDomain(), 0, nullptr);
}

ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain) {
  return vx_errorWithDescription(std::move(description), std::move(domain), 0, nullptr);
}

ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain, std::int64_t code) {
  return vx_errorWithDescription(std::move(description), std::move(domain), code, nullptr);
}

ns::ErrorRef vx_errorWithDescription(std::string description, std::string domain, std::int64_t code,
                                     ns::ErrorRef underlyingError) {
  objc::Dictionary userInfo{{ns::LocalizedDescriptionKey, std::move(description)}};
  // The key is added only for a real error, so the dictionary has one entry or two and never a
  // null value.
  if (underlyingError) userInfo.emplace(ns::UnderlyingErrorKey, objc::Value(std::move(underlyingError)));
  return ns::Error::make(std::move(domain), code, std::move(userInfo));
}

std::string vx_frameworkErrorDomain() {
  // The temporary reference lives until the call returns, and the result is a string of its own,
  // so no pointer into the bundle is left behind.
  return vx_errorDomainOfBundle(vx_frameworkBundle().get());
}

std::string vx_errorDomainOfBundle(const ns::Bundle* bundle) {
  if (!bundle) return "N/A";
  // A bundle without an identifier gets the same text as no bundle.
  return bundle->bundleIdentifier().value_or("N/A");
}
