#include "Platform/AppKit/TextView.h"

namespace ns {

OBJC_CLASS(TextView, "NSTextView", .alloc = objc::allocate<TextView>, .superclass = "NSText");

}  // namespace ns
