#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/ForeignObject.h"

// Loads one web page headless and hands back its HTML: the completion takes the HTML (may be nil)
// and an error (may be nil).
class VXHTMLLoader {
 public:
  using Completion = std::function<void(std::optional<std::string> html, ns::ErrorRef error)>;

  virtual ~VXHTMLLoader() = default;
  virtual objc::Ref<ns::URL> url() const = 0;
  // Nil keeps the web view's own user agent.
  virtual std::optional<std::string> userAgentString() const = 0;
  // Seconds.
  virtual double timeout() const = 0;
  virtual void load(Completion completion) = 0;
};

class VXHTMLLoaderForeignAdapter final : public VXHTMLLoader, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  objc::Ref<ns::URL> url() const override;
  std::optional<std::string> userAgentString() const override;
  double timeout() const override;
  void load(Completion completion) override;
};
