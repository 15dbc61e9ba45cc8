/*
 * Holds the settings that a connection applies to its requests. They come in through the
 * constructor or through the runtime initializer, which first converts a loosely typed header
 * value. Neither checks whether the fields can be sent: the connection asks invalidField at each
 * start and reports an error instead of sending.
 */
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionConfiguration.h"

#include <cmath>

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXURLConnectionConfiguration,
         .instanceMethods = {
             {"initWithUserAgent:contentType:headers:timeout:ignoreCertificateErrors:",
              [](VXURLConnectionConfiguration& self, const std::optional<std::string>& userAgent,
                 const std::optional<std::string>& contentType, const objc::Value& headers, double timeout,
                 bool ignore) -> objc::Id {
                return self.initWithUserAgent(userAgent, contentType, headers, timeout, ignore) ? self.self() : nullptr;
              }},
             {"userAgent", &VXURLConnectionConfiguration::userAgent},
             {"contentType", &VXURLConnectionConfiguration::contentType},
             {"headers", &VXURLConnectionConfiguration::headers},
             {"timeout", &VXURLConnectionConfiguration::timeout},
             {"ignoreCertificateErrors", &VXURLConnectionConfiguration::ignoreCertificateErrors},
             objc::unavailableInit(),
         },
         .classMethods = {{"default", &VXURLConnectionConfiguration::defaultConfiguration}});

namespace {

// A NaN time-out counts as none.
double sane(double timeout) { return std::isnan(timeout) ? 0 : timeout; }

// Tests the ranges directly rather than with isalnum, so the result does not depend on the locale.
bool isTokenCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// CR or LF would end the header line early. The explicit length 3 is needed because the view would
// otherwise stop at the NUL and not look for it.
bool isValueSafe(const std::string& value) { return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos; }

}  // namespace

VXURLConnectionConfiguration::VXURLConnectionConfiguration(std::optional<std::string> userAgent,
                                                           std::optional<std::string> contentType,
                                                           std::optional<Headers> headers, double timeout,
                                                           bool ignoreCertificateErrors)
    : userAgent_(std::move(userAgent)),
      contentType_(std::move(contentType)),
      headers_(std::move(headers)),
      timeout_(sane(timeout)),
      ignoreCertificateErrors_(ignoreCertificateErrors) {}

// One instance can serve all connections because it has no setters. Its time-out of 0 leaves the
// connection's 60 seconds in force.
const objc::Ref<VXURLConnectionConfiguration>& VXURLConnectionConfiguration::defaultConfiguration() {
  static const objc::Ref<VXURLConnectionConfiguration> shared = make(std::nullopt, std::nullopt, std::nullopt, 0, false);
  return shared;
}

std::optional<std::string> VXURLConnectionConfiguration::invalidField() const {
  if (userAgent_ && !isValueSafe(*userAgent_)) return "User-Agent";
  if (contentType_ && !isValueSafe(*contentType_)) return "Content-Type";
  // Map order decides which bad field is named first. "X Y" fails for its space; an empty name is
  // returned as "", which still counts as invalid because the caller tests the optional and not
  // the text.
  for (const auto& [name, value] : headers_.value_or(Headers{}))
    if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenCharacter) || !isValueSafe(value)) return name;
  return std::nullopt;
}

// Converts the headers into a local map first and assigns the members only after that, so a false
// return leaves the object unchanged.
bool VXURLConnectionConfiguration::initWithUserAgent(const std::optional<std::string>& userAgent,
                                                     const std::optional<std::string>& contentType,
                                                     const objc::Value& headers, double timeout,
                                                     bool ignoreCertificateErrors) {
  // Nil headers stay absent, while an empty dictionary gives an empty map.
  std::optional<Headers> fields;
  if (!headers.isNil()) {
    const objc::Dictionary* entries = headers.dictionary();
    if (!entries) return false;
    fields.emplace();
    for (const auto& [name, value] : *entries) {
      const std::string* text = value.string();
      if (!text) return false;
      fields->emplace(name, *text);
    }
  }
  userAgent_ = userAgent;
  contentType_ = contentType;
  headers_ = std::move(fields);
  timeout_ = sane(timeout);
  ignoreCertificateErrors_ = ignoreCertificateErrors;
  return true;
}
