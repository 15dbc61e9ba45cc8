#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/AttributedString.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class LayoutManager;

// The text and attributes that layout managers lay out (NSTextStorage). Every edit tells its
// layout managers, which lay the text out again.
class TextStorage final : public objc::Object {
 public:
  static constexpr const char* fontAttribute = "NSFont";
  static constexpr const char* foregroundColorAttribute = "NSColor";
  static constexpr const char* linkAttribute = "NSLink";
  static constexpr const char* underlineStyleAttribute = "NSUnderline";
  static constexpr const char* paragraphStyleAttribute = "NSParagraphStyle";

  explicit TextStorage(std::string text = {}) : content_(AttributedString::make(std::move(text))) {}
  static objc::Ref<TextStorage> make(std::string text = {}) { return std::make_shared<TextStorage>(std::move(text)); }
  OBJC_OBJECT

  const std::string& string() const { return content_->string(); }
  std::size_t length() const { return content_->length(); }
  // Replaces text and attributes: the new text has none.
  void setString(std::string text);
  void setAttributedString(const objc::Ref<AttributedString>& text);
  // Sets one attribute over the range (clipped to the text).
  void addAttribute(const std::string& key, const objc::Value& value, Range range);
  // The attribute's value at a UTF-16 index, or nil.
  objc::Value attribute(const std::string& key, std::size_t index) const;
  std::vector<AttributedString::Run> attributeRuns() const { return content_->attributeRuns(); }
  const objc::Ref<AttributedString>& attributedString() const { return content_; }

  // Layout managers are held by their storage.
  const std::vector<objc::Ref<LayoutManager>>& layoutManagers() const { return layoutManagers_; }
  void addLayoutManager(const objc::Ref<LayoutManager>& manager);
  void removeLayoutManager(const objc::Ref<LayoutManager>& manager);

 private:
  void edited();

  objc::Ref<AttributedString> content_;
  std::vector<objc::Ref<LayoutManager>> layoutManagers_;
};

}  // namespace ns
