#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "Platform/ObjC/Protocol.h"

// The key localized, and the key localized with its "%@" placeholders filled by the arguments.
#define VX_LOCALIZER_PROTOCOL(X, C)                                                                    \
  X(C, std::string, localize, "localize:", const, const std::string&)                                  \
  X(C, std::string, localize, "localize:arguments:", const, const std::string&, const std::vector<std::string>&)

// Turns a key, the English wording of a text, into the text shown to the user.
class VXLocalizer {
 public:
  virtual ~VXLocalizer() = default;
  OBJC_PROTOCOL_MEMBERS(VX_LOCALIZER_PROTOCOL)

  // The same with the arguments listed.
  template <class... Texts>
    requires(sizeof...(Texts) > 0 && (std::convertible_to<const Texts&, std::string> && ...))
  std::string localize(const std::string& key, const Texts&... arguments) const {
    return localize(key, std::vector<std::string>{std::string(arguments)...});
  }

  // Localizes the key, then fills its numbered placeholders ("{0}"); when the filling fails the
  // result is the key as given, neither localized nor filled.
  std::string localizeDotNETFormatString(const std::string& key, const std::vector<std::string>& arguments) const;
  template <class... Texts>
    requires(std::convertible_to<const Texts&, std::string> && ...)
  std::string localizeDotNETFormatString(const std::string& key, const Texts&... arguments) const {
    return localizeDotNETFormatString(key, std::vector<std::string>{std::string(arguments)...});
  }
};

// A localizer that answers nil is read as having no translation: the key stands.
struct VXLocalizerForeignAnswers {
  template <class R, class... A>
  static R answer(const objc::ForeignCall& call, const objc::Value& reply, const ns::ErrorRef&, const std::string& key,
                  const A&...) {
    if (reply.isNil()) return key;
    return objc::resultAs<R>(reply, call.foreign.self(), call.selector);
  }
};

OBJC_FOREIGN_ADAPTER(VXLocalizer, VX_LOCALIZER_PROTOCOL)
