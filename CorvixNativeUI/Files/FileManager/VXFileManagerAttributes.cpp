// The attribute members of VXFileManager.
#include <fmt/format.h>
#include <unicode/numberformatter.h>

#include <algorithm>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"

using Self = VXFileManager;

namespace {

// The name carries no "user." prefix, yet the tests read the value back from disk as "user." plus
// this name, so the prefix is not to be added here.
constexpr const char* progressAttribute = "com.apple.progress.fractionCompleted";

// Reads the item's whole attribute dictionary and narrows it to one typed value. An unreadable
// item, an absent key and a value of another type all come back as nullopt, so a caller that needs
// the reason must use attributesOfItemAtPath. Each T other than ns::Date takes the string branch.
template <class T>
std::optional<T> attribute(const ns::FileManager& files, const std::string& path, const char* key) {
  const auto attributes = files.attributesOfItem(path);
  if (!attributes) return std::nullopt;
  const auto found = attributes->find(key);
  if (found == attributes->end()) return std::nullopt;
  // The branch must be chosen at compile time: with a plain if, both returns would have to convert
  // to the same optional<T>, and a string does not convert to a date.
  if constexpr (std::is_same_v<T, ns::Date>) {
    if (const ns::Date* date = found->second.date()) return *date;
  } else {
    if (const std::string* text = found->second.string()) return *text;
  }
  return std::nullopt;
}

// Decimal style: at most three fraction digits, no trailing zeros, "." as separator, no grouping.
std::optional<std::string> fractionText(double fraction) {
  // ICU calls do nothing when handed a status that already holds a failure, so it has to start as
  // U_ZERO_ERROR. Half-even rounding sends ties to the even digit: 0.0005 gives "0", not "0.001",
  // and 0.33333 gives "0.333".
  UErrorCode status = U_ZERO_ERROR;
  const auto formatted = icu::number::NumberFormatter::withLocale(icu::Locale("en_US_POSIX"))
                             .precision(icu::number::Precision::maxFraction(3))
                             .roundingMode(UNUM_ROUND_HALFEVEN)
                             .grouping(UNUM_GROUPING_OFF)
                             .formatDouble(fraction, status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string text;
  formatted.toString(status).toUTF8String(text);
  if (U_FAILURE(status)) return std::nullopt;
  return text;
}

}  // namespace

ns::Result<objc::Dictionary> Self::attributesOfItemAtPath(const std::string& path) const {
  return systemFileManager_->attributesOfItem(path);
}

ns::Result<void> Self::setAttributesOfItemAtPath(const objc::Dictionary& attributes, const std::string& path) const {
  return systemFileManager_->setAttributes(attributes, path);
}

std::optional<ns::Date> Self::creationDateOfItemAtPath(const std::string& path) const {
  return attribute<ns::Date>(*systemFileManager_, path, ns::FileCreationDateKey);
}

std::optional<ns::Date> Self::modificationDateOfItemAtPath(const std::string& path) const {
  return attribute<ns::Date>(*systemFileManager_, path, ns::FileModificationDateKey);
}

ns::Result<void> Self::setCreationDateOfItemAtPath(ns::Date date, const std::string& path) const {
  return systemFileManager_->setAttributes({{ns::FileCreationDateKey, date}}, path);
}

ns::Result<void> Self::setModificationDateOfItemAtPath(ns::Date date, const std::string& path) const {
  return systemFileManager_->setAttributes({{ns::FileModificationDateKey, date}}, path);
}

std::optional<std::string> Self::ownerNameOfItemAtPath(const std::string& path) const {
  return attribute<std::string>(*systemFileManager_, path, ns::FileOwnerAccountNameKey);
}

std::optional<std::string> Self::groupNameOfItemAtPath(const std::string& path) const {
  return attribute<std::string>(*systemFileManager_, path, ns::FileGroupOwnerAccountNameKey);
}

ns::Result<void> Self::setOwnerNameForItemAtPath(const std::string& name, const std::string& path) const {
  return systemFileManager_->setAttributes({{ns::FileOwnerAccountNameKey, name}}, path);
}

ns::Result<void> Self::setGroupNameForItemAtPath(const std::string& name, const std::string& path) const {
  return systemFileManager_->setAttributes({{ns::FileGroupOwnerAccountNameKey, name}}, path);
}

ns::Result<std::string> Self::posixPermissionsForItemAtPath(const std::string& path) const {
  // Reads the dictionary itself instead of using attribute(), because the error has to reach the
  // caller here.
  const auto attributes = systemFileManager_->attributesOfItem(path);
  if (!attributes) return ns::failure(attributes.error());
  const auto found = attributes->find(ns::FilePosixPermissionsKey);
  const std::uint64_t bits = found == attributes->end() ? 0 : found->second.uint64Value();
  // Pads to three octal digits but never cuts: 07 reads "007" and 04755 reads "4755".
  return fmt::format("{:03o}", bits);
}

ns::Result<void> Self::setPosixPermissionsForItemAtPath(const std::string& permissions, const std::string& path) const {
  // Only permission bits: a sign, a larger value or other digits would set file-type bits or garbage.
  const bool octal = !permissions.empty() && permissions.size() <= 5 &&
                     permissions.find_first_not_of("01234567") == std::string::npos;
  // The digit and length checks come first because std::stoull throws on text without digits and
  // on overflow. Five digits still reach 077777, hence the separate limit: "00644" passes, "10000"
  // is 4096 and exceeds 07777, which is 4095.
  const std::uint64_t value = octal ? std::stoull(permissions, nullptr, 8) : 0;
  if (!octal || value > 07777) return ns::failure(vx_errorWithDescription("Failed to convert permission to Base 8"));
  return systemFileManager_->setAttributes({{ns::FilePosixPermissionsKey, value}}, path);
}

ns::Result<void> Self::setProgressForItemAtPath(double fraction, const std::string& path) const {
  const auto text = fractionText(fraction);
  if (!text) return ns::failure(vx_errorWithDescription("Failed to convert progressFraction to string"));
  // Where char is signed, bytes above 0x7F are negative and would never compare greater, so the
  // cast is needed.
  if (std::ranges::any_of(*text, [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
    return ns::failure(vx_errorWithDescription("Failed to convert progressFractionString to data"));
  return systemFileManager_->setAttributes(
      {{ns::FileExtendedAttributesKey, objc::Dictionary{{progressAttribute, ns::Data::fromString(*text)}}}}, path);
}
