/*
 * Creates the shared font panel lazily and swaps the accessory view in its content. The
 * sharedFontPanel message creates the panel if needed, while sharedFontPanelExists only looks, so
 * asking never brings one into being.
 */
#include "Platform/AppKit/FontPanel.h"

namespace ns {

OBJC_CLASS(FontPanel, "NSFontPanel", .superclass = "NSWindow",
           .instanceMethods = {
               {"accessoryView", &FontPanel::accessoryView},
               {"setAccessoryView:", &FontPanel::setAccessoryView},
           },
           .classMethods = {
               {"sharedFontPanel", [] { return FontPanel::shared(true); }},
               {"sharedFontPanelExists", [] { return FontPanel::shared(false) != nullptr; }},
           });

objc::Ref<FontPanel> FontPanel::shared(bool create) {
  static objc::Ref<FontPanel> panel;
  if (!panel && create) {
    panel = std::make_shared<FontPanel>();
    panel->initWithContentRect({{0, 0}, contentSize}, titled | closable | resizable | utilityWindow);
    panel->setLevel(floatingLevel);
    panel->setTitle("Fonts");
    const auto content = View::make({{0, 0}, contentSize});
    // The families area starts at y = 40 and is 240 - 40 = 200 high, which leaves a strip at the
    // bottom for the accessory view.
    const auto families = View::make({0, 40, contentSize.width, contentSize.height - 40});
    families->setIdentifier("families");
    content->addSubview(families);
    panel->setContentView(content);
  }
  return panel;
}

void FontPanel::setAccessoryView(const objc::Ref<View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (view == accessoryView_) return;
  // The old view leaves the content before the new one enters; a null view stops there and just
  // clears the slot.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = view;
  if (view && contentView()) {
    view->setFrameOrigin({0, 0});
    contentView()->addSubview(view);
  }
}

}  // namespace ns
