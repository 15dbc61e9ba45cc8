/*
 * Answers questions about the attached screens: their number and name, a frame measured from the
 * top, and which one is outermost, tallest or shortest. The screen list is fetched anew on each
 * call and nothing is cached, so results follow changes in the display arrangement. Selections
 * share one helper that takes a measure. Names come from the screen itself on newer systems and
 * otherwise from matching the display's identifiers against the connector information.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ScreenAdditions.h"

#include <limits>
#include <set>

#include "Platform/AppKit/DisplayServices.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSScreen",
    .instanceMethods =
        {
            {"vx_screenNumber", [](const ns::Screen& self) { return vx_screenNumber(self); }},
            {"vx_screenName", [](const ns::Screen& self) { return vx_screenName(self); }},
            {"vx_topLeftFrame", [](const ns::Screen& self) { return vx_topLeftFrame(self); }},
        },
    .classMethods =
        {
            {"vx_allScreensHaveSameBackingScaleFactor", [] { return vx_allScreensHaveSameBackingScaleFactor(); }},
            {"vx_frameOfAllScreens", [] { return vx_frameOfAllScreens(); }},
            {"vx_leftMostScreen", [] { return vx_leftMostScreen(); }},
            {"vx_screenAtTopPosition", [] { return vx_screenAtTopPosition(); }},
            {"vx_highestScreen", [] { return vx_highestScreen(); }},
            {"vx_lowestScreen", [] { return vx_lowestScreen(); }},
            {"vx_screenWithDisplayID:", [](std::uint32_t displayID) { return vx_screenWithDisplayID(displayID); }},
        },
}};

// A 32-bit unsigned number under the key, when there is one.
std::optional<std::uint32_t> number(const objc::Dictionary& dictionary, const char* key) {
  const auto it = dictionary.find(key);
  // Booleans are ruled out separately, since they may count as numbers too.
  if (it == dictionary.end() || !it->second.isNumber() || it->second.kind() == objc::Kind::boolean)
    return std::nullopt;
  const auto value = it->second.uint64Value();
  // Refused rather than cut down: 4294967296 would otherwise turn into 0.
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The first screen that no later one beats by the measure (smaller is better).
template <class Measure>
objc::Ref<ns::Screen> best(Measure measure) {
  // One copy of the list serves the whole comparison.
  const auto screens = ns::Screen::screens();
  if (screens.empty()) return nullptr;
  auto choice = screens.front();
  // Strictly smaller, so among equals the earliest screen wins.
  for (const auto& screen : screens)
    if (measure(*screen) < measure(*choice)) choice = screen;
  return choice;
}

}  // namespace

std::uint32_t vx_screenNumber(const ns::Screen& screen) {
  // 0 stands for a screen whose description holds no usable number.
  return number(screen.deviceDescription(), "NSScreenNumber").value_or(0);
}

std::string vx_screenName(const ns::Screen& screen) {
  // The localized name exists from macOS 10.15 on; earlier systems need the lookup by display.
  if (ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({10, 15, 0})) return screen.localizedName();
  return vx_nameOfDisplayID(vx_screenNumber(screen)).value_or("");
}

ns::Rect vx_topLeftFrame(const ns::Screen& screen) {
  const auto screens = ns::Screen::screens();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // Matched by identity, not by equal frames. A screen that is not in the list gets an empty
    // rectangle.
    if (screens[i].get() != &screen) continue;
    if (i == 0) return screen.frame();
    const auto& visible = screen.visibleFrame();
    // AppKit measures y upward from the first screen's bottom, so the top edge is subtracted from
    // that screen's height. With a height of 900 and a visible top edge at 1000, y is -100: above
    // the first screen.
    return {screen.frame().origin.x, screens.front()->frame().size.height - (visible.origin.y + visible.size.height),
            screen.frame().size.width, screen.frame().size.height};
  }
  return {};
}

bool vx_allScreensHaveSameBackingScaleFactor() {
  std::set<double> factors;
  for (const auto& screen : ns::Screen::screens()) factors.insert(screen->backingScaleFactor());
  // With no screens the set is empty and the answer is false.
  return factors.size() == 1;
}

ns::Rect vx_frameOfAllScreens() {
  const auto main = ns::Screen::mainScreen();
  // The union starts from a real frame where there is one. Frames (0, 0, 1440, 900) and (1440, 0,
  // 1920, 1080) give (0, 0, 3360, 1080).
  ns::Rect frame = main ? main->frame() : ns::Rect();
  for (const auto& screen : ns::Screen::screens()) frame = frame.unionWith(screen->frame());
  return frame;
}

objc::Ref<ns::Screen> vx_leftMostScreen() {
  return best([](const ns::Screen& s) { return s.frame().origin.x; });
}

objc::Ref<ns::Screen> vx_screenAtTopPosition() {
  // The smallest y from the top is the highest position, unlike vx_highestScreen, which goes by
  // height.
  return best([](const ns::Screen& s) { return vx_topLeftFrame(s).origin.y; });
}

objc::Ref<ns::Screen> vx_highestScreen() {
  // Negated because the helper looks for the smallest value: heights 900 and 1080 become -900 and
  // -1080, and the taller screen wins.
  return best([](const ns::Screen& s) { return -s.frame().size.height; });
}

objc::Ref<ns::Screen> vx_lowestScreen() {
  // The screen with the least height, wherever it is placed.
  return best([](const ns::Screen& s) { return s.frame().size.height; });
}

objc::Ref<ns::Screen> vx_screenWithDisplayID(std::uint32_t displayID) {
  for (const auto& screen : ns::Screen::screens())
    if (vx_screenNumber(*screen) == displayID) return screen;
  return nullptr;
}

std::optional<std::string> vx_nameOfDisplayID(std::uint32_t displayID) {
  // 0 is what vx_screenNumber gives for an unknown display, so there is nothing to look up.
  if (displayID == 0) return std::nullopt;
  const auto display = ns::DisplayServices::display(displayID);
  for (const auto& information : ns::DisplayServices::connectorInformation()) {
    if (information.empty()) continue;
    const auto vendor = number(information, "DisplayVendorID");
    const auto product = number(information, "DisplayProductID");
    const auto serial = number(information, "DisplaySerialNumber").value_or(0);
    // An absent identifier is an empty optional, which equals no number, so such an entry is
    // passed over.
    if (vendor != display.vendor || product != display.model) continue;
    // A serial of 0 means unknown and cannot rule a display out: 0 against 7 is accepted, 5
    // against 7 is not.
    if (display.serial != 0 && serial != 0 && serial != display.serial) continue;
    const auto names = information.find("DisplayProductName");
    const objc::Dictionary* byLocale = names == information.end() ? nullptr : names->second.dictionary();
    // The first matching entry decides; without a table of names the search does not go on to
    // later entries.
    if (!byLocale) return std::nullopt;
    if (const auto english = byLocale->find("en_US"); english != byLocale->end() && english->second.string())
      return *english->second.string();
    // Without a US English name, the first locale that holds a string is used, in the dictionary's
    // order.
    for (const auto& [locale, name] : *byLocale)
      if (name.string()) return *name.string();
    return std::nullopt;
  }
  return std::nullopt;
}
