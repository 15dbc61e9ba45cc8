#pragma once

#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateInfo.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdateViewController.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewControllerDelegate.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Foundation/Notification.h"

// The available plug-in updates as an accordion: one header row per update and under it its detail
// row, of which at most one is open. A click on a header row opens or closes it; nothing is ever
// selected. Updates are told apart by identity.
class VXPluginUpdatesViewController final : public ns::ViewController {
 public:
  using Updates = std::vector<objc::Ref<VXPluginUpdateInfo>>;
  static constexpr const char* interfaceFileName = "VXPluginUpdatesView";
  static constexpr const char* headerCellIdentifier = "HeaderCell";
  static constexpr const char* detailCellIdentifier = "DetailsCell";
  static constexpr double headerRowHeight = 24.0;
  static constexpr double detailsRowHeight = 183.0;

  VXPluginUpdatesViewController() = default;
  ~VXPluginUpdatesViewController() override;
  OBJC_OBJECT

  // Nil for the localizer, logger, an update or the warning image raises NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                         bool enableURLConnectionLogging, Updates pluginUpdateInfos,
                         const objc::Ref<ns::Image>& warningImage);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  const Updates& pluginUpdateInfos() const { return pluginUpdateInfos_; }
  objc::Ref<ns::Image> warningImage() const { return warningImage_.lock(); }
  objc::Ref<VXPluginUpdatesViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXPluginUpdatesViewControllerDelegate>& delegate) { delegate_ = delegate; }
  objc::Ref<ns::OutlineView> outlineView() const { return outlineView_.lock(); }
  void setOutlineView(const objc::Ref<ns::OutlineView>& outline) { outlineView_ = outline; }

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void viewDidLoad() override;

  // The outline's questions; nil is the root, a detail row's item holds its update weakly.
  std::int64_t numberOfChildrenOfItem(const objc::Value& item) const;
  objc::Value childOfItem(std::int64_t index, const objc::Value& item) const;
  bool isItemExpandable(const objc::Value& item) const;
  double heightOfRowByItem(const objc::Value& item) const;
  objc::Ref<ns::View> viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item);
  bool shouldSelectItem(const objc::Value& item);
  void itemWillExpand(const objc::Ref<ns::Notification>& notification);
  void itemDidExpand(const objc::Ref<ns::Notification>& notification);
  void itemWillCollapse(const objc::Ref<ns::Notification>& notification);
  void itemDidCollapse(const objc::Ref<ns::Notification>& notification);

  // Tests: the detail row of the update at the position, nothing outside the list.
  objc::Ref<VXPluginUpdateViewController> detailViewController(std::int64_t index) const;

 private:
  std::optional<std::size_t> indexOf(const objc::Ref<VXPluginUpdateInfo>& update) const;
  objc::Ref<VXPluginUpdateInfo> pluginUpdateInfo(const objc::Ref<ns::Notification>& notification) const;
  objc::Ref<VXPluginUpdateViewController> detailViewController(const objc::Ref<VXPluginUpdateInfo>& update) const;
  void collapseAll(const objc::Ref<VXPluginUpdateInfo>& except);

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  Updates pluginUpdateInfos_;
  objc::Weak<ns::Image> warningImage_;
  objc::Weak<VXPluginUpdatesViewControllerDelegate> delegate_;
  bool didLoad_ = false;
  std::vector<objc::Ref<VXPluginUpdateViewController>> detailViewControllers_;
  objc::Weak<VXPluginUpdateInfo> itemThatIsCurrentlyExpanding_;
  objc::Weak<ns::OutlineView> outlineView_;
};
