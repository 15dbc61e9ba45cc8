#pragma once

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDummy.h"

// A fixed picture's binding: the image shows at once.
objc::Ref<VXUIDataBindingDummy> vx_bindWithImage(const objc::Ref<ns::ImageView>& imageView, const objc::Ref<ns::Image>& image);
