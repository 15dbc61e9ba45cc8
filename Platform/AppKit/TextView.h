#pragma once

#include "Platform/AppKit/Text.h"

namespace ns {

// A multi-line text view (NSTextView); a window's field editor is one.
class TextView : public Text {
 public:
  using Text::Text;
  static objc::Ref<TextView> make(Rect frame = {}) { return std::make_shared<TextView>(frame); }
  OBJC_OBJECT
};

}  // namespace ns
