/*
 * Turns marked-up text into an attributed string with one link, and works out where the links of a
 * label lie on screen. Setting either kind of text triggers a rebuild of the cursor rectangles.
 * That rebuild and the click handling both lay the text out in a temporary text view, collect one
 * entry for each link rectangle and use those, so the hand cursor and the clickable area agree. A
 * click is matched on release, and the URL is opened later from the main queue.
 */
#include "CorvixNativeUI/UI/Generic/VXHyperlinkTextField.h"

#include <algorithm>
#include <cctype>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/LayoutManagerAdditions.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

constexpr std::string_view openingMarker = "[[[";
constexpr std::string_view closingMarker = "]]]";
// Space kept at each end of a line in the measuring layout, so a line of text needs its own width
// plus 4 points to fit.
constexpr double lineFragmentPadding = 2.0;

// A link the field opens: a URL object whose scheme is not "file".
objc::Ref<ns::URL> openableURL(const objc::Value& value) {
  const objc::Id* object = value.object();
  auto url = object ? std::dynamic_pointer_cast<ns::URL>(*object) : nullptr;
  if (!url) return nullptr;
  auto scheme = url->scheme();
  if (!scheme) return nullptr;
  // Lower-casing makes "FILE:" count as "file:" too. The lambda takes an unsigned char because
  // std::tolower is undefined for negative values other than EOF.
  std::ranges::transform(*scheme, scheme->begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return *scheme == "file" ? nullptr : url;
}

}  // namespace

VX_CLASS(VXHyperlinkTextField, .superclass = "NSTextField",
         .instanceMethods = {
             {"initWithFrame:", &VXHyperlinkTextField::initWithFrame},
             {"initWithCoder:", &VXHyperlinkTextField::initFromArchive},
             {"setStringValue:linkURL:",
              [](VXHyperlinkTextField& self, const std::optional<std::string>& text, const objc::Ref<ns::URL>& url) {
                self.setStringValueLinkURL(text.value_or(""), url);
              }},
             {"setStringValue:byIncludingLinkURL:",
              [](VXHyperlinkTextField& self, const std::optional<std::string>& text,
                 const std::optional<std::string>& url) { self.setStringValueByIncludingLinkURL(text.value_or(""), url); }},
         });

VXHyperlinkTextField::VXHyperlinkTextField() {
  setEditable(false);
  setSelectable(false);
}

objc::Ref<VXHyperlinkTextField> VXHyperlinkTextField::make(ns::Rect frame) {
  auto field = std::make_shared<VXHyperlinkTextField>();
  field->initWithFrame(frame);
  return field;
}

void VXHyperlinkTextField::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  setEditable(false);
  setSelectable(false);
}

objc::Value VXHyperlinkTextField::initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  // Set after reading, since the archive's values are read over this object's and could turn
  // editing or selection back on.
  setEditable(false);
  setSelectable(false);
  return objc::Value(self());
}

const objc::Ref<ns::Color>& VXHyperlinkTextField::linkColor() {
  static const auto color = ns::Color::system("linkColor");
  return color;
}

// Made on first use and shared by all fields. It only answers the line height of a font, while
// each layout uses the layout manager of its own text view.
const objc::Ref<ns::LayoutManager>& VXHyperlinkTextField::sharedLayoutManager() {
  static const auto manager = ns::LayoutManager::make();
  return manager;
}

objc::Ref<ns::AttributedString> VXHyperlinkTextField::attributedLinkStringFromPlainString(std::string_view text,
                                                                                         const objc::Ref<ns::URL>& url) {
  const auto plain = [&] { return ns::AttributedString::make(std::string(text)); };
  // Cutting the markers out of ill-formed text could join bytes on either side into a character
  // that straddles the link's edge: such text stays as it is.
  if (!ns::text::isValidUTF8(text)) return plain();
  const auto open = text.find(openingMarker);
  if (open == std::string_view::npos) return plain();
  const auto close = text.find(closingMarker);
  // A closing marker ahead of the end of the opening one leaves the text as it is.
  if (close == std::string_view::npos || close < open + openingMarker.size()) return plain();
  // For "Please [[[learn more]]]" open is 7 and close is 20: the prefix is the first 7 bytes, the
  // link starts at 10 and is 20 - 7 - 3 = 10 bytes long, and the suffix is empty.
  const std::string_view prefix = text.substr(0, open);
  const std::string_view link = text.substr(open + openingMarker.size(), close - open - openingMarker.size());
  const std::string_view suffix = text.substr(close + closingMarker.size());
  auto result = ns::AttributedString::make(std::string(prefix) + std::string(link) + std::string(suffix));
  if (url && !link.empty()) {
    // The positions found above count UTF-8 bytes, but attribute ranges count UTF-16 units. A
    // prefix of "é" and a space is 3 bytes long and gives a location of 2.
    const ns::Range range{ns::text::utf16Length(prefix), ns::text::utf16Length(link)};
    result->addAttribute(ns::TextStorage::linkAttribute, objc::Value(url), range);
    result->addAttribute(ns::TextStorage::underlineStyleAttribute, objc::Value(std::int64_t{1}), range);
    result->addAttribute(ns::TextStorage::foregroundColorAttribute, objc::Value(linkColor()), range);
  }
  return result;
}

void VXHyperlinkTextField::setStringValueLinkURL(const std::string& text, const objc::Ref<ns::URL>& url) {
  NS_MAIN_THREAD_ONLY();
  setAttributedStringValue(attributedLinkStringFromPlainString(text, url));
}

void VXHyperlinkTextField::setStringValueByIncludingLinkURL(const std::string& text, const std::optional<std::string>& url) {
  NS_MAIN_THREAD_ONLY();
  const auto link = url ? ns::URL::withString(*url) : nullptr;
  // Goes through the runtime by selector rather than as a direct call, so an override of
  // setStringValue:linkURL: is the one that runs.
  objc::send<void>(objc::Value(self()), "setStringValue:linkURL:", text, link);
}

void VXHyperlinkTextField::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  ns::TextField::setStringValue(std::move(value));
  // The rectangles are derived from the text, so they are rebuilt after the base class has stored
  // the new value; in the other order they would describe the old text.
  objc::send<void>(objc::Value(self()), "resetCursorRects");
}

void VXHyperlinkTextField::setAttributedStringValue(const objc::Ref<ns::AttributedString>& text) {
  NS_MAIN_THREAD_ONLY();
  ns::TextField::setAttributedStringValue(text);
  objc::send<void>(objc::Value(self()), "resetCursorRects");
}

void VXHyperlinkTextField::resetCursorRects() {
  NS_MAIN_THREAD_ONLY();
  ns::TextField::resetCursorRects();
  didResetCursorRects();
}

// Builds a fresh text view with the field's text and font, used only for measuring where
// characters fall. Callers take null, as for an empty text, to mean that there are no links.
objc::Ref<ns::TextView> VXHyperlinkTextField::textView() const {
  const auto text = attributedStringValue();
  const auto& fieldCell = textFieldCell();
  if (!text || text->length() == 0 || !fieldCell) return nullptr;
  auto view = ns::TextView::make(fieldCell->titleRectForBounds(bounds()));
  view->setTextContainerInset({0, 0});
  view->setFrame(frame());
  const auto& storage = view->textStorage();
  const auto container = view->textContainer();
  if (!storage || !container) return nullptr;
  const auto style = ns::ParagraphStyle::defaultParagraphStyle()->mutableCopy();
  if (!style) return nullptr;
  const auto shownFont = font() ? font() : ns::Font::systemFont(ns::Font::systemFontSize);
  const double lineHeight = sharedLayoutManager()->defaultLineHeight(shownFont);
  // An equal minimum and maximum pin each line to the height of the shown font, whatever the
  // characters in it would ask for.
  style->setMinimumLineHeight(lineHeight);
  style->setMaximumLineHeight(lineHeight);
  // The text goes in before the attributes, because it replaces the storage's whole content. The
  // font and paragraph style then cover the full length, over whatever the text brought along.
  storage->setAttributedString(text);
  storage->addAttribute(ns::TextStorage::fontAttribute, objc::Value(shownFont), {0, storage->length()});
  container->setLineFragmentPadding(lineFragmentPadding);
  storage->addAttribute(ns::TextStorage::paragraphStyleAttribute, objc::Value(style), {0, storage->length()});
  return view;
}

std::vector<VXHyperlinkTextField::HyperlinkInfo> VXHyperlinkTextField::hyperlinkInfos() const {
  std::vector<HyperlinkInfo> infos;
  const auto view = textView();
  if (!view) return infos;
  // Not null here: textView() gives no view for a missing text.
  const auto text = attributedStringValue();
  const auto manager = view->layoutManager();
  if (!manager) return infos;
  for (const auto& run : text->valueRuns(ns::TextStorage::linkAttribute, {0, text->length()})) {
    const auto url = openableURL(run.value);
    if (!url) continue;
    // A link that wraps gives several rectangles, so entries can share one range and URL.
    for (const auto& rect : vx_rectsForCharacterRange(*manager, run.range, run.range, view->textContainer()))
      infos.push_back({run.range, url, rect});
  }
  return infos;
}

void VXHyperlinkTextField::didResetCursorRects() {
  const auto infos = hyperlinkInfos();
  // With no link left, rectangles from earlier or from the base class are dropped as well.
  if (infos.empty()) {
    discardCursorRects();
    return;
  }
  for (const auto& info : infos) addCursorRect(info.rect, ns::Cursor::pointingHandCursor());
}

std::optional<VXHyperlinkTextField::HyperlinkInfo> VXHyperlinkTextField::hyperlinkAt(ns::Point location) const {
  const auto view = textView();
  if (!view || !view->layoutManager()) return std::nullopt;
  // hyperlinkInfos() lays the text out again in a second view. The index still fits its ranges
  // because both views are built from the same text, font and bounds.
  const std::size_t index = view->layoutManager()->characterIndex(location, view->textContainer());
  if (index == ns::LayoutManager::notFound) return std::nullopt;
  // The nearest character answers even far from the text: the point must lie on the link too.
  for (const auto& info : hyperlinkInfos())
    if (info.range.location <= index && index < info.range.location + info.range.length && info.rect.contains(location))
      return info;
  return std::nullopt;
}

void VXHyperlinkTextField::mouseUp(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event) return;
  const auto link = hyperlinkAt(convertPointFromView(event->locationInWindow(), nullptr));
  if (!link) return;
  // The block holds its own reference to the URL, so it needs neither the field nor the local link
  // by the time it runs.
  dispatch::Queue::main().async([url = link->url] { ns::Workspace::sharedWorkspace()->openURL(*url); });
}

objc::Ref<ns::URL> VXHyperlinkTextField::linkAt(ns::Point location) const {
  NS_MAIN_THREAD_ONLY();
  const auto link = hyperlinkAt(location);
  return link ? link->url : nullptr;
}

std::vector<ns::Rect> VXHyperlinkTextField::linkRects() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<ns::Rect> rects;
  for (const auto& info : hyperlinkInfos()) rects.push_back(info.rect);
  return rects;
}
