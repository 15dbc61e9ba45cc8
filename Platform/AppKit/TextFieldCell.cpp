#include "Platform/AppKit/TextFieldCell.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> textFieldCellMethods() {
  using C = TextFieldCell;
  return {
      {"placeholderString", &C::placeholderString},
      {"setPlaceholderString:", &C::setPlaceholderString},
      {"isEditable", &C::isEditable},
      {"setEditable:", &C::setEditable},
      {"isSelectable", &C::isSelectable},
      {"setSelectable:", &C::setSelectable},
      {"textColor", &C::textColor},
      {"setTextColor:", &C::setTextColor},
      {"backgroundColor", &C::backgroundColor},
      {"setBackgroundColor:", &C::setBackgroundColor},
      {"isBezeled", &C::isBezeled},
      {"setBezeled:", &C::setBezeled},
      {"drawsBackground", &C::drawsBackground},
      {"setDrawsBackground:", &C::setDrawsBackground},
  };
}

}  // namespace

OBJC_CLASS(TextFieldCell, "NSTextFieldCell",
           .alloc = objc::allocate<TextFieldCell>,
           .superclass = "NSActionCell",
           .instanceMethods = textFieldCellMethods());

void TextFieldCell::setEditable(bool editable) {
  NS_MAIN_THREAD_ONLY();
  editable_ = editable;
  if (editable) selectable_ = true;
}

void TextFieldCell::setSelectable(bool selectable) {
  NS_MAIN_THREAD_ONLY();
  selectable_ = selectable;
  if (!selectable) editable_ = false;
}

}  // namespace ns
