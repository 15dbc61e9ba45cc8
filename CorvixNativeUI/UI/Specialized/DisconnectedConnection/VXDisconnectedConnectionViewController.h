#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitor.h"
#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewControllerDelegate.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Base/Date.h"

// The outlets of "VXDisconnectedConnectionView": type, name, capitalised name.
#define VX_DISCONNECTED_CONNECTION_VIEW_OUTLETS(X)            \
  X(ns::Box, boxMain, BoxMain)                                \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)          \
  X(ns::ImageView, imageViewStatus, ImageViewStatus)          \
  X(ns::TextField, textFieldHeader, TextFieldHeader)          \
  X(ns::TextField, textFieldSubtitle1, TextFieldSubtitle1)    \
  X(ns::TextField, textFieldSubtitle2, TextFieldSubtitle2)    \
  X(ns::Button, buttonConnect, ButtonConnect)                 \
  X(ns::Button, buttonCloseTab, ButtonCloseTab)

// What fills a session tab the remote side ended: the connection's name and icon, when it was cut
// off, Connect and Close Tab (both only tell the delegate, a main-queue turn later), and, when the
// delegate wants it, an image of whether the host still answers on its port, from a TCP probe
// every five seconds that runs until the controller goes. Main thread only.
class VXDisconnectedConnectionViewController final : public ns::ViewController, public VXPortMonitorDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXDisconnectedConnectionView";
  static constexpr double portMonitorInterval = 5.0;

  struct Connection {
    std::string identifier;
    std::string name;
    objc::Ref<ns::Image> icon;
    std::string hostname;
    std::uint16_t port = 0;
  };

  VXDisconnectedConnectionViewController() = default;
  ~VXDisconnectedConnectionViewController() override;
  // Raises NSInvalidArgumentException without a localizer or logger. The interface file may be
  // another builder's, for tests.
  static objc::Ref<VXDisconnectedConnectionViewController> make(objc::Ref<VXLocalizer> localizer,
                                                                objc::Ref<VXLogger> logger, Connection connection,
                                                                std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger, Connection connection);
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  // Sets the view up the first time only.
  void awakeFromNib() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_DISCONNECTED_CONNECTION_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXLogger>& logger() const { NS_MAIN_THREAD_ONLY(); return logger_; }
  const Connection& connection() const { NS_MAIN_THREAD_ONLY(); return connection_; }
  objc::Ref<VXDisconnectedConnectionViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXDisconnectedConnectionViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  // The running probe, if any.
  const objc::Ref<VXPortMonitor>& portMonitor() const { NS_MAIN_THREAD_ONLY(); return portMonitor_; }
  // When the view was set up: the time its disconnection line shows.
  const std::optional<ns::Date>& setUpDate() const { NS_MAIN_THREAD_ONLY(); return setUpDate_; }

  void buttonConnectAction();
  void buttonCloseTabAction();
  void portMonitorDidChangeState(const objc::Ref<VXPortMonitor>& monitor) override;

  // A date as the disconnection line shows it: the short date and time of the process's locale and
  // zone.
  static std::string formatted(ns::Date date);

 private:
  void configureView();
  void createAndStartPortMonitor();
  void showStatus(VXPortMonitorStatus status);
  const std::string& statusText(std::optional<std::string>& kept, const char* key, bool ellipsis);
  template <class T>
  objc::Ref<T> required(const objc::Weak<T>& outlet, const char* name) const;
  // A main-queue turn later, while this controller lives.
  void later(void (*work)(VXDisconnectedConnectionViewController&));

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_DISCONNECTED_CONNECTION_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  bool awoken_ = false;
  std::string interfaceFile_ = interfaceFileName;
  objc::Ref<VXPortMonitor> portMonitor_;
  std::optional<std::string> statusTextConnecting_, statusTextUnavailable_, statusTextAvailable_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  Connection connection_;
  objc::Weak<VXDisconnectedConnectionViewControllerDelegate> delegate_;
  std::optional<ns::Date> setUpDate_;
};
