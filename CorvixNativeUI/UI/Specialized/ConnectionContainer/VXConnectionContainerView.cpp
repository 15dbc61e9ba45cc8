/*
 * Shows that a connection is opening until the session's view covers the container. Initialising
 * checks the localizer, then builds the spinner and the status line on the main thread while the
 * caller waits. After that, reading the text and adding the session view also wait for the main
 * thread, whereas changing the text and showing or hiding progress are queued. The queued blocks
 * hold weak references, so they keep nothing alive and do nothing once their target has gone.
 */
#include "CorvixNativeUI/UI/Specialized/ConnectionContainer/VXConnectionContainerView.h"

#include <algorithm>

#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXConnectionContainerView;

// init and initWithFrame: both end here, as neither brings the localizer that build() needs for
// the first status text.
[[noreturn]] void unimplementedFrameInit(const C&) {
  ns::fatal("VXConnectionContainerView: use of unimplemented initializer 'init(frame:)'");
}

}  // namespace

VX_CLASS(VXConnectionContainerView, .superclass = "NSView",
         .instanceMethods = {
             objc::unavailableArchiveInit(),
             {"init", [](C& c) { unimplementedFrameInit(c); }},
             {"initWithFrame:", [](C& c, ns::Rect) { unimplementedFrameInit(c); }},
             {"initWithLocalizer:frame:", &C::initWithLocalizer},
             {"localizer", &C::localizer},
             {"statusText", &C::statusText},
             {"setStatusText:", [](C& c, const std::optional<std::string>& text) { c.setStatusText(text.value_or("")); }},
             {"showProgress", &C::showProgress},
             {"hideProgress", &C::hideProgress},
             {"addSessionView:", &C::addSessionView},
         });

objc::Ref<VXConnectionContainerView> VXConnectionContainerView::make(const objc::Ref<VXLocalizer>& localizer,
                                                                     ns::Rect frame) {
  auto view = std::make_shared<VXConnectionContainerView>();
  view->initWithLocalizer(localizer, frame);
  return view;
}

// self() is const in a const method, so the constness is cast away to hand out a reference that
// callers can change.
objc::Ref<VXConnectionContainerView> VXConnectionContainerView::me() const {
  return std::static_pointer_cast<VXConnectionContainerView>(std::const_pointer_cast<objc::Object>(self()));
}

void VXConnectionContainerView::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, ns::Rect frame) {
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXConnectionContainerView initWithLocalizer:frame:]: a localizer must be given");
  // Must be set before build(), which reads it for the first status text.
  localizer_ = localizer;
  // Views belong to the main thread, whichever thread makes the container.
  vx_executeSynchronouslyOnMainThread([this, frame] { build(frame); });
}

void VXConnectionContainerView::build(ns::Rect frame) {
  setFrame(frame);
  setAutoresizingMask(widthSizable | heightSizable);

  auto indicator = ns::ProgressIndicator::make({0, 0, progressSize, progressSize});
  indicator->setStyle(ns::ProgressIndicator::Style::spinning);
  indicator->setDisplayedWhenStopped(false);
  indicator->setIndeterminate(true);
  indicator->setUsesThreadedAnimation(true);
  indicator->sizeToFit();
  const ns::Rect container = bounds();
  // Read after sizeToFit(), which may have changed the size, so the centring uses the real one.
  const ns::Size spinner = indicator->frame().size;
  // Centres the spinner: in a 400 by 300 container, one of 32 by 32 lands at x (400 - 32) / 2 =
  // 184 and y (300 - 32) / 2 = 134. The flexible margins set next keep it centred on a resize.
  indicator->setFrameOrigin({(container.size.width - spinner.width) * 0.5, 0.5 * (container.size.height - spinner.height)});
  indicator->setAutoresizingMask(minXMargin | maxXMargin | minYMargin | maxYMargin);
  indicator->startAnimation({});

  // A container 72 points high or less leaves no room for the line: an empty strip, never a
  // negative one.
  const double stripHeight = std::max(0.0, indicator->frame().origin.y - 20.0);
  // The strip runs from y 0 to 20 points short of the spinner: with the spinner at y 134 it is 114
  // high.
  auto status = ns::TextField::make({0, 0, container.size.width, stripHeight});
  const auto cell = status->textFieldCell();
  cell->setBordered(false);
  cell->setBezeled(false);
  cell->setDrawsBackground(false);
  status->setEditable(false);
  status->setSelectable(false);
  status->setFont(ns::Font::systemFont(ns::Font::systemFontSize));
  cell->setAlignment(ns::TextAlignment::center);
  status->setTextColor(ns::Color::system("labelColor"));
  cell->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  status->setUsesSingleLineMode(true);
  cell->setTruncatesLastVisibleLine(true);
  status->setAutoresizingMask(widthSizable | heightSizable | minYMargin | maxYMargin);
  status->setStringValue(localizer_->localize("Connecting") + "\u2026");

  progressIndicator_ = indicator;
  textFieldStatus_ = status;
  // The spinner goes in before the status line, so a view placed above the status line also covers
  // the spinner.
  addSubview(indicator);
  addSubview(status);
}

std::string VXConnectionContainerView::statusText() const {
  std::string text;
  // Capturing text by reference works only because this call waits for the block to finish.
  vx_executeSynchronouslyOnMainThread([&] {
    if (textFieldStatus_) text = textFieldStatus_->stringValue();
  });
  return text;
}

// If the main thread sets a text and reads statusText() straight after, it still gets the old one,
// as the queued block has not run yet.
void VXConnectionContainerView::setStatusText(std::string text) {
  const objc::Weak<ns::TextField> field = textFieldStatus_;
  dispatch::Queue::main().async([field, text = std::move(text)] {
    if (const auto status = field.lock()) status->setStringValue(text);
  });
}

// The main queue runs blocks in order, so showProgress() followed by hideProgress() from one
// thread ends up hidden.
void VXConnectionContainerView::showProgress() {
  const objc::Weak<VXConnectionContainerView> weak = me();
  dispatch::Queue::main().async([weak] {
    const auto container = weak.lock();
    if (!container) return;
    if (const auto& indicator = container->progressIndicator_) {
      indicator->setHidden(false);
      indicator->startAnimation({});
    }
    if (const auto& status = container->textFieldStatus_) status->setHidden(false);
  });
}

void VXConnectionContainerView::hideProgress() {
  const objc::Weak<VXConnectionContainerView> weak = me();
  dispatch::Queue::main().async([weak] {
    const auto container = weak.lock();
    if (!container) return;
    if (const auto& indicator = container->progressIndicator_) {
      indicator->stopAnimation({});
      indicator->setHidden(true);
    }
    if (const auto& status = container->textFieldStatus_) status->setHidden(true);
  });
}

void VXConnectionContainerView::addSessionView(const objc::Ref<ns::View>& view) {
  const objc::Weak<VXConnectionContainerView> weak = me();
  vx_executeSynchronouslyOnMainThread([weak, view] {
    const auto container = weak.lock();
    // Adding the container to itself, or one of its ancestors to it, would make a loop in the view
    // tree.
    if (!container || !view || view == container || container->isDescendantOf(view)) return;
    // A view that is already a direct child is left alone, with its frame and its place in the
    // order unchanged.
    if (view->superview() == container) return;
    view->setFrame(container->bounds());
    // Only the size is flexible, so the view keeps filling the container when that is resized.
    view->setAutoresizingMask(widthSizable | heightSizable);
    // The progress views are covered, not removed: the spinner keeps running underneath until
    // hideProgress() is called.
    if (container->textFieldStatus_)
      container->addSubview(view, WindowOrdering::above, container->textFieldStatus_);
    else
      container->addSubview(view);
  });
}
