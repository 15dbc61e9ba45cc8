/*
 * Borrows the shared font panel's content view, puts it into a popover and gives it back when the
 * popover closes. showRelativeToRect saves the font manager's target and delegate and the
 * content's frame, and makes the popover object the manager's delegate; popoverDidClose puts them
 * back. In between, changeFont converts the selected font through the manager and passes the
 * result to the delegate. init has to run first, since showing and closing use popover_ and
 * viewController_ without checking them.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXFontPanelPopover.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontManagerAdditions.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Send.h"

namespace {

using P = VXFontPanelPopover;

}  // namespace

VX_CLASS(VXFontPanelPopover,
         .protocols = {"NSPopoverDelegate"},
         .instanceMethods =
             {
                 {"init", &P::init},
                 {"delegate", &P::delegate},
                 {"setDelegate:", &P::setDelegate},
                 {"selectedFont", &P::selectedFont},
                 {"setSelectedFont:", &P::setSelectedFont},
                 {"accessoryView", &P::accessoryView},
                 {"setAccessoryView:", &P::setAccessoryView},
                 {"representedObject", &P::representedObject},
                 {"setRepresentedObject:", &P::setRepresentedObject},
                 {"showRelativeToRect:ofView:preferredEdge:",
                  [](P& p, ns::Rect rect, const objc::Ref<ns::View>& view, std::uint64_t edge) {
                    // Edges run from 0 to 3, so a larger number is held at 3 before the cast: 7
                    // becomes 3.
                    p.showRelativeToRect(rect, view, static_cast<ns::RectEdge>(std::min<std::uint64_t>(edge, 3)));
                  }},
                 {"close", &P::close},
                 {"closeWithAnimation:", &P::closeWithAnimation},
                 {"changeFont:", &P::changeFont},
                 {"changeAttributes:", [](P&, const objc::Value&) {}},
                 {"popoverDidClose:", &P::popoverDidClose},
             },
         .classMethods = {
             {"shared", [] { return P::shared(); }},
             {"sharedFontManager", [] { return P::sharedFontManager(); }},
             {"sharedFontPanel", &P::sharedFontPanel},
         });

const objc::Ref<VXFontPanelPopover>& VXFontPanelPopover::shared() {
  static const objc::Ref<VXFontPanelPopover> popover = [] {
    auto made = std::make_shared<VXFontPanelPopover>();
    made->init();
    return made;
  }();
  return popover;
}

const objc::Ref<ns::FontManager>& VXFontPanelPopover::sharedFontManager() { return ns::FontManager::shared(); }

objc::Ref<ns::FontPanel> VXFontPanelPopover::sharedFontPanel() {
  auto panel = sharedFontManager()->fontPanel(true);
  if (!panel) ns::fatal("NSFontManager.shared.fontPanel returned nil although the create flag was set to true.");
  return panel;
}

void VXFontPanelPopover::init() {
  // A popover already made marks a finished initialisation; repeating it keeps the font, the views
  // and the delegate.
  if (popover_) return;
  viewController_ = ns::ViewController::make();
  viewController_->setView(ns::View::make({{0, 0}, contentSize}));
  popover_ = ns::Popover::make();
  popover_->setBehavior(ns::Popover::Behavior::semitransient);
  popover_->setContentViewController(viewController_);
  popover_->setDelegate(self());
  // This sets the font manager's selection too, so merely making the shared object changes it.
  setSelectedFont(ns::Font::systemFont(ns::Font::systemFontSize));
}

void VXFontPanelPopover::setSelectedFont(const objc::Ref<ns::Font>& font) {
  if (!font) return;
  selectedFont_ = font;
  sharedFontManager()->setSelectedFont(font, false);
}

objc::Ref<ns::View> VXFontPanelPopover::accessoryView() const { return sharedFontPanel()->accessoryView(); }

void VXFontPanelPopover::setAccessoryView(const objc::Ref<ns::View>& view) { sharedFontPanel()->setAccessoryView(view); }

void VXFontPanelPopover::showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, ns::RectEdge edge) {
  if (!view || !view->window()) return;
  // Closing first hands the content and the delegate back. Otherwise the lines below would save
  // this object as the manager's previous delegate, and closing would restore it to itself.
  if (popover_->isShown()) closeWithAnimation(false);
  const auto panel = sharedFontPanel();
  panel->close();
  const auto& manager = sharedFontManager();
  // Target and delegate are both remembered weakly, so one that goes away while the popover is
  // shown comes back as null.
  previousFontManagerTarget_ = manager->target();
  const auto previousDelegate = vx_delegate(*manager);
  const auto* previous = previousDelegate.object();
  previousFontManagerDelegate_ = previous ? *previous : nullptr;
  vx_setDelegate(*manager, objc::Value(self()));
  if (const auto content = panel->contentView()) {
    previousContentViewFrame_ = content->frame();
    content->removeFromSuperview();
    const auto size = viewController_->view()->frame().size;
    // At the starting size of 500 by 250 the content becomes 500 by 251.
    content->setFrame({0, 0, size.width, size.height + 1});
    viewController_->view()->addSubview(content);
  }
  popover_->show(rect, view, edge);
}

void VXFontPanelPopover::closeWithAnimation(bool animated) {
  // Keeps this object alive until the end, since closing can run callbacks that release it.
  const auto keep = self();
  if (animated) {
    popover_->close();
    return;
  }
  popover_->setAnimates(false);
  popover_->close();
  // Animation goes back on, whatever the setting was before.
  popover_->setAnimates(true);
}

void VXFontPanelPopover::changeFont(const objc::Value& sender) {
  const auto* object = sender.object();
  const auto manager = object ? std::dynamic_pointer_cast<ns::FontManager>(*object) : nullptr;
  if (!manager) return;
  // Each change starts from the font that the one before left. A conversion that gives no font
  // keeps it, and the delegate is told all the same.
  if (auto converted = manager->convertFont(selectedFont_)) selectedFont_ = std::move(converted);
  if (const auto d = delegate()) d->fontPanelPopoverDidChangeFont(std::static_pointer_cast<VXFontPanelPopover>(self()), selectedFont_);
}

void VXFontPanelPopover::popoverDidClose(const objc::Value&) {
  const auto& manager = sharedFontManager();
  manager->setTarget(previousFontManagerTarget_.lock());
  // A delegate someone else set meanwhile stays.
  const auto current = vx_delegate(*manager);
  if (const auto* object = current.object(); object && *object == self())
    vx_setDelegate(*manager, objc::Value(previousFontManagerDelegate_.lock()));
  const auto& subviews = viewController_->view()->subviews();
  // init leaves this view empty, so the first subview is the content added on showing; when the
  // panel had no content there is nothing to return.
  if (subviews.empty()) return;
  const auto content = subviews.front();
  content->removeFromSuperview();
  if (previousContentViewFrame_) content->setFrame(*previousContentViewFrame_);
  if (const auto panel = ns::FontPanel::shared(false)) panel->setContentView(content);
}
