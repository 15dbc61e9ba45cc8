#pragma once

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/ImageCell.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// The flat cell of the small buttons at a text field's edge: the control colour (the accent colour
// while pressed or on), thin grey lines, the image centred by an image cell of its own.
class VXTextFieldAccessoryButtonCell : public ns::ButtonCell {
 public:
  VXTextFieldAccessoryButtonCell();
  static objc::Ref<VXTextFieldAccessoryButtonCell> make();
  // A cell with the regular cell's image or text and its settings (not state, enabled, tag or
  // font); a nil cell raises NSInvalidArgumentException.
  static objc::Ref<VXTextFieldAccessoryButtonCell> makeFromRegularButtonCell(const objc::Ref<ns::ButtonCell>& regular);
  OBJC_OBJECT

  void initWithRegularButtonCell(const objc::Ref<ns::ButtonCell>& regular);
  // Reads the archive's keys over this object's (initWithCoder:).
  objc::Value initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder);

  void drawBezelWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
  void drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
  void copyState(const ns::Cell& other) override;

 private:
  objc::Ref<ns::ImageCell> imageCell_;
};
