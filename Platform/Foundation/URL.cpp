/*
 * Keeps a URL as its text and works out each component from that text on demand; no parsed form is
 * stored. withString admits only well-formed text, and fileURLWithPath builds such text by
 * escaping a path. The accessors find the scheme and authority through shared helpers that return
 * views into the text, and percent-decode a component only after it has been split off. That order
 * matters: an escaped delimiter such as "%2F" or "%3A" must not act as a separator.
 */
#include "Platform/Foundation/URL.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }
// "%" is left out on purpose: it is valid only before two hex digits, which withString checks
// itself.
bool isURIChar(unsigned char c) {
  return isUnreserved(c) || isSubDelimiter(static_cast<char>(c)) ||
         std::string_view(":/?#[]@").find(static_cast<char>(c)) != std::string_view::npos;
}

// Gives -1 for anything but a hex digit, so callers can test and convert with the same function.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The scheme when the text starts with one: the part before the first ":" that comes before any
// "/", "?" or "#".
std::optional<std::string_view> schemePart(std::string_view text) {
  // "a/b:c" has no scheme, as its colon follows a slash. ":x" yields an empty one, which
  // isValidScheme refuses. The result is a view into the caller's text.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.substr(0, colon).find_first_of("/?#") != std::string_view::npos)
    return std::nullopt;
  return text.substr(0, colon);
}

bool isValidScheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
  return std::ranges::all_of(scheme, [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

// Decodes once, from left to right: in "a%2Fb" the digits give 2 * 16 + 15 = 47, a slash, while
// "%2541" becomes "%41" and is not decoded again. A "%" without two hex digits after it is copied
// as it stands.
std::string percentDecoded(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The views point into the text that was parsed and are valid only as long as it is. An absent
// user part or port is none, which differs from one that is present but empty. Everything is still
// percent-encoded.
struct Authority {
  std::optional<std::string_view> userInfo;
  std::string_view host;
  std::optional<std::string_view> port;
};

// The authority after "//", split at its last "@" and, outside an IPv6 literal, its last ":".
std::optional<Authority> authorityOf(std::string_view text) {
  if (const auto part = schemePart(text)) text.remove_prefix(part->size() + 1);
  if (!text.starts_with("//")) return std::nullopt;
  text.remove_prefix(2);
  text = text.substr(0, text.find_first_of("/?#"));
  Authority authority;
  if (const auto at = text.rfind('@'); at != std::string_view::npos) {
    authority.userInfo = text.substr(0, at);
    text.remove_prefix(at + 1);
  }
  // A colon before the closing bracket belongs to the address: "[::1]" alone has its last colon at
  // 2, before the bracket at 4, and so no port.
  const auto close = text.starts_with('[') ? text.find(']') : std::string_view::npos;
  const auto colon = text.rfind(':');
  if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
    authority.port = text.substr(colon + 1);
    text = text.substr(0, colon);
  }
  if (close != std::string_view::npos && text.size() >= 2 && text.back() == ']') text = text.substr(1, text.size() - 2);
  authority.host = text;
  return authority;
}

}  // namespace

// The accessors are registered as they are; the lambdas take the string argument and convert it to
// what the factories expect, a view or a filesystem path.
OBJC_CLASS(URL, "NSURL",
         .instanceMethods = {
              {"absoluteString", &URL::absoluteString},
              {"scheme", &URL::scheme},
              {"path", &URL::path},
              {"isFileURL", &URL::isFileURL},
              {"host", &URL::host},
              {"port", &URL::port},
              {"user", &URL::user},
              {"password", &URL::password},
          },
         .classMethods = {
              {"URLWithString:", [](const std::string& text) { return URL::withString(text); }},
              {"fileURLWithPath:", [](const std::string& path) { return URL::fileURLWithPath(path); }},
          });

objc::Ref<URL> URL::withString(std::string_view text) {
  if (text.empty()) return nullptr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // An escape cut short, as in "%4", is refused as well as one with other characters.
      if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return nullptr;
      i += 2;
    } else if (!isURIChar(c)) {
      return nullptr;
    }
  }
  // The loop accepts every "#", but only one can start a fragment.
  if (std::ranges::count(text, '#') > 1) return nullptr;
  if (const auto scheme = schemePart(text); scheme && !isValidScheme(*scheme)) return nullptr;
  return std::make_shared<URL>(std::string(text));
}

objc::Ref<URL> URL::fileURLWithPath(const std::filesystem::path& path) {
  std::error_code error;
  // Normalising works on the text alone: "." and ".." are folded without following symbolic links.
  // If the path can't be made absolute, it is used as given.
  std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) absolute = path.string();
  if (std::filesystem::is_directory(absolute, error) && !absolute.ends_with('/')) absolute += '/';
  std::string text = "file://";
  static constexpr char digits[] = "0123456789ABCDEF";
  for (const char ch : absolute) {
    const auto c = static_cast<unsigned char>(ch);
    // "?", "#" and "%" must be escaped, or path() would cut the text there or decode it wrongly.
    // The semicolon is escaped too, though it is a sub-delimiter. A space, 0x20, becomes "%20"
    // from its two halves.
    if (isUnreserved(c) || c == '/' || (isSubDelimiter(ch) && ch != ';') || c == ':' || c == '@') {
      text += ch;
    } else {
      text += '%';
      text += digits[c >> 4];
      text += digits[c & 0xF];
    }
  }
  return std::make_shared<URL>(std::move(text));
}

// Compares the exact text, so URLs differing only in letter case or escaping are unequal; anything
// that is not a URL is unequal too.
bool URL::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* url = object ? dynamic_cast<const URL*>(object->get()) : nullptr;
  return url && url->text_ == text_;
}

// Built from the same text that isEqual compares, so equal URLs have equal hashes.
std::uint64_t URL::hash() const { return std::hash<std::string>{}(text_); }

std::optional<std::string> URL::scheme() const {
  const auto part = schemePart(text_);
  if (!part) return std::nullopt;
  return std::string(*part);
}

bool URL::isFileURL() const {
  const auto part = scheme();
  return part && std::ranges::equal(*part, std::string_view("file"),
                                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string URL::path() const {
  std::string_view rest = text_;
  if (const auto part = schemePart(rest)) rest.remove_prefix(part->size() + 1);
  if (rest.starts_with("//")) {
    const auto end = rest.find_first_of("/?#", 2);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.size() > 1 && rest.ends_with('/')) rest.remove_suffix(1);
  return percentDecoded(rest);
}

std::optional<std::string> URL::host() const {
  const auto authority = authorityOf(text_);
  if (!authority) return std::nullopt;
  return percentDecoded(authority->host);
}

std::optional<std::int64_t> URL::port() const {
  const auto authority = authorityOf(text_);
  if (!authority || !authority->port || authority->port->empty() || authority->port->size() > 5) return std::nullopt;
  std::int64_t port = 0;
  for (const char c : *authority->port) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return std::nullopt;
  return port;
}

std::optional<std::string> URL::user() const {
  const auto authority = authorityOf(text_);
  if (!authority || !authority->userInfo) return std::nullopt;
  // Without a colon the whole user part is the name.
  return percentDecoded(authority->userInfo->substr(0, authority->userInfo->find(':')));
}

std::optional<std::string> URL::password() const {
  const auto authority = authorityOf(text_);
  if (!authority || !authority->userInfo) return std::nullopt;
  const auto colon = authority->userInfo->find(':');
  // Only the first colon separates, so "u:p:q" has the password "p:q". "u:" gives an empty
  // password, while "u" gives none.
  if (colon == std::string_view::npos) return std::nullopt;
  return percentDecoded(authority->userInfo->substr(colon + 1));
}

}  // namespace ns
