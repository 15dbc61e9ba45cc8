/*
 * Moves the content view of the one shared colour panel into this controller's view and back.
 * Appearing embeds it, builds a segmented control from the panel's toolbar and starts observing
 * the panel's colour; disappearing, an explicit unembedding or destruction all lead to giveBack,
 * which undoes this. The panel has a single content view, so another controller can take it over
 * at any time, and giveBack checks who holds it before returning it. Colour changes travel from
 * the panel through observeValue to the delegate, and segment clicks travel through
 * toolbarSegmentAction to the toolbar item's own target.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPanelViewController.h"

#include <algorithm>

#include "Platform/AppKit/ColorPanel.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXColorPanelViewController;

// The shared panel only when it was made already: looking must not make it.
objc::Ref<ns::ColorPanel> existingPanel() {
  return ns::ColorPanel::sharedExists() ? ns::ColorPanel::shared() : nullptr;
}

}  // namespace

// Colour changes and segment clicks arrive by selector, so their handlers must be registered here
// under exactly these names. The initialisers ignore their arguments, as loadView builds the view
// in code.
OBJC_CLASS(VXColorPanelViewController, "CorvixNativeUI.VXColorPanelViewController",
           .alloc = objc::allocate<VXColorPanelViewController>,
           .superclass = "NSViewController",
           .instanceMethods = {
               {"initWithNibName:bundle:", [](C&, const objc::Value&, const objc::Value&) {}},
               {"initWithCoder:", [](C&, const objc::Value&) {}},
               {"observeValueForKeyPath:ofObject:change:context:", &C::observeValue},
               {"toolbarSegment_action:", &C::toolbarSegmentAction},
           });

VXColorPanelViewController::~VXColorPanelViewController() {
  // The observer is gone already: the panel drops its expired entry.
  giveBack(objc::Value());
}

void VXColorPanelViewController::loadView() {
  setView(ns::View::make());
  const auto content = ns::ColorPanel::shared()->contentView();
  if (!content) return;
  const auto size = content->bounds().size;
  // The margins and the control add 10 + 4 + 20 = 34 to the content's height.
  view()->setFrame({0, 0, size.width, size.height + toolbarTopYMargin + toolbarBottomYMargin + toolbarHeight});
}

void VXColorPanelViewController::viewWillAppear() { embedColorPanel(); }

void VXColorPanelViewController::viewWillDisappear() { unembedColorPanel(); }

void VXColorPanelViewController::embedColorPanel() {
  // Embedding again would observe twice: what is held goes back first.
  unembedColorPanel();
  // The panel is about to lose its content, so a visible one is hidden first and does not stay on
  // screen empty.
  if (const auto panel = existingPanel(); panel && panel->isVisible()) panel->orderOut();
  const auto& panel = ns::ColorPanel::shared();
  const auto content = panel->contentView();
  if (!content) {
    colorView_ = nullptr;
    return;
  }
  view()->addSubview(content);
  colorView_ = content;
  // The swatch is found by class name and the selector is checked before it is sent, so a panel
  // without either is still embedded.
  if (const auto swatch = findSwatchInSubviews(content);
      swatch && objc::respondsToSelector(objc::Value(swatch), updateSwatchSelector))
    objc::send<void>(objc::Value(swatch), updateSwatchSelector);
  toolbarView_ = createToolbarView();
  view()->addSubview(toolbarView_);
  panel->addObserver(self(), colorKeyPath, ns::KeyValueObservers::optionNew, objc::Value());
  isObserving_ = true;
}

// Segments and toolbar items can be numbered differently, because items without an image get no
// segment. With items first, imageless and third, segmentItems_ becomes {0, 2}, and a selected
// third item gives segment 1. The selection stays -1 when there is no toolbar or the selected item
// has no image.
objc::Ref<ns::SegmentedControl> VXColorPanelViewController::createToolbarView() {
  std::vector<objc::Ref<ns::Image>> images;
  std::vector<std::string> toolTips;
  segmentItems_.clear();
  std::int64_t selected = -1;
  if (const auto& toolbar = ns::ColorPanel::shared()->toolbar()) {
    const auto& selectedIdentifier = toolbar->selectedItemIdentifier();
    const auto& items = toolbar->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto& item = items[i];
      if (!item->image()) continue;
      if (selectedIdentifier && *selectedIdentifier == item->itemIdentifier()) selected = std::int64_t(images.size());
      images.push_back(item->image());
      toolTips.push_back(item->toolTip().value_or(""));
      segmentItems_.push_back(i);
    }
  }
  auto control = ns::SegmentedControl::make(images, ns::SegmentedControl::TrackingMode::selectOne, self(),
                                            "toolbarSegment_action:");
  control->setRefusesFirstResponder(true);
  control->setSelectedSegment(selected);
  for (std::size_t i = 0; i < toolTips.size(); ++i) {
    control->setAlignment(ns::SegmentedControl::alignmentRight, std::int64_t(i));
    control->setToolTip(toolTips[i], std::int64_t(i));
  }
  const auto bounds = view()->bounds();
  const double height = control->fittingSize().height;
  control->setFrame({toolbarXMargin, bounds.maxY() - height - toolbarTopYMargin, bounds.size.width - 2 * toolbarXMargin,
                     height});
  return control;
}

void VXColorPanelViewController::toolbarSegmentAction(const objc::Ref<ns::SegmentedControl>& sender) {
  const auto& toolbar = ns::ColorPanel::shared()->toolbar();
  if (!toolbar || !sender) return;
  const auto segment = sender->selectedSegment();
  if (segment < 0 || std::size_t(segment) >= segmentItems_.size()) return;
  const auto index = segmentItems_[std::size_t(segment)];
  // The indexes were taken when the control was built, and the toolbar may have been replaced by a
  // shorter one since.
  if (index >= toolbar->items().size()) return;
  const auto& item = toolbar->items()[index];
  const auto target = item->target();
  // The item itself is the sender, so the target can tell which button was meant.
  if (target && item->action()) objc::send<void>(objc::Value(target), *item->action(), objc::Value(item));
}

void VXColorPanelViewController::observeValue(const std::string& keyPath, const objc::Value& object,
                                              const objc::Dictionary&, const objc::Value&) {
  if (keyPath != colorKeyPath) return;
  const auto panel = existingPanel();
  const auto* observed = object.object();
  if (!panel || !observed || *observed != panel) return;
  if (const auto d = delegate())
    d->colorPanelViewControllerDidChangeColor(std::static_pointer_cast<VXColorPanelViewController>(self()),
                                              panel->color());
}

void VXColorPanelViewController::unembedColorPanel() { giveBack(objc::Value(self())); }

// Can be repeated: the flag and both exchanges clear what is held, so a second call finds nothing
// to undo.
void VXColorPanelViewController::giveBack(const objc::Value& observer) {
  const auto panel = existingPanel();
  if (isObserving_) {
    if (panel) panel->removeObserver(observer, colorKeyPath);
    isObserving_ = false;
  }
  // Asking for view() would load a view that was never shown, and loadView would in turn make the
  // shared panel.
  const auto own = isViewLoaded() ? view() : nullptr;
  if (const auto control = std::exchange(toolbarView_, nullptr); control && own && control->superview() == own)
    control->removeFromSuperview();
  // Only content this view holds goes back: another host may have taken it meanwhile.
  if (const auto content = std::exchange(colorView_, nullptr); content && own && content->superview() == own) {
    // The content leaves this view before the panel takes it back as its own content view.
    content->removeFromSuperview();
    if (panel) panel->setContentView(content);
  }
}

objc::Ref<ns::View> VXColorPanelViewController::findSwatchInSubviews(const objc::Ref<ns::View>& view) {
  if (!view) return nullptr;
  for (const auto& subview : view->subviews()) {
    if (subview->objcClass().name() == colorSwatchClassName) return subview;
    if (auto found = findSwatchInSubviews(subview)) return found;
  }
  return nullptr;
}
