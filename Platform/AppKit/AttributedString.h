#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Data.h"
#include "Platform/ObjC/Object.h"

namespace ns {

struct TextColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const TextColor&, const TextColor&) = default;
};

// The character attributes a run of text carries.
struct TextAttributes {
  std::string fontName;  // empty: the default font
  double fontSize = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::optional<TextColor> foregroundColor;
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// A run of equal attributes; location and length count UTF-16 units, as the platform's ranges do.
struct AttributeRun {
  std::size_t location = 0;
  std::size_t length = 0;
  TextAttributes attributes;
};

// A text with attributes on its characters (NSAttributedString). Immutable once made.
class AttributedString final : public objc::Object {
 public:
  static objc::Ref<AttributedString> make(std::string text, std::vector<AttributeRun> runs);
  // Reads RTF source: the text with its character attributes. Nothing when the data is not RTF.
  static objc::Ref<AttributedString> fromRTF(const Data& rtf);

  const objc::Class& objcClass() const override;
  std::string description() const override { return text_; }

  const std::string& string() const { return text_; }
  std::size_t length() const;
  const std::vector<AttributeRun>& runs() const { return runs_; }

 private:
  std::string text_;
  std::vector<AttributeRun> runs_;
};

}  // namespace ns
