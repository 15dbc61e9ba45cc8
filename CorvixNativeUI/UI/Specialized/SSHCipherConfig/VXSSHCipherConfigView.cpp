// The interface file "VXSSHCipherConfigView": a one-column outline in a scroll view, with the cell
// prototypes of a category row (label and reset button) and of an algorithm row (the draggable
// check box).

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategoryTableCellView.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewController.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDraggableCheckbox.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherTableCellView.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXSSHCipherConfigViewController;

// Builds one category row. The outline calls this as a prototype, so texts stay empty here and the
// controller fills them for each row.
objc::Ref<ns::View> makeCategoryCell() {
  auto cell = VXSSHCipherCategoryTableCellView::make({0, 0, 400, 24});
  auto label = ns::TextField::makeLabel("");
  label->setFrame({4, 3, 300, 17});
  cell->addSubview(label);
  cell->setTextField(label);
  auto reset = ns::Button::make({316, 0, 80, 24});
  cell->addSubview(reset);
  cell->setButtonReset(reset);
  // Called by hand because the cell is built in code. It has to come after the button is attached,
  // as clearing its target and action does nothing without one.
  cell->awakeFromNib();
  return cell;
}

objc::Ref<ns::View> makeCipherCell() {
  auto box = VXSSHCipherDraggableCheckbox::make({4, 2, 370, 18});
  // The cell is given its check box at construction, but the box must still be added as a subview
  // to be shown.
  auto cell = VXSSHCipherTableCellView::make({0, 0, 380, 22}, box);
  cell->addSubview(box);
  cell->awakeFromNib();
  return cell;
}

objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  // An owner of another class gets no view, because there would be no controller to connect the
  // outline to.
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 420, 300});
  auto scroll = ns::ScrollView::make({0, 0, 420, 300});
  auto outline = ns::OutlineView::make({0, 0, 420, 0});
  outline->addTableColumn(ns::TableColumn::make("Cipher"));
  outline->setRowHeight(22);
  // Registered under the controller's own identifier constants, so the names it asks for when
  // filling rows match these prototypes.
  outline->registerViewPrototype(C::categoryCellIdentifier, makeCategoryCell);
  outline->registerViewPrototype(C::cipherCellIdentifier, makeCipherCell);
  scroll->setDocumentView(outline);
  view->addSubview(scroll);
  // This connection is what the controller's viewDidLoad relies on; data source and delegate are
  // set there, not here.
  owner->setOutlineView(outline);
  return view;
}

// The initializer is the purpose of this constant: it registers the builder during static
// initialization, under the name the controller uses by default.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
