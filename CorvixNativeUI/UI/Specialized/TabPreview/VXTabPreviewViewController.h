#pragma once

#include <string>

#include "CorvixNativeUI/Core/Observing/VXWeakTimerTarget.h"
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewSize.h"
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewViewControllerDelegate.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Dispatch/Timer.h"

// The content of a session tab's preview: its screenshot at one of three widths, a label and a
// subtitle over a background colour. With automatic updates, a timer asks the delegate for a new
// screenshot every interval while the preview is on screen, and stops for good once it is not.
class VXTabPreviewViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXTabPreviewView";

  VXTabPreviewViewController() = default;
  static objc::Ref<VXTabPreviewViewController> make(std::string contextID, bool automaticallyUpdateScreenshot,
                                                    double refreshInterval);
  OBJC_OBJECT
  ~VXTabPreviewViewController() override;
  // Starts the refresh timer when asked and the context is not empty; loads nothing yet.
  void initWithContextID(std::string contextID, bool automaticallyUpdateScreenshot, double refreshInterval);

  const std::string& contextID() const { return contextID_; }
  bool automaticallyUpdateScreenshot() const { return automaticallyUpdateScreenshot_; }
  double refreshInterval() const { return refreshInterval_; }
  objc::Ref<VXTabPreviewViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXTabPreviewViewControllerDelegate>& delegate) { delegate_ = delegate; }
  bool isRefreshing() const { return refreshTimer_ != nullptr; }

  // The accessors below load the view first and make it layer-backed.
  VXTabPreviewSize size() const { return size_; }
  // Raises NSInvalidArgumentException for a value outside 0 to 2, keeping size and width.
  void setSize(std::int64_t size);
  // Stop the program without the label outlet.
  std::string label();
  void setLabel(const std::string& label);
  // Stops the program without the subtitle outlet.
  std::string subtitle();
  // An empty subtitle takes its line out of the layout.
  void setSubtitle(const std::string& subtitle);
  // A copy of the screenshot shown.
  objc::Ref<ns::Image> image();
  // Keeps the image's aspect ratio at the size's width; nil leaves a 3-point line.
  void setImage(const objc::Ref<ns::Image>& image);
  objc::Ref<ns::Color> backgroundColor();
  void setBackgroundColor(const objc::Ref<ns::Color>& color);
  bool imageAnimates();
  void setImageAnimates(bool animates);

  void loadView() override;
  // The refresh timer's tick.
  void timer_action(const objc::Value& timer);

#define VX_TAB_PREVIEW_OUTLET(Type, name, setter)            \
  objc::Ref<Type> name() const { return name##_.lock(); }   \
  void setter(const objc::Ref<Type>& value) { name##_ = value; }
  VX_TAB_PREVIEW_OUTLET(ns::ImageView, imageViewScreenshot, setImageViewScreenshot)
  VX_TAB_PREVIEW_OUTLET(ns::TextField, textFieldLabel, setTextFieldLabel)
  VX_TAB_PREVIEW_OUTLET(ns::TextField, textFieldSubtitle, setTextFieldSubtitle)
  VX_TAB_PREVIEW_OUTLET(ns::LayoutConstraint, constraintSubtitleTop, setConstraintSubtitleTop)
  VX_TAB_PREVIEW_OUTLET(ns::LayoutConstraint, constraintImageWidth, setConstraintImageWidth)
  VX_TAB_PREVIEW_OUTLET(ns::LayoutConstraint, constraintImageHeight, setConstraintImageHeight)
#undef VX_TAB_PREVIEW_OUTLET

 private:
  void ensureLoaded();
  void startTimer();
  void stopTimer();
  objc::Ref<ns::Image> screenshotFromDelegate();

  std::string contextID_;
  bool automaticallyUpdateScreenshot_ = false;
  double refreshInterval_ = 0;
  objc::Weak<VXTabPreviewViewControllerDelegate> delegate_;
  bool wasReleased_ = false;
  VXTabPreviewSize size_ = VXTabPreviewSize::medium;
  objc::Ref<VXWeakTimerTarget> weakTimerTarget_;
  ns::TimerRef refreshTimer_;

  objc::Weak<ns::ImageView> imageViewScreenshot_;
  objc::Weak<ns::TextField> textFieldLabel_;
  objc::Weak<ns::TextField> textFieldSubtitle_;
  objc::Weak<ns::LayoutConstraint> constraintSubtitleTop_;
  objc::Weak<ns::LayoutConstraint> constraintImageWidth_;
  objc::Weak<ns::LayoutConstraint> constraintImageHeight_;
};
