#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/WebKit/WKScriptMessage.h"
#include "Platform/WebKit/WKScriptMessageHandler.h"
#include "Platform/WebKit/WKUserContentController.h"

class VXPluginGalleryJavaScriptProxy;

// What the gallery page's messages become; the gallery view controller answers. Native only.
class VXPluginGalleryJavaScriptProxyDelegate {
 public:
  virtual ~VXPluginGalleryJavaScriptProxyDelegate() = default;
  virtual std::string pluginServiceBaseURL(VXPluginGalleryJavaScriptProxy& proxy) = 0;
  virtual std::string featuresAllPluginsURL(VXPluginGalleryJavaScriptProxy& proxy) = 0;
  virtual std::string installedPluginInfosJSON(VXPluginGalleryJavaScriptProxy& proxy) = 0;
  virtual void evaluateJavaScriptAsync(VXPluginGalleryJavaScriptProxy& proxy, const std::string& script) = 0;
  virtual std::optional<std::string> evaluateJavaScript(VXPluginGalleryJavaScriptProxy& proxy,
                                                        const std::string& script) = 0;
  virtual void updatePluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json) = 0;
  virtual void installPluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json, bool silent) = 0;
  virtual void uninstallPluginsWithJSON(VXPluginGalleryJavaScriptProxy& proxy, const std::string& json) = 0;
  virtual void showAlert(VXPluginGalleryJavaScriptProxy& proxy, const std::string& title, const std::string& message,
                         const std::string& defaultButton) = 0;
};

// Connects the gallery page with native code: the page's five messages become delegate calls, and
// the initialisation call goes into the page. Only the main frame showing a file inside the page
// folder is listened to: any other frame or page could otherwise ask for a silent install.
class VXPluginGalleryJavaScriptProxy final : public objc::Object, public ns::WKScriptMessageHandler {
 public:
  static constexpr const char* messageNames[] = {"testScriptingInterface", "requestUpdatePlugins",
                                                 "requestInstallPlugins", "requestUninstallPlugins",
                                                 "requestShowMessageBox"};

  // Registers the proxy for the five messages with the controller.
  static objc::Ref<VXPluginGalleryJavaScriptProxy> make(objc::Ref<VXLogger> logger,
                                                        objc::Ref<ns::WKUserContentController> userContentController);
  VXPluginGalleryJavaScriptProxy(objc::Ref<VXLogger> logger, objc::Ref<ns::WKUserContentController> controller);
  // Takes the five registrations off the controller, which holds its handlers strongly; the
  // owner's teardown calls it, and so does the destructor.
  void removeScriptMessageHandlers();
  ~VXPluginGalleryJavaScriptProxy() override;
  OBJC_OBJECT

  const std::weak_ptr<VXPluginGalleryJavaScriptProxyDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VXPluginGalleryJavaScriptProxyDelegate> delegate) { delegate_ = std::move(delegate); }
  // The folder of the gallery page; until it is set no message is acted on.
  void setPageFolder(std::filesystem::path folder);

  // pluginGallery.initCorvaneAppProxy('<base>', '<all plug-ins page>', '<base64 of the JSON>').
  void initializeJavaScriptProxy();
  void callJavaScriptAsync(const std::string& script);
  std::optional<std::string> callJavaScript(const std::string& script);

  void didReceiveScriptMessage(const objc::Ref<ns::WKUserContentController>& controller,
                               const objc::Ref<ns::WKScriptMessage>& message) override;

 private:
  bool comesFromThePage(const ns::WKScriptMessage& message) const;
  void log(const std::string& message, VXLogLevel level) const;

  objc::Ref<VXLogCategory> logCategory_;
  objc::Ref<VXLogger> logger_;
  objc::Ref<ns::WKUserContentController> userContentController_;
  std::weak_ptr<VXPluginGalleryJavaScriptProxyDelegate> delegate_;
  std::optional<std::filesystem::path> pageFolder_;
};
