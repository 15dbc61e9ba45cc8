/*
 * Gives NSMenuItem a standard image size and a two-part attributed title. The title and the
 * subtitle are joined into one string first and then styled by position, each with its own size
 * and colour, before one paragraph style is laid over the whole.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuItemAdditions.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSMenuItem",
    .classMethods =
        {
            {"vx_imageSize", [] { return vx_menuItemImageSize(); }},
            {"vx_attributedTitleForSelectionMenuItemWithTitle:subtitle:",
             [](const std::optional<std::string>& title, const std::optional<std::string>& subtitle) {
               // A nil title or subtitle counts as an empty one.
               return vx_attributedTitleForSelectionMenuItem(title.value_or(""), subtitle.value_or(""));
             }},
        },
}};

void style(ns::AttributedString& text, ns::Range range, double size, const objc::Ref<ns::Color>& color) {
  // An empty title or second part has no characters to style.
  if (range.length == 0) return;
  text.addAttribute(ns::TextStorage::fontAttribute, objc::Value(ns::Font::menuFont(size)), range);
  text.addAttribute(ns::TextStorage::foregroundColorAttribute, objc::Value(color), range);
}

}  // namespace

ns::Size vx_menuItemImageSize() { return {16, 16}; }

objc::Ref<ns::AttributedString> vx_attributedTitleForSelectionMenuItem(const std::string& title,
                                                                       const std::string& subtitle) {
  // A blank subtitle is kept as it is rather than dropped, so its spaces still appear in the text.
  const std::string second = vx_isNilOrEmptyOrWhitespace(std::string_view(subtitle)) ? subtitle : "  \u2192  " + subtitle;
  auto text = ns::AttributedString::make(title + second);
  // The two parts by where they are, not by searching the text for them: the second part may also
  // occur inside the title.
  const std::size_t titleLength = ns::text::utf16Length(title);
  // Ranges count UTF-16 units, not the bytes of the std::string: a title of one emoji is 4 bytes
  // long but 2 units.
  style(*text, {0, titleLength}, 13, ns::Color::system("labelColor"));
  style(*text, {titleLength, text->length() - titleLength}, 11, ns::Color::lightGray());
  auto paragraph = ns::ParagraphStyle::make();
  paragraph->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  // Covers both parts, so that the line is cut at its end wherever that falls.
  if (text->length() > 0) text->addAttribute(ns::ParagraphStyle::attributeName, objc::Value(paragraph), {0, text->length()});
  return text;
}
