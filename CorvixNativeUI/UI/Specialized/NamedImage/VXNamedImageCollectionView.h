#pragma once

#include "Platform/AppKit/CollectionView.h"

// The icon library's grid: always takes the keyboard focus, and hands Command-F to its delegate's
// find action.
class VXNamedImageCollectionView final : public ns::CollectionView {
 public:
  explicit VXNamedImageCollectionView(ns::Rect frame = {}) : ns::CollectionView(frame) {}
  static objc::Ref<VXNamedImageCollectionView> make(ns::Rect frame = {}) {
    return std::make_shared<VXNamedImageCollectionView>(frame);
  }
  OBJC_OBJECT

  bool acceptsFirstResponder() const override { return true; }
  void keyDown(const objc::Ref<ns::Event>& event) override;
};
