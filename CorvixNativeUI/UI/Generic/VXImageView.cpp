/*
 * Registers an image view class with the runtime and exposes its setting for moving the window by
 * selector.
 */
#include "CorvixNativeUI/UI/Generic/VXImageView.h"

using V = VXImageView;

VX_CLASS(VXImageView, .superclass = "NSImageView",
         .instanceMethods = {
             {"initWithFrame:", [](V& v, ns::Rect frame) { v.setFrame(frame); }},
             {"mouseDownCanMoveWindow", &V::mouseDownCanMoveWindow},
             {"setMouseDownCanMoveWindow:", &V::setMouseDownCanMoveWindow},
         });
