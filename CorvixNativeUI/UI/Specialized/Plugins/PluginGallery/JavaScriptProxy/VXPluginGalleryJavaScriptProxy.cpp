/*
 * Carries messages from a web page to a delegate, and scripts from native code back to the page.
 * Once make has registered the proxy, a message has to pass a test of its name and then
 * comesFromThePage before its body is read and handed on. That origin test fails until
 * setPageFolder has been called. In the other direction the delegate both supplies the values for
 * the initialisation script and evaluates the finished script.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/VXPluginGalleryJavaScriptProxy.h"

#include <fmt/format.h>

#include <algorithm>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/JavaScriptProxy/JavaScriptString.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"

namespace {

using plugingallery::javaScriptStringContents;
using Proxy = VXPluginGalleryJavaScriptProxy;

// Null stands for a body that is no dictionary as well as for a missing key; text and flag accept
// it and give an empty string or false. The pointer leads into body and is valid only as long as
// body is.
const objc::Value* member(const objc::Value& body, std::string_view key) {
  const auto* object = body.dictionary();
  if (!object) return nullptr;
  const auto it = object->find(key);
  return it == object->end() ? nullptr : &it->second;
}

std::string text(const objc::Value* value) { return value && value->string() ? *value->string() : std::string(); }

// True, or the number 1; a text never counts.
bool flag(const objc::Value* value) {
  if (!value || !value->isNumber()) return false;
  return value->isBoolean() ? value->boolValue() : value->doubleValue() == 1;
}

// Compares whole path components, so /a/gallery2/x is not inside /a/gallery. Normalising first
// resolves the dots: /a/gallery/../x becomes /a/x and fails.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto normalFile = file.lexically_normal(), normalFolder = folder.lexically_normal();
  const auto [end, rest] = std::mismatch(normalFolder.begin(), normalFolder.end(), normalFile.begin(), normalFile.end());
  // A folder written as /a/gallery/ ends in an empty component, which differs from index.html in
  // the file's path; the second case accepts that. If the file's path runs out first, as with the
  // folder's own parent, the answer is false.
  return rest != normalFile.end() && (end == normalFolder.end() || (std::next(end) == normalFolder.end() && end->empty()));
}

}  // namespace

OBJC_CLASS(VXPluginGalleryJavaScriptProxy, "CorvixNativeUI.VXPluginGalleryJavaScriptProxy",
           .protocols = {"WKScriptMessageHandler"},
           .instanceMethods = {{"userContentController:didReceiveScriptMessage:", &Proxy::didReceiveScriptMessage},
                               {"initializeJavaScriptProxy", &Proxy::initializeJavaScriptProxy}});

// Registering needs a shared pointer to the proxy, so it happens here and not in the constructor.
// Proxy and controller then hold each other, and removeScriptMessageHandlers has to break that
// cycle. The controller must not be null.
objc::Ref<Proxy> Proxy::make(objc::Ref<VXLogger> logger, objc::Ref<ns::WKUserContentController> userContentController) {
  auto proxy = std::make_shared<Proxy>(std::move(logger), std::move(userContentController));
  for (const char* name : messageNames)
    proxy->userContentController_->addScriptMessageHandler(proxy, ns::WKContentWorld::pageWorld(), name);
  return proxy;
}

Proxy::VXPluginGalleryJavaScriptProxy(objc::Ref<VXLogger> logger, objc::Ref<ns::WKUserContentController> controller)
    : logCategory_(VXLogCategory::make("PluginGalleryJavaScriptProxy")),
      logger_(std::move(logger)),
      userContentController_(std::move(controller)) {}

Proxy::~VXPluginGalleryJavaScriptProxy() { removeScriptMessageHandlers(); }

void Proxy::removeScriptMessageHandlers() {
  if (!userContentController_) return;
  const auto* self = static_cast<const ns::WKScriptMessageHandler*>(this);
  for (const char* name : messageNames) {
    // The list is fetched again for each name because a removal changes it. Checking the handler
    // as well as the name leaves alone a registration that another object has made under the same
    // name.
    const auto& handlers = userContentController_->handlers();
    const bool ours = std::ranges::any_of(handlers, [&](const auto& h) { return h.name == name && h.handler.get() == self; });
    if (ours) userContentController_->removeScriptMessageHandler(name, ns::WKContentWorld::pageWorld());
  }
}

void Proxy::setPageFolder(std::filesystem::path folder) { pageFolder_ = std::move(folder); }

void Proxy::log(const std::string& message, VXLogLevel level) const {
  if (logger_) logger_->log(message, level, logCategory_, "");
}

bool Proxy::comesFromThePage(const ns::WKScriptMessage& message) const {
  const auto& frame = message.frameInfo();
  if (!pageFolder_ || !frame || !frame->isMainFrame() || !frame->request() || !frame->request()->url()) return false;
  const auto& url = *frame->request()->url();
  // The scheme counts as well as the path, since a web address can have a path that looks like one
  // in the folder.
  return url.isFileURL() && isInside(url.path(), *pageFolder_);
}

void Proxy::didReceiveScriptMessage(const objc::Ref<ns::WKUserContentController>&,
                                    const objc::Ref<ns::WKScriptMessage>& message) {
  if (!message) return;
  const std::string& name = message->name();
  // The test message is registered but leads to no action; leaving before the origin check also
  // keeps it out of the warnings.
  if (std::ranges::find(messageNames, name) == std::end(messageNames) || name == "testScriptingInterface") return;
  if (!comesFromThePage(*message)) {
    const auto& frame = message->frameInfo();
    const auto* url = frame && frame->request() && frame->request()->url() ? frame->request()->url().get() : nullptr;
    log(fmt::format("Ignored the message \"{}\" from a frame that is not the gallery page ({})", name,
                    url ? url->absoluteString() : "no address"),
        VXLogLevel::warning);
    return;
  }
  const objc::Value& body = message->body();
  // Logs the request even when no delegate is set. The strong reference it returns keeps the
  // delegate alive until its call has ended.
  const auto delegateFor = [&](const char* line) {
    log(line, VXLogLevel::debug);
    return delegate_.lock();
  };
  // Update and uninstall take the whole body as JSON text, while install and the message box read
  // members of a dictionary. A body of the wrong type still reaches the delegate, as empty strings
  // and a false silent flag.
  if (name == "requestUpdatePlugins") {
    if (const auto delegate = delegateFor("Update Plugins Requested")) delegate->updatePluginsWithJSON(*this, text(&body));
  } else if (name == "requestInstallPlugins") {
    if (const auto delegate = delegateFor("Install Plugins Requested"))
      delegate->installPluginsWithJSON(*this, text(member(body, "plugins")), flag(member(body, "silent")));
  } else if (name == "requestUninstallPlugins") {
    if (const auto delegate = delegateFor("Uninstall Plugins Requested"))
      delegate->uninstallPluginsWithJSON(*this, text(&body));
  } else if (name == "requestShowMessageBox") {
    if (const auto delegate = delegateFor("Show Message Box Requested"))
      delegate->showAlert(*this, text(member(body, "title")), text(member(body, "message")),
                          text(member(body, "defaultButton")));
  }
}

void Proxy::initializeJavaScriptProxy() {
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  const std::string base = delegate->pluginServiceBaseURL(*this);
  const std::string allPlugins = delegate->featuresAllPluginsURL(*this);
  const std::string installed = delegate->installedPluginInfosJSON(*this);
  // The two addresses are escaped because they stand inside quoted literals. The JSON needs no
  // escaping, as the Base64 alphabet has neither quotes nor backslashes, but the page has to
  // decode it.
  callJavaScriptAsync(fmt::format("pluginGallery.initCorvaneAppProxy('{}', '{}', '{}')", javaScriptStringContents(base),
                                  javaScriptStringContents(allPlugins), ns::base64Encode(ns::Data::fromString(installed))));
}

void Proxy::callJavaScriptAsync(const std::string& script) {
  if (const auto delegate = delegate_.lock()) delegate->evaluateJavaScriptAsync(*this, script);
}

// An empty optional can mean that there is no delegate, or be the delegate's own answer.
std::optional<std::string> Proxy::callJavaScript(const std::string& script) {
  const auto delegate = delegate_.lock();
  if (!delegate) return std::nullopt;
  return delegate->evaluateJavaScript(*this, script);
}
