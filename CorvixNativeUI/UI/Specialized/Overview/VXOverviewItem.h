#pragma once

#include <string>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Object.h"

// The model of one overview tile, plain storage the managed program fills; setting a property does
// not refresh the grid. Items are told apart by identity only.
class VXOverviewItem final : public objc::Object {
 public:
  static objc::Ref<VXOverviewItem> make() { return std::make_shared<VXOverviewItem>(); }
  OBJC_OBJECT

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const objc::Ref<ns::Image>& icon() const { return icon_; }
  void setIcon(const objc::Ref<ns::Image>& icon) { icon_ = icon; }
  const objc::Ref<ns::Image>& screenshot() const { return screenshot_; }
  void setScreenshot(const objc::Ref<ns::Image>& screenshot) { screenshot_ = screenshot; }
  bool isLoading() const { return isLoading_; }
  void setIsLoading(bool loading) { isLoading_ = loading; }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  const objc::Ref<ns::Color>& color() const { return color_; }
  // Colours are immutable, so the copy kept is the colour itself; anything that is no colour
  // leaves none.
  void setColor(const objc::Value& color);

 private:
  std::string identifier_;
  objc::Ref<ns::Image> icon_;
  objc::Ref<ns::Image> screenshot_;
  bool isLoading_ = false;
  std::string label_;
  objc::Ref<ns::Color> color_;
};
