/*
 * Brings the cell's check box to its neutral state on each way into use. Making, waking and reuse
 * all end in clearCheckBox, and the runtime's frame initializer gets there through
 * prepareForReuse.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherTableCellView.h"

#include "Platform/ObjC/Registration.h"

using V = VXSSHCipherTableCellView;

VX_CLASS(VXSSHCipherTableCellView, .superclass = "NSTableCellView",
         .instanceMethods = {
             {"initWithFrame:",
              [](V& v, ns::Rect frame) {
                v.setFrame(frame);
                v.prepareForReuse();
              }},
             {"checkBox", &V::checkBox},
             {"setCheckBox:", &V::setCheckBox},
             {"awakeFromNib", &V::awakeFromNib},
             {"prepareForReuse", &V::prepareForReuse},
         });

objc::Ref<V> V::make(ns::Rect frame, const objc::Ref<ns::Button>& checkBox) {
  auto cell = std::make_shared<V>(frame);
  cell->setCheckBox(checkBox);
  // A box passed in already on, or wired to a target, loses that here; wire it after make.
  cell->clearCheckBox();
  return cell;
}

void V::clearCheckBox() {
  // The cell holds its box weakly, so a box that is gone or was not set is skipped.
  if (const auto box = checkBox()) {
    box->setTarget(nullptr);
    box->setAction(std::nullopt);
    box->setState(ns::ControlState::off);
  }
}

void V::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  ns::TableCellView::awakeFromNib();
  clearCheckBox();
}

void V::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  ns::TableCellView::prepareForReuse();
  clearCheckBox();
}
