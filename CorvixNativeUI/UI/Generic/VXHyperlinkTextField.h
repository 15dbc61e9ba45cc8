#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/LayoutManager.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/URL.h"

// A read-only label whose link runs show the pointing hand and open their URL on click. Plain text
// marks its one link between "[[[" and "]]]". Links are found again from the text on every use:
// nothing about them is stored. Only web-style URLs open: a link whose value is no URL, or a
// "file:" URL (opening a local file could run it), is plain text.
class VXHyperlinkTextField : public ns::TextField {
 public:
  VXHyperlinkTextField();
  static objc::Ref<VXHyperlinkTextField> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  // Reads the archive's keys over this object's (initWithCoder:).
  objc::Value initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder);

  // The text without its first marker pair; with a URL the part between them carries the link,
  // a single underline and the link colour. Without a complete pair (or with the first "]]]"
  // ahead of the end of the first "[[["), or for text that is not valid UTF-8, the text as given.
  static objc::Ref<ns::AttributedString> attributedLinkStringFromPlainString(std::string_view text,
                                                                             const objc::Ref<ns::URL>& url);
  static const objc::Ref<ns::Color>& linkColor();

  void setStringValueLinkURL(const std::string& text, const objc::Ref<ns::URL>& url);
  // Sends setStringValue:linkURL: to the field itself, with no URL when the text is not one.
  void setStringValueByIncludingLinkURL(const std::string& text, const std::optional<std::string>& url);

  void setStringValue(std::string value) override;
  void setAttributedStringValue(const objc::Ref<ns::AttributedString>& text) override;
  void resetCursorRects() override;
  // Opens the link under the pointer from the main queue; elsewhere, nothing.
  void mouseUp(const objc::Ref<ns::Event>& event) override;

  // The rectangles of the links (field coordinates), text order.
  std::vector<ns::Rect> linkRects() const;
  // The URL a click at the point (field coordinates) opens, or nothing.
  objc::Ref<ns::URL> linkAt(ns::Point location) const;

 private:
  struct HyperlinkInfo {
    ns::Range range;
    objc::Ref<ns::URL> url;
    ns::Rect rect;
  };

  static const objc::Ref<ns::LayoutManager>& sharedLayoutManager();
  objc::Ref<ns::TextView> textView() const;
  std::vector<HyperlinkInfo> hyperlinkInfos() const;
  void didResetCursorRects();
  std::optional<HyperlinkInfo> hyperlinkAt(ns::Point location) const;
};
