#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// One of the model's screens. The model's windows never appear on a display, so its screens are
// its own: one by default, and a list that tests set. The first is the main screen.
class Screen final : public objc::Object {
 public:
  struct Description {
    Rect frame{0, 0, 1440, 900};
    Rect visibleFrame{0, 0, 1440, 875};
    double backingScaleFactor = 2;
    std::optional<std::uint32_t> screenNumber = 1;  // none: the description lacks "NSScreenNumber"
    std::string localizedName = "Built-in Display";
  };

  explicit Screen(Description description) : description_(std::move(description)) {}
  static objc::Ref<Screen> make(Description description) { return std::make_shared<Screen>(std::move(description)); }
  // The default screen: 1440 by 900 points at scale 2.
  static objc::Ref<Screen> make();
  OBJC_OBJECT

  // The screens now listed, main screen first; never empty unless a test listed none.
  static constexpr const char* applicationDidChangeScreenParametersNotification =
      "NSApplicationDidChangeScreenParametersNotification";

  static std::vector<objc::Ref<Screen>> screens();
  static objc::Ref<Screen> mainScreen();
  // A new list is the display arrangement changing: the application posts the screen-parameters
  // notification (on the main thread).
  static void setScreens(std::vector<objc::Ref<Screen>> screens);
  // Back to the one default screen.
  static void resetScreens();

  const Rect& frame() const { return description_.frame; }
  const Rect& visibleFrame() const { return description_.visibleFrame; }
  double backingScaleFactor() const { return description_.backingScaleFactor; }
  const std::optional<std::uint32_t>& screenNumber() const { return description_.screenNumber; }
  const std::string& localizedName() const { return description_.localizedName; }
  // The device description: "NSScreenNumber" with the display's number, when it has one.
  objc::Dictionary deviceDescription() const;

 private:
  Description description_;
};

}  // namespace ns
