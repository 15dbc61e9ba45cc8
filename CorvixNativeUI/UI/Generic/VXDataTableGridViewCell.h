#pragma once

#include <string>

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/ImageCell.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// A table cell drawing one line of text between an optional small icon on the left and one on the
// right. Its object value is a text, or an array of a text, a left icon and a right icon. An icon
// shows only when the cell is wide enough; template icons turn light in the selected row of the
// focused table of the key window of the active application.
class VXDataTableGridViewCell : public ns::Cell {
 public:
  VXDataTableGridViewCell();
  static objc::Ref<VXDataTableGridViewCell> make();
  OBJC_OBJECT

  // Reads the archive's keys over this object's (initWithCoder:).
  objc::Value initFromArchive(const objc::Ref<ns::KeyedUnarchiver>& coder);
  void drawInteriorWithFrame(ns::Rect frame, const objc::Ref<ns::View>& view) override;
  // A copy with the same object value, sharing this cell's image and text cells.
  objc::Ref<VXDataTableGridViewCell> copyCell();
  void copyState(const ns::Cell& other) override;

  static const objc::Ref<ns::Font>& defaultFont();
  const objc::Ref<ns::ImageCell>& imageCell() const { return imageCell_; }
  const objc::Ref<ns::TextFieldCell>& textCell() const { return textCell_; }

 private:
  void drawImage(const objc::Ref<ns::Image>& image, ns::Point point, ns::Size size, bool dark,
                 const objc::Ref<ns::View>& view);
  void drawText(const std::string& text, ns::Point point, ns::Size size, bool iconOnLeft, bool iconOnRight,
                const objc::Ref<ns::View>& view);

  double iconSpacing_ = 22.0;
  ns::Size iconSize_{16.0, 16.0};
  double minWidthForDrawingLeftIcon_ = 40.0;
  double minWidthForDrawingRightIcon_ = 60.0;
  objc::Ref<ns::ImageCell> imageCell_;
  objc::Ref<ns::TextFieldCell> textCell_;
};
