/*
 * Makes sure a button holds an accessory cell however it is created. The factory, the frame
 * initialiser and the archive initialiser all end in commonInit, which replaces a plain button
 * cell by an accessory cell built from it; the class methods report the accessory cell class and
 * ignore attempts to set another.
 */
#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButton.h"

#include "Platform/AppKit/Archiving.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXTextFieldAccessoryButton, .superclass = "NSButton",
         .instanceMethods = {
             {"initWithFrame:", &VXTextFieldAccessoryButton::initWithFrame},
             {"initWithCoder:", &VXTextFieldAccessoryButton::initWithCoder},
         },
         .classMethods = {
             {"cellClass", []() { return objc::Value(&VXTextFieldAccessoryButtonCell::runtimeClass()); }},
             {"setCellClass:", [](const objc::Value&) {}},
         });

objc::Ref<VXTextFieldAccessoryButton> VXTextFieldAccessoryButton::make(ns::Rect frame) {
  auto button = std::make_shared<VXTextFieldAccessoryButton>(frame);
  button->commonInit();
  return button;
}

void VXTextFieldAccessoryButton::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  adoptCellClass();
  commonInit();
}

objc::Value VXTextFieldAccessoryButton::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  ns::readFromArchive(*this, *coder);
  commonInit();
  return objc::Value(self());
}

void VXTextFieldAccessoryButton::commonInit() {
  const auto current = std::dynamic_pointer_cast<ns::ButtonCell>(cell());
  // An accessory cell is left as it is, so running this again changes nothing, and a cell that is
  // no button cell is not converted.
  if (!current || std::dynamic_pointer_cast<VXTextFieldAccessoryButtonCell>(current)) return;
  setCell(VXTextFieldAccessoryButtonCell::makeFromRegularButtonCell(current));
}
