#pragma once

#include <optional>
#include <string>

#include "CorvixNativeApi/Tooltips/HVTooltipView.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/ViewController.h"

// Holds a tooltip's title, content and footer, and lays them out in its view, sized to the text.
class HVTooltipViewController final : public ns::ViewController {
 public:
  static constexpr ns::Size initialViewSize{250, 100};

  static objc::Ref<HVTooltipViewController> make();
  OBJC_OBJECT
  // Makes the view, 250 by 100.
  void init();

  const std::string& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = title.value_or(""); }
  const std::string& content() const { return content_; }
  void setContent(std::optional<std::string> content) { content_ = content.value_or(""); }
  const std::string& footer() const { return footer_; }
  void setFooter(std::optional<std::string> footer) { footer_ = footer.value_or(""); }
  bool importantFooter() const { return importantFooter_; }
  void setImportantFooter(bool important) { importantFooter_ = important; }

  objc::Ref<HVTooltipView> tooltipView() const;
  objc::Ref<ns::TextView> textView() const;
  // Puts the current texts into the text view and sizes the view to them: the text view's width
  // W, the measured height H, and a margin of 20 all round.
  void loadView() override;

  // The size of the text laid out at the width in the font, without line padding: the width
  // given and the laid-out height.
  static ns::Size sizeForText(const std::string& text, float width, const objc::Ref<ns::Font>& font);

 private:
  std::string title_;
  std::string content_;
  std::string footer_;
  bool importantFooter_ = false;
};
