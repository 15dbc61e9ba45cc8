/*
 * Draws a separator in one of two line colours, chosen at drawing time by whether the application
 * is active. Each view registers for both activation notifications, and either one only marks it
 * for redrawing; the colour is looked up again in the draw itself. Registration happens after
 * construction, because it needs a shared reference to the view, and is undone in the destructor.
 */
#include "CorvixNativeUI/UI/Generic/VXSeparatorLineView.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

using V = VXSeparatorLineView;

VX_CLASS(VXSeparatorLineView, .superclass = "NSBox",
         .instanceMethods = {
             {"initWithFrame:",
              [](V& v, ns::Rect frame) {
                v.setFrame(frame);
                v.observe();
              }},
             {"initWithCoder:",
              [](V& v, const objc::Ref<ns::KeyedUnarchiver>& coder) -> objc::Value {
                // A nil coder yields nil before anything is read or registered, as the next step
                // dereferences it.
                if (!coder) return {};
                ns::readFromArchive(v, *coder);
                v.observe();
                return objc::Value(v.self());
              }},
             {"drawRect:", &V::draw},
         });

objc::Ref<V> V::make(ns::Rect frame) {
  auto view = std::make_shared<V>(frame);
  view->observe();
  return view;
}

V::~VXSeparatorLineView() {
  // The blocks hold the view weakly, so they do not keep it alive; the registrations still have to
  // be withdrawn, or they would outlast it in the centre.
  for (const auto& token : observers_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
  observers_.clear();
}

void V::observe() {
  // Makes repeated calls harmless: a second registration would mark the view twice for each
  // change.
  if (!observers_.empty()) return;
  const auto& center = ns::NotificationCenter::defaultCenter();
  for (const char* name : {ns::Application::didBecomeActiveNotification, ns::Application::didResignActiveNotification})
    observers_.push_back(center->addObserver(name, objc::Value(), ns::OperationQueue::mainQueue(),
                                             [weak = objc::Weak<objc::Object>(self())](const auto&) {
                                               if (const auto view = std::static_pointer_cast<V>(weak.lock()))
                                                 view->setNeedsDisplay(true);
                                             }));
}

void V::draw(ns::Rect dirtyRect) {
  NS_MAIN_THREAD_ONLY();
  const auto color = ns::Application::shared()->isActive() ? vx_activeLineColor(*this) : vx_inactiveLineColor(*this);
  // Without a current context or a colour nothing is painted.
  if (auto* context = ns::GraphicsContext::current(); context && color)
    context->fill(dirtyRect, color);
}
