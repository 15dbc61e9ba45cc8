#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ObjC/Object.h"

namespace ns {

// A URL (NSURL): absolute or relative, kept as the text it was made from. Immutable; equal when the
// texts are equal.
class URL final : public objc::Object {
 public:
  URL() = default;
  explicit URL(std::string text) : text_(std::move(text)) {}

  // The URL of a URI reference (absolute or relative): characters outside the URI character set,
  // a malformed percent escape, a second "#", a malformed scheme and the empty text give no URL.
  static objc::Ref<URL> withString(std::string_view text);
  // The file URL of a path (made absolute against the current folder), percent-encoded; an
  // existing folder's URL ends in "/".
  static objc::Ref<URL> fileURLWithPath(const std::filesystem::path& path);

  OBJC_OBJECT
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override { return text_; }

  const std::string& absoluteString() const { return text_; }
  std::optional<std::string> scheme() const;
  bool isFileURL() const;
  // The percent-decoded path part (without authority, query and fragment).
  std::string path() const;
  // The parts of the authority ("//user:password@host:port"), the texts percent-decoded; nothing
  // where the URL has none. An IPv6 host comes without its brackets; a port that is not a number
  // of at most 65535 is nothing.
  std::optional<std::string> host() const;
  std::optional<std::int64_t> port() const;
  std::optional<std::string> user() const;
  std::optional<std::string> password() const;

 private:
  std::string text_;
};

}  // namespace ns
