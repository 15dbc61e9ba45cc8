#pragma once

#include "CorvixNativeUI/UI/Generic/MetalImageView/VXMetalImageView.h"
#include "CorvixNativeUI/UI/Generic/VXPillView.h"
#include "Platform/AppKit/CollectionViewItem.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/ProgressIndicator.h"

// One overview tile: a session's screenshot, its icon or a spinner while it loads, its name and a
// colour pill. Selected, the tile is tinted and outlined in the pill's colour and hides the pill.
class VXOverviewCollectionViewItem final : public ns::CollectionViewItem {
 public:
  static constexpr const char* interfaceFileName = "VXOverviewCollectionViewItem";
  static constexpr double cornerRadius = 6.0;
  static constexpr double borderWidth = 1.5;
  static constexpr double selectionAlpha = 0.35;

  static objc::Ref<VXOverviewCollectionViewItem> make() { return std::make_shared<VXOverviewCollectionViewItem>(); }
  OBJC_OBJECT

  static const objc::Ref<ns::Color>& deselectedColor();
  // The system's selected-content colour at 0.35, read anew each time.
  static objc::Ref<ns::Color> defaultSelectionColor();

  // Configures the tile the first time only.
  void viewDidLoad() override;
  void setSelected(bool selected) override;
  void prepareForReuse() override;
  bool didLoad() const { return didLoad_; }

#define VX_OVERVIEW_TILE_OUTLET(Type, name, setter)         \
  objc::Ref<Type> name() const { return name##_.lock(); }   \
  void setter(const objc::Ref<Type>& value) { name##_ = value; }
  VX_OVERVIEW_TILE_OUTLET(VXMetalImageView, metalImageView, setMetalImageView)
  VX_OVERVIEW_TILE_OUTLET(ns::ImageView, iconImageView, setIconImageView)
  VX_OVERVIEW_TILE_OUTLET(ns::ProgressIndicator, progressIndicator, setProgressIndicator)
  VX_OVERVIEW_TILE_OUTLET(VXPillView, pillView, setPillView)
#undef VX_OVERVIEW_TILE_OUTLET

 private:
  objc::Ref<ns::Color> selectedBackgroundColor() const;
  objc::Ref<ns::Color> selectedBorderColor() const;

  objc::Weak<VXMetalImageView> metalImageView_;
  objc::Weak<ns::ImageView> iconImageView_;
  objc::Weak<ns::ProgressIndicator> progressIndicator_;
  objc::Weak<VXPillView> pillView_;
  bool didLoad_ = false;
};
