/*
 * Registers the category cell with the bridge and clears its reset button at each point where the
 * cell starts a new life. The frame initializer, the wake-up from the interface file and reuse all
 * end in the same helper.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategoryTableCellView.h"

using V = VXSSHCipherCategoryTableCellView;

VX_CLASS(VXSSHCipherCategoryTableCellView, .superclass = "NSTableCellView",
         .instanceMethods = {
             {"initWithFrame:",
              [](V& v, ns::Rect frame) {
                v.setFrame(frame);
                v.prepareForReuse();
              }},
             {"buttonReset", &V::buttonReset},
             {"setButtonReset:", &V::setButtonReset},
             {"awakeFromNib", &V::awakeFromNib},
             {"prepareForReuse", &V::prepareForReuse},
         });

objc::Ref<V> V::make(ns::Rect frame) {
  auto cell = std::make_shared<V>(frame);
  cell->clearResetAction();
  return cell;
}

// Without a button there is nothing to clear, as in the factory, where the button has not been
// attached yet.
void V::clearResetAction() {
  if (const auto button = buttonReset()) {
    button->setTarget(nullptr);
    button->setAction(std::nullopt);
  }
}

void V::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  // The superclass does its own part first, and the button is cleared last.
  ns::TableCellView::awakeFromNib();
  clearResetAction();
}

void V::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  ns::TableCellView::prepareForReuse();
  clearResetAction();
}
