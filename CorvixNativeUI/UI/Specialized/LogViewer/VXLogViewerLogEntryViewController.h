#pragma once

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Logging/LogEntry/VXLogEntry.h"
#include "CorvixNativeUI/Logging/LogEntry/VXLogViewerViewControllerResources.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"

// The weak outlets of "VXLogViewerLogEntryView": type, name, capitalised name.
#define VX_LOG_VIEWER_LOG_ENTRY_VIEW_OUTLETS(X)                        \
  X(ns::TextField, textFieldSeverityLabel, TextFieldSeverityLabel)     \
  X(ns::ImageView, imageViewSeverity, ImageViewSeverity)               \
  X(ns::TextField, textFieldSeverity, TextFieldSeverity)               \
  X(ns::TextField, textFieldDateAndTimeLabel, TextFieldDateAndTimeLabel) \
  X(ns::TextField, textFieldDateAndTime, TextFieldDateAndTime)         \
  X(ns::TextField, textFieldActionLabel, TextFieldActionLabel)         \
  X(ns::TextField, textFieldAction, TextFieldAction)                   \
  X(ns::TextField, textFieldObjectIDLabel, TextFieldObjectIDLabel)     \
  X(ns::TextField, textFieldObjectID, TextFieldObjectID)               \
  X(ns::TextField, textFieldObjectNameLabel, TextFieldObjectNameLabel) \
  X(ns::TextField, textFieldObjectName, TextFieldObjectName)           \
  X(ns::TextField, textFieldObjectTypeLabel, TextFieldObjectTypeLabel) \
  X(ns::TextField, textFieldObjectType, TextFieldObjectType)           \
  X(ns::TextField, textFieldLocalUserLabel, TextFieldLocalUserLabel)   \
  X(ns::TextField, textFieldLocalUser, TextFieldLocalUser)             \
  X(ns::TextField, textFieldLocalHostLabel, TextFieldLocalHostLabel)   \
  X(ns::TextField, textFieldLocalHost, TextFieldLocalHost)             \
  X(ns::TextField, textFieldRemoteUserLabel, TextFieldRemoteUserLabel) \
  X(ns::TextField, textFieldRemoteUser, TextFieldRemoteUser)           \
  X(ns::TextField, textFieldURILabel, TextFieldURILabel)               \
  X(ns::TextField, textFieldURI, TextFieldURI)                         \
  X(ns::TextField, textFieldPluginNameLabel, TextFieldPluginNameLabel) \
  X(ns::TextField, textFieldPluginName, TextFieldPluginName)           \
  X(ns::TextField, textFieldPluginVersionLabel, TextFieldPluginVersionLabel) \
  X(ns::TextField, textFieldPluginVersion, TextFieldPluginVersion)     \
  X(ns::TextField, textFieldPluginIDLabel, TextFieldPluginIDLabel)     \
  X(ns::TextField, textFieldPluginID, TextFieldPluginID)               \
  X(ns::TextField, textFieldMessageLabel, TextFieldMessageLabel)       \
  X(ns::TextField, textFieldDetailsLabel, TextFieldDetailsLabel)

// The pane below the log viewer's table: every shown field of one entry as a labelled read-only
// row, the level's icon and colour, message and details in two text views. The viewer creates it
// and sets its entry on every selection change. Main thread only.
class VXLogViewerLogEntryViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXLogViewerLogEntryView";

  VXLogViewerLogEntryViewController() = default;
  // Raises NSInvalidArgumentException without a localizer or resources.
  static objc::Ref<VXLogViewerLogEntryViewController> make(objc::Ref<VXLocalizer> localizer,
                                                           objc::Ref<VXLogViewerViewControllerResources> resources);
  OBJC_OBJECT
  // Stores both; the view loads when it is first asked for.
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogViewerViewControllerResources> resources);
  std::optional<std::string> nibName() const override { return interfaceFileName; }
  // The first call applies the labels and clears every value.
  void viewDidLoad() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_LOG_VIEWER_LOG_ENTRY_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS
  // Held strongly.
  const objc::Ref<ns::TextView>& textViewMessage() const { NS_MAIN_THREAD_ONLY(); return textViewMessage_; }
  void setTextViewMessage(const objc::Ref<ns::TextView>& view) { NS_MAIN_THREAD_ONLY(); textViewMessage_ = view; }
  const objc::Ref<ns::TextView>& textViewDetails() const { NS_MAIN_THREAD_ONLY(); return textViewDetails_; }
  void setTextViewDetails(const objc::Ref<ns::TextView>& view) { NS_MAIN_THREAD_ONLY(); textViewDetails_ = view; }

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXLogViewerViewControllerResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  const objc::Ref<VXLogEntry>& logEntry() const { NS_MAIN_THREAD_ONLY(); return logEntry_; }
  // Shown at once once the view has loaded; before that only kept (and dropped when it loads).
  void setLogEntry(const objc::Ref<VXLogEntry>& entry);

 private:
  void applyLabels();
  void show();

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_LOG_VIEWER_LOG_ENTRY_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  objc::Ref<ns::TextView> textViewMessage_;
  objc::Ref<ns::TextView> textViewDetails_;
  bool didLoad_ = false;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogViewerViewControllerResources> resources_;
  objc::Ref<VXLogEntry> logEntry_;
};
