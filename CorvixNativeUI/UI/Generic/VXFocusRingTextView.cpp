/*
 * Keeps the focus ring type of a text view's enclosing scroll view in step with whether the text
 * is editable, on creation, after unarchiving and whenever editability is set.
 */
#include "CorvixNativeUI/UI/Generic/VXFocusRingTextView.h"

#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/Fatal.h"

using V = VXFocusRingTextView;

VX_CLASS(VXFocusRingTextView, .superclass = "NSTextView",
         .instanceMethods = {
             {"initWithFrame:",
              [](V& v, ns::Rect frame) {
                v.setFrame(frame);
                v.updateFocusRing();
              }},
             {"initWithCoder:",
              [](V& v, const objc::Ref<ns::KeyedUnarchiver>& coder) -> objc::Value {
                if (!coder) return {};
                ns::readFromArchive(v, *coder);
                v.updateFocusRing();
                return objc::Value(v.self());
              }},
             {"initWithFrame:textContainer:",
              [](V&, ns::Rect, const objc::Value&) {
                ns::fatal("Use of unimplemented initializer 'init(frame:textContainer:)' for class 'VXFocusRingTextView'");
              }},
             {"setEditable:", &V::setEditable},
             {"updateFocusRing", &V::updateFocusRing},
         });

objc::Ref<V> V::make(ns::Rect frame) {
  auto view = std::make_shared<V>(frame);
  view->updateFocusRing();
  return view;
}

void V::setEditable(bool editable) {
  // The base class must store the new state first, because updateFocusRing reads it back through
  // isEditable.
  ns::TextView::setEditable(editable);
  updateFocusRing();
}

void V::updateFocusRing() {
  NS_MAIN_THREAD_ONLY();
  const auto scrollView = enclosingScrollView();
  // Outside a scroll view there is nothing to update; a view placed in one later gets its ring
  // type at the next call of this method.
  if (!scrollView) return;
  scrollView->setFocusRingType(isEditable() ? 2 : 1);
  scrollView->setNeedsDisplay(true);
}
