#pragma once

#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Protocol.h"

class VXTabPreviewViewController;

// Gives a tab preview the current screenshot of its session.
#define VX_TAB_PREVIEW_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                          \
  X(C, objc::Ref<ns::Image>, tabPreviewViewControllerScreenshotForContextID,                            \
    "tabPreviewViewController:screenshotForContextID:", , const objc::Ref<VXTabPreviewViewController>&, \
    const std::string&)

class VXTabPreviewViewControllerDelegate {
 public:
  virtual ~VXTabPreviewViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_TAB_PREVIEW_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

// An answer of the managed program that is no image counts as none.
struct VXTabPreviewViewControllerDelegateForeignAnswers {
  template <class R, class... A>
  static R answer(const objc::ForeignCall&, const objc::Value& reply, const ns::ErrorRef&, const A&...) {
    const objc::Id* object = reply.object();
    return object ? std::dynamic_pointer_cast<ns::Image>(*object) : nullptr;
  }
};

OBJC_FOREIGN_ADAPTER(VXTabPreviewViewControllerDelegate, VX_TAB_PREVIEW_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
