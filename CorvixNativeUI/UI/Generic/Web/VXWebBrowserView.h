#pragma once

#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"

// A web view of the browser screens: the framework's web view under a name of its own.
class VXWebBrowserView final : public VXWebView {
 public:
  VXWebBrowserView() = default;
  OBJC_OBJECT
};
