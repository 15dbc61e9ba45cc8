#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"

// A small panel with a message, a progress indicator and Cancel, shown as a sheet or on its own.
// Its properties may be set from any thread: a setter stores the value and, once the panel is
// loaded, updates the control on the main thread before it returns. So the main thread must never
// wait on a worker that updates the panel. Off the main thread a getter answers the stored value.
class VXProgressPanelController final : public ns::WindowController {
 public:
  using DidClickCancel = std::function<void(objc::Ref<VXProgressPanelController>)>;
  static constexpr const char* interfaceFileName = "VXProgressPanel";

  VXProgressPanelController() = default;
  ~VXProgressPanelController() override;
  static objc::Ref<VXProgressPanelController> make(objc::Ref<VXLocalizer> localizer);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  DidClickCancel didClickCancel() const;
  void setDidClickCancel(DidClickCancel handler);

  std::string message() const;
  void setMessage(std::string message);
  bool isCancelButtonEnabled() const;
  void setIsCancelButtonEnabled(bool enabled);
  bool isCancelButtonVisible() const;
  void setIsCancelButtonVisible(bool visible);
  bool isIndeterminate() const;
  void setIsIndeterminate(bool indeterminate);
  bool usesThreadedAnimation() const;
  void setUsesThreadedAnimation(bool uses);
  double minimumValue() const;
  void setMinimumValue(double value);
  double maximumValue() const;
  void setMaximumValue(double value);
  double currentValue() const;
  void setCurrentValue(double value);

  // Outlets, set by the interface file.
  objc::Ref<ns::Button> buttonCancel() const { return buttonCancel_.lock(); }
  void setButtonCancel(const objc::Ref<ns::Button>& button) { buttonCancel_ = button; }
  objc::Ref<ns::ProgressIndicator> progressIndicator() const { return progressIndicator_.lock(); }
  void setProgressIndicator(const objc::Ref<ns::ProgressIndicator>& indicator) { progressIndicator_ = indicator; }
  objc::Ref<ns::TextField> textFieldMessage() const { return textFieldMessage_.lock(); }
  void setTextFieldMessage(const objc::Ref<ns::TextField>& field) { textFieldMessage_ = field; }

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;

  // On the parent as a sheet, or with none as a key window of its own.
  void beginSheetModalForWindow(const objc::Ref<ns::Window>& parent);
  void endSheet();
  // Draws the panel now, for callers that hold the main thread.
  void forceDisplay();
  void buttonCancel_Action(const objc::Value& sender);

 private:
  struct Stored {
    std::string message = "Progress\u2026";
    bool cancelEnabled = true;
    bool cancelVisible = true;
    bool indeterminate = true;
    bool threadedAnimation = false;
    double minimum = 0;
    double maximum = 100;
    double current = 0;
  };
  template <class T>
  T read(T Stored::*field, const std::function<std::optional<T>()>& fromControl) const;
  template <class T>
  void write(T Stored::*field, T value, std::function<void(VXProgressPanelController&)> toControl);

  objc::Ref<VXLocalizer> localizer_;
  mutable std::mutex mutex_;
  Stored stored_;
  DidClickCancel didClickCancel_;
  std::atomic<bool> isReleased_ = false;
  std::atomic<bool> loaded_ = false;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::ProgressIndicator> progressIndicator_;
  objc::Weak<ns::TextField> textFieldMessage_;
};
