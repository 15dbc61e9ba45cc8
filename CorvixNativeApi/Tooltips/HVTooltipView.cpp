/*
 * Builds the view shown inside a tooltip: a scroll view without border, scrollers or background
 * around a text view that can be selected but not edited. Both are null until initWithFrame has
 * run, which make takes care of.
 */
#include "CorvixNativeApi/Tooltips/HVTooltipView.h"

#include "Platform/Base/UUID.h"

VX_CLASS(HVTooltipView, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &HVTooltipView::initWithFrame},
             {"textView", &HVTooltipView::textView},
         });

objc::Ref<HVTooltipView> HVTooltipView::make(ns::Rect frame) {
  auto view = std::make_shared<HVTooltipView>();
  view->initWithFrame(frame);
  return view;
}

void HVTooltipView::initWithFrame(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  // A fresh UUID for each view keeps tooltips from being mistaken for one another.
  setIdentifier(ns::UUID::random().uuidString());

  scrollView_ = ns::ScrollView::make(frame);
  scrollView_->setBorderType(ns::ScrollView::BorderType::none);
  scrollView_->setHasVerticalScroller(false);
  scrollView_->setHasHorizontalScroller(false);
  scrollView_->setDrawsBackground(false);
  // Read after the border and scrollers are turned off, since both would take room from the
  // content.
  const ns::Size content = scrollView_->contentSize();

  textView_ = ns::TextView::make({0, 0, content.width, content.height});
  textView_->setEditable(false);
  textView_->setSelectable(true);
  textView_->setDrawsBackground(false);
  textView_->setTextColor(ns::Color::system("textColor"));
  // The text view may grow downwards without limit but never gets shorter than the visible area;
  // its width stays fixed, and lines wrap to it because the container tracks it.
  textView_->setMinSize({0, content.height});
  textView_->setMaxSize({ns::TextContainer::unbounded, ns::TextContainer::unbounded});
  textView_->setVerticallyResizable(true);
  textView_->setHorizontallyResizable(false);
  textView_->setAutoresizingMask(ns::View::widthSizable);
  textView_->textContainer()->setSize({content.width, ns::TextContainer::unbounded});
  textView_->textContainer()->setWidthTracksTextView(true);

  scrollView_->setDocumentView(textView_);
  setSubviews({scrollView_});
}
