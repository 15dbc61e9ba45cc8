#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// One main-frame load, from its start to its finish or failure; the delegate's messages about the
// load carry it.
class WKNavigation final : public objc::Object {
 public:
  static objc::Ref<WKNavigation> make() { return std::make_shared<WKNavigation>(); }
  OBJC_OBJECT
};

}  // namespace ns
