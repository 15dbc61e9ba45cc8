#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewControllerResources.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

// The placeholder of the dashboard area when no dashboard is available: the resources' image and
// message, already translated by the managed program, shown once the view is first asked for.
// Main thread only.
class VXDashboardEmptyViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXDashboardEmptyView";
  using Resources = VXDashboardEmptyViewControllerResources;

  VXDashboardEmptyViewController() = default;
  // Raises NSInvalidArgumentException without resources. The interface file may be another
  // builder's, for tests.
  static objc::Ref<VXDashboardEmptyViewController> make(objc::Ref<Resources> resources,
                                                        std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithResources(objc::Ref<Resources> resources);
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  // Fills both outlets; either missing stops the program.
  void awakeFromNib() override;

  const objc::Ref<Resources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  objc::Ref<ns::ImageView> imageViewInfo() const { NS_MAIN_THREAD_ONLY(); return imageViewInfo_.lock(); }
  void setImageViewInfo(const objc::Ref<ns::ImageView>& view) { NS_MAIN_THREAD_ONLY(); imageViewInfo_ = view; }
  objc::Ref<ns::TextField> textFieldNoDashboardAvailable() const { NS_MAIN_THREAD_ONLY(); return textFieldNoDashboardAvailable_.lock(); }
  void setTextFieldNoDashboardAvailable(const objc::Ref<ns::TextField>& field) {
    NS_MAIN_THREAD_ONLY();
    textFieldNoDashboardAvailable_ = field;
  }

 private:
  objc::Ref<Resources> resources_;
  std::string interfaceFile_ = interfaceFileName;
  objc::Weak<ns::ImageView> imageViewInfo_;
  objc::Weak<ns::TextField> textFieldNoDashboardAvailable_;
};
