#pragma once

#include "Platform/AppKit/TextField.h"

namespace ns {

// A text field for search text (NSSearchField); it sends its action when the user presses Return.
class SearchField : public TextField {
 public:
  explicit SearchField(Rect frame = {}) : TextField(frame) {}
  static objc::Ref<SearchField> make(Rect frame = {}) { return std::make_shared<SearchField>(frame); }
  OBJC_OBJECT
};

}  // namespace ns
