#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/AttributedString.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

// Fills the numbered placeholders of a composite format ("Version {0}"); doubled braces stand for
// one brace. A malformed format fails with one of four errors and returns no partial text.
ns::Result<std::string> vx_dotNETFormat(std::string_view format, const std::vector<objc::Value>& arguments);

// Small text forms.
std::string vx_empty();
std::string vx_appendingColon(std::string_view text);
// The text followed by one horizontal ellipsis character (U+2026).
std::string vx_appendingEllipsis(std::string_view text);
// A new globally unique text on every call.
std::string vx_globallyUniqueString();

// True for the empty text and for text of white space only: Unicode space separators and the tab
// (line and paragraph breaks are not white space here). No text at all also gives true.
bool vx_isNilOrEmptyOrWhitespace(std::string_view text);
bool vx_isNilOrEmptyOrWhitespace(const std::optional<std::string>& text);

// The text without the prefix when it starts with it (canonically equivalent characters being
// equal), else the text unchanged.
std::string vx_trimmingPrefix(std::string_view text, std::string_view prefix);

// The text padded on the left to the length with characters taken cyclically from the pad,
// beginning at its index; unchanged when it already has that many characters. Lengths count
// UTF-16 units, as the platform's padding does. An empty pad or an index outside it leaves the
// text unchanged.
std::string vx_padding(std::string_view text, std::int64_t leftToLength, std::string_view pad, std::int64_t startingAt);

// The text with the user-perceived character at the index replaced; unchanged for an index
// outside the text.
std::string vx_replacing(std::string_view text, std::int64_t characterAt, std::string_view withCharacter);

// The attributed text of RTF source, or nothing when the text is not RTF.
objc::Ref<ns::AttributedString> vx_rtfAttributedString(std::string_view text);

// SHA-1 of the text's UTF-8 bytes: 40 lower-case hexadecimal digits.
std::string vx_sha1(std::string_view text);

// The bitmap or image of Base64 text holding encoded image data, or nothing.
objc::Ref<ns::BitmapImageRep> vx_bitmapImageRepresentationFromBase64(std::string_view text);
objc::Ref<ns::Image> vx_imageFromBase64(std::string_view text);

// The general pasteboard's plain text: written (replacing its contents) and read.
void vx_copyToPasteboard(const std::string& text);
std::optional<std::string> vx_fromPasteboard();
