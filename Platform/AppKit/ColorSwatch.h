#pragma once

#include <cstdint>

#include "Platform/AppKit/View.h"

namespace ns {

// The strip of saved colours inside the colour panel. It refreshes itself on "updateSwatch",
// which a host that moved the panel's content sends; the model counts the refreshes.
class ColorSwatch final : public View {
 public:
  using View::View;
  OBJC_OBJECT

  void updateSwatch() { NS_MAIN_THREAD_ONLY(); ++updates_; }
  std::int64_t updateCount() const { NS_MAIN_THREAD_ONLY(); return updates_; }

 private:
  std::int64_t updates_ = 0;
};

}  // namespace ns
