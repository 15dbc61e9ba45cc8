/*
 * Joins title, content and footer into one styled string, measures each part in its own font and
 * sizes the view to the sum. The setters only store text, so a change becomes visible when
 * loadView next runs. init creates the view up front, and loadView fills that same view again on
 * each call.
 */
#include "CorvixNativeApi/Tooltips/HVTooltipViewController.h"

#include <fmt/format.h>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/LayoutManager.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/Foundation/UnicodeText.h"

namespace {

// The distance between the parts of the text, and the text's margin inside the view.
constexpr double partSpacing = 16;
constexpr double margin = 20;
// Measured narrower than the text view, for the text view's own line padding.
constexpr double measuringInset = 10;

std::vector<objc::MethodDef> controllerMethods() {
  using C = HVTooltipViewController;
  return {
      {"init", &C::init},
      {"loadView", &C::loadView},
      {"textView", &C::textView},
      {"title", &C::title},
      {"setTitle:", &C::setTitle},
      {"content", &C::content},
      {"setContent:", &C::setContent},
      {"footer", &C::footer},
      {"setFooter:", &C::setFooter},
      {"importantFooter", &C::importantFooter},
      {"setImportantFooter:", &C::setImportantFooter},
  };
}

}  // namespace

VX_CLASS(HVTooltipViewController, .superclass = "NSViewController", .instanceMethods = controllerMethods(),
         .classMethods = {{"sizeForText:withWidth:andFont:",
                           [](const std::optional<std::string>& text, float width, const objc::Ref<ns::Font>& font) {
                             // A nil text is measured as an empty one.
                             return HVTooltipViewController::sizeForText(text.value_or(""), width, font);
                           }}});

objc::Ref<HVTooltipViewController> HVTooltipViewController::make() {
  auto controller = std::make_shared<HVTooltipViewController>();
  controller->init();
  return controller;
}

void HVTooltipViewController::init() {
  NS_MAIN_THREAD_ONLY();
  setView(HVTooltipView::make({{0, 0}, initialViewSize}));
}

// Asking view() for a view that is not loaded would load it, and loadView itself calls this
// method, so isViewLoaded is checked first. The const_cast is there because view() is not const.
// The result is null before init, or if the view is of another class.
objc::Ref<HVTooltipView> HVTooltipViewController::tooltipView() const {
  NS_MAIN_THREAD_ONLY();
  return isViewLoaded() ? std::dynamic_pointer_cast<HVTooltipView>(const_cast<HVTooltipViewController*>(this)->view()) : nullptr;
}

objc::Ref<ns::TextView> HVTooltipViewController::textView() const {
  NS_MAIN_THREAD_ONLY();
  const auto view = tooltipView();
  return view ? view->textView() : nullptr;
}

void HVTooltipViewController::loadView() {
  NS_MAIN_THREAD_ONLY();
  if (!tooltipView()) init();
  const auto view = tooltipView();
  const auto& textView = view->textView();

  const bool hasFooter = !footer_.empty();
  textView->setString(hasFooter ? fmt::format("{}\n\n{}\n\n{}", title_, content_, footer_)
                                : fmt::format("{}\n\n{}", title_, content_));

  const auto titleFont = ns::Font::boldSystemFont(11);
  const auto contentFont = ns::Font::systemFont(11);
  const auto footerFont = importantFooter_ ? ns::Font::boldSystemFont(10) : ns::Font::systemFont(10);
  // Text storage ranges count UTF-16 units, not the bytes of the std::string, so size() would
  // shift the fonts after any non-ASCII character.
  const std::size_t titleLength = ns::text::utf16Length(title_);
  const std::size_t contentLength = ns::text::utf16Length(content_);
  const auto& storage = textView->textStorage();
  storage->addAttribute(ns::TextStorage::fontAttribute, titleFont, {0, titleLength});
  // The 2 skips the line breaks after the title. For "Host" and "The computer to reach." the
  // content range is {6, 22}, and a footer would start at 4 + 22 + 4 = 30. These offsets must
  // change along with the format strings above.
  storage->addAttribute(ns::TextStorage::fontAttribute, contentFont, {titleLength + 2, contentLength});
  if (hasFooter) {
    const ns::Range footerRange{titleLength + contentLength + 4, ns::text::utf16Length(footer_)};
    storage->addAttribute(ns::TextStorage::fontAttribute, footerFont, footerRange);
    if (!importantFooter_) storage->addAttribute(ns::TextStorage::foregroundColorAttribute, ns::Color::darkGray(), footerRange);
  }

  // Taken from the text view and not from the outer view, which is 2 * margin wider; using the
  // outer width would widen the tooltip on each call.
  const double width = textView->bounds().size.width;
  const auto measuredWidth = static_cast<float>(width - measuringInset);
  const double titleHeight = sizeForText(title_, measuredWidth, titleFont).height;
  const double contentHeight = sizeForText(content_, measuredWidth, contentFont).height;
  const double footerHeight = hasFooter ? sizeForText(footer_, measuredWidth, footerFont).height + partSpacing : 0;
  // If the title measures 14 and the content 28, the height is 14 + 16 + 28 = 58 and the view is
  // 98 high. A footer of 12 adds 12 + 16, giving 86 and 126.
  const double height = titleHeight + partSpacing + contentHeight + footerHeight;

  view->scrollView()->setFrame({margin, margin, width, height});
  view->setFrameSize({width + 2 * margin, height + 2 * margin});
}

// Lays the text out in a throwaway storage, layout manager and container of unlimited height, so
// no view is touched. A null font leaves the storage's default. The width returned is the one
// passed in, even when the lines are shorter.
ns::Size HVTooltipViewController::sizeForText(const std::string& text, float width, const objc::Ref<ns::Font>& font) {
  const auto storage = ns::TextStorage::make(text);
  if (font) storage->addAttribute(ns::TextStorage::fontAttribute, font, {0, storage->length()});
  const auto container = ns::TextContainer::make({width, ns::TextContainer::unbounded});
  container->setLineFragmentPadding(0);
  const auto manager = ns::LayoutManager::make();
  manager->addTextContainer(container);
  storage->addLayoutManager(manager);
  // Called for its side effect: layout is lazy, and asking for the glyph range forces it, so that
  // usedRect below covers the whole text.
  manager->glyphRange(container);
  return {width, manager->usedRect(container).size.height};
}
