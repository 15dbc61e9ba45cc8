#include "Platform/AppKit/VisualEffectView.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(VisualEffectView, "NSVisualEffectView",
           .alloc = objc::allocate<VisualEffectView>,
           .superclass = "NSView",
           .instanceMethods = {
               {"blendingMode", &VisualEffectView::blendingMode},
               {"setBlendingMode:", &VisualEffectView::setBlendingMode},
               {"material", &VisualEffectView::material},
               {"setMaterial:", &VisualEffectView::setMaterial},
               {"state", &VisualEffectView::state},
               {"setState:", &VisualEffectView::setState},
           });

}  // namespace ns
