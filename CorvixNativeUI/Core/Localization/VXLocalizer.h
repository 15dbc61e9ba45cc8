#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "Platform/ObjC/ForeignObject.h"

// Turns a key, the English wording of a text, into the text shown to the user.
class VXLocalizer {
 public:
  virtual ~VXLocalizer() = default;
  virtual std::string localize(const std::string& key) const = 0;
  // Localizes the key, then fills its "%@" placeholders with the arguments.
  virtual std::string localize(const std::string& key, const std::vector<std::string>& arguments) const = 0;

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

// A localizer implemented by the managed program, called through the interface.
class VXLocalizerForeignAdapter final : public VXLocalizer, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  using VXLocalizer::localize;
  std::string localize(const std::string& key) const override;
  std::string localize(const std::string& key, const std::vector<std::string>& arguments) const override;
};
