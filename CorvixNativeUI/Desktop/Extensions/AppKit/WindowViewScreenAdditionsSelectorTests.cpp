// Every selector form of the window, view, screen, button and toolbar additions answers what its
// native form answers, or leaves its receiver as the native form leaves a twin.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ButtonAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ScreenAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ToolbarAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/ObjC/Send.h"

namespace {

// What a result shows of itself, so that results of both forms compare by content.
std::string summary(const objc::Value& value) {
  // Nil has to be ruled out first, because the branches further down dereference the object.
  if (value.isNil()) return "nil";
  // The kind is put in front of the content so that the text "3" and the number 3 do not compare
  // equal.
  if (const auto* text = value.string()) return "text " + *text;
  // Going through double lets integers of different widths or signedness compare by value: a
  // 32-bit 3 and a 64-bit 3 both read "number 3".
  if (value.isNumber()) return fmt::format("number {}", value.doubleValue());
  if (const auto* array = value.array()) {
    std::string out = "array";
    // Items are summarised recursively and in order, so two arrays match only if their contents
    // come in the same sequence.
    for (const auto& item : *array) out += " " + summary(item);
    return out;
  }
  // A colour may be a new object on each call, so its description is compared and not its address.
  if (const auto* color = dynamic_cast<const ns::Color*>(value.object()->get())) return "colour " + color->description();
  if (const auto* image = dynamic_cast<const ns::Image*>(value.object()->get())) {
    // Two screenshots are separate objects as well; they count as equal when the size and the
    // pixels of their bitmaps agree.
    std::string out = fmt::format("image {}x{}", image->size().width, image->size().height);
    // Bitmap bytes are appended with an explicit length of width * height * 4, so a zero byte does
    // not cut the text short. A 10 x 10 bitmap adds 400 bytes. Representations of other kinds add
    // nothing.
    for (const auto& rep : image->representations())
      if (const auto* bitmap = dynamic_cast<const ns::BitmapImageRep*>(rep.get()))
        out += " " + std::string(reinterpret_cast<const char*>(bitmap->bitmapData()),
                                 static_cast<std::size_t>(bitmap->pixelsWide() * bitmap->pixelsHigh() * 4));
    return out;
  }
  // Other objects are told apart by address, so both forms must return the very same view, window
  // or screen. Cases that build a new object for each form therefore have to read back a plain
  // value.
  return fmt::format("object {}", static_cast<const void*>(value.object()->get()));
}

class WindowViewScreenAdditionsSelectorTests : public testing::Test {
 protected:
  // The windows ordered front below belong to the shared application, and the reset keeps them
  // from reaching a later test.
  void TearDown() override { ns::Application::shared()->reset(); }

  // A window with a text field and a text view, the field first responder.
  static objc::Ref<ns::Window> window() {
    // Built anew on each call, which is what lets it serve as the maker of independent twins.
    const auto made = ns::Window::make({100, 100, 400, 300});
    const auto field = ns::TextField::makeWithString("text");
    field->setFrame({10, 10, 100, 22});
    // The order of these two additions matters: fieldOf and textViewOf find their views by index,
    // 0 and 1.
    made->contentView()->addSubview(field);
    made->contentView()->addSubview(ns::TextView::make({10, 50, 100, 100}));
    made->makeKeyAndOrderFront();
    // Comes after the field has joined the window, since a view outside it could not take its
    // focus.
    made->makeFirstResponder(field);
    return made;
  }
  static objc::Ref<ns::TextField> fieldOf(const ns::Window& window) {
    // The cast is unchecked, so this is meant for windows built by window() whose subviews have
    // not been reordered.
    return std::static_pointer_cast<ns::TextField>(window.contentView()->subviews()[0]);
  }
  static objc::Ref<ns::TextView> textViewOf(const ns::Window& window) {
    return std::static_pointer_cast<ns::TextView>(window.contentView()->subviews()[1]);
  }
};

TEST_F(WindowViewScreenAdditionsSelectorTests, EverySelectorFormAnswersAsItsNativeForm) {
  // Shared by the cases that only read, so that both forms are asked about the same window and
  // returned views can match by address.
  const auto shown = window();
  // Its horizontal middle is 500 + 400 = 900, so a twin 200 wide centred on it starts at x 800,
  // clearly away from its initial 0.
  const auto parent = ns::Window::make({500, 400, 800, 600});
  parent->makeKeyAndOrderFront();
  const auto content = shown->contentView();
  const auto screen = ns::Screen::mainScreen();
  // Some screen selectors are class methods, so the message goes to the class object and not to a
  // screen.
  const objc::Value screenClass = objc::getClass("NSScreen");
  // Taken from a real screen, so the lookup by display number further down has something to find.
  const std::uint32_t displayID = vx_screenNumber(*screen);
  const auto toolbar = ns::Toolbar::make("T");

  // Holds the two forms as closures, so nothing runs until the loop at the end calls them. The
  // selector's name serves as the label of a failure; the message itself is sent inside
  // bySelector.
  struct Case {
    const char* selector;
    std::function<objc::Value()> native;
    std::function<objc::Value()> bySelector;
  };
  // For a selector that changes its receiver: the same change made natively on one twin and by
  // selector on the other, then read back the same way.
  const auto onTwins = [](const std::function<objc::Ref<ns::Window>()>& make,
                          const std::function<void(ns::Window&)>& native, const std::function<void(const objc::Value&)>& send,
                          const std::function<objc::Value(ns::Window&)>& read) {
    // The capture is by value on purpose: the parameters are references to std::function
    // temporaries that are gone once the call to onTwins is over, while these closures run much
    // later. Capturing a reference with [=] copies the function it refers to.
    return std::pair{std::function<objc::Value()>([=] {
                       // The twin is made inside the closure, so each form starts from an
                       // untouched window and cannot see what the other changed.
                       const auto twin = make();
                       native(*twin);
                       return read(*twin);
                     }),
                     std::function<objc::Value()>([=] {
                       // Same steps as the native closure, with the change made by message; the
                       // shared read function keeps the two answers comparable.
                       const auto twin = make();
                       send(objc::Value(twin));
                       return read(*twin);
                     })};
  };
  // Compares the whole frame, so a form that altered the size along with the origin would show.
  const auto centred = onTwins(
      [] { return ns::Window::make({0, 0, 200, 100}); },
      [&](ns::Window& w) { vx_centerRelativeToParent(w, *parent); },
      [&](const objc::Value& w) { objc::send(w, "vx_centerRelativeToParent:", parent); },
      [](ns::Window& w) { return objc::to(w.frame()); });
  // Sets false because true is also the getter's fallback, so a setter that had no effect would go
  // unnoticed with it.
  const auto separator = onTwins(
      [] { return window(); }, [](ns::Window& w) { vx_setDrawsBottomSeparator(w, false); },
      [](const objc::Value& w) { objc::send(w, "setVx_drawsBottomSeparator:", false); },
      [](ns::Window& w) { return objc::Value(vx_drawsBottomSeparator(w)); });
  // Reads back a boolean and not the field: each twin has a field of its own, and their addresses
  // would never match.
  const auto endEditing = onTwins(
      [] { return window(); }, [](ns::Window& w) { vx_endEditingGracefully(w); },
      [](const objc::Value& w) { objc::send(w, "vx_endEditingGracefully"); },
      [](ns::Window& w) { return objc::Value(vx_firstResponderTextField(w) != nullptr); });

  // Many closures hold the locals above by reference, so the table must be run before this
  // function returns. Results that are handles go through objc::to or objc::Value so that summary
  // can take them.
  const Case cases[] = {
      {"vx_hasDarkEffectiveAppearance", [&] { return objc::Value(vx_hasDarkEffectiveAppearance(*shown)); },
       [&] { return objc::send(shown, "vx_hasDarkEffectiveAppearance"); }},
      {"vx_titlebarContainerView", [&] { return objc::to(vx_titlebarContainerView(*shown)); },
       [&] { return objc::send(shown, "vx_titlebarContainerView"); }},
      {"vx_titlebarView", [&] { return objc::to(vx_titlebarView(*shown)); },
       [&] { return objc::send(shown, "vx_titlebarView"); }},
      {"vx_drawsBottomSeparator", [&] { return objc::Value(vx_drawsBottomSeparator(*shown)); },
       [&] { return objc::send(shown, "vx_drawsBottomSeparator"); }},
      {"setVx_drawsBottomSeparator:", separator.first, separator.second},
      {"vx_centerRelativeToParent:", centred.first, centred.second},
      {"vx_endEditingGracefully", endEditing.first, endEditing.second},
      {"vx_isInFullScreenMode", [&] { return objc::Value(vx_isInFullScreenMode(*shown)); },
       [&] { return objc::send(shown, "vx_isInFullScreenMode"); }},
      {"vx_isTextFieldFirstResponder:", [&] { return objc::Value(vx_isTextFieldFirstResponder(*shown, fieldOf(*shown))); },
       [&] { return objc::send(shown, "vx_isTextFieldFirstResponder:", fieldOf(*shown)); }},
      {"vx_isTextViewFirstResponder:", [&] { return objc::Value(vx_isTextViewFirstResponder(*shown, textViewOf(*shown))); },
       [&] { return objc::send(shown, "vx_isTextViewFirstResponder:", textViewOf(*shown)); }},
      {"vx_firstResponderTextField", [&] { return objc::to(vx_firstResponderTextField(*shown)); },
       [&] { return objc::send(shown, "vx_firstResponderTextField"); }},
      {"vx_firstResponderTextView", [&] { return objc::to(vx_firstResponderTextView(*shown)); },
       [&] { return objc::send(shown, "vx_firstResponderTextView"); }},
      {"NSView vx_hasDarkEffectiveAppearance", [&] { return objc::Value(vx_hasDarkEffectiveAppearance(*content)); },
       [&] { return objc::send(content, "vx_hasDarkEffectiveAppearance"); }},
      {"vx_activeLineColor", [&] { return objc::to(vx_activeLineColor(*content)); },
       [&] { return objc::send(content, "vx_activeLineColor"); }},
      {"vx_inactiveLineColor", [&] { return objc::to(vx_inactiveLineColor(*content)); },
       [&] { return objc::send(content, "vx_inactiveLineColor"); }},
      {"vx_isViewOrDescendantFirstResponder", [&] { return objc::Value(vx_isViewOrDescendantFirstResponder(*content)); },
       [&] { return objc::send(content, "vx_isViewOrDescendantFirstResponder"); }},
      {"vx_screenshot", [&] { return objc::to(vx_screenshot(*content)); }, [&] { return objc::send(content, "vx_screenshot"); }},
      {"vx_subviewsRecursive:", [&] { return objc::to(vx_subviewsRecursive(*content, true)); },
       [&] { return objc::send(content, "vx_subviewsRecursive:", true); }},
      {"vx_anchorToSuperview",
       [&] {
         // The constraints are new objects in each run, so their number on the holder is compared.
         // The child joins the holder first, since anchoring needs a superview.
         const auto holder = ns::View::make({0, 0, 10, 10});
         const auto child = ns::View::make();
         holder->addSubview(child);
         vx_anchorToSuperview(*child);
         return objc::Value(static_cast<std::int64_t>(holder->constraints().size()));
       },
       [&] {
         // A second holder is needed: anchoring the same child again would count constraints from
         // both forms.
         const auto holder = ns::View::make({0, 0, 10, 10});
         const auto child = ns::View::make();
         holder->addSubview(child);
         objc::send(child, "vx_anchorToSuperview");
         return objc::Value(static_cast<std::int64_t>(holder->constraints().size()));
       }},
      {"vx_screenNumber", [&] { return objc::Value(static_cast<std::uint64_t>(vx_screenNumber(*screen))); },
       [&] { return objc::send(screen, "vx_screenNumber"); }},
      {"vx_screenName", [&] { return objc::Value(vx_screenName(*screen)); }, [&] { return objc::send(screen, "vx_screenName"); }},
      {"vx_topLeftFrame", [&] { return objc::to(vx_topLeftFrame(*screen)); }, [&] { return objc::send(screen, "vx_topLeftFrame"); }},
      {"vx_allScreensHaveSameBackingScaleFactor", [] { return objc::Value(vx_allScreensHaveSameBackingScaleFactor()); },
       [&] { return objc::send(screenClass, "vx_allScreensHaveSameBackingScaleFactor"); }},
      {"vx_frameOfAllScreens", [] { return objc::to(vx_frameOfAllScreens()); },
       [&] { return objc::send(screenClass, "vx_frameOfAllScreens"); }},
      {"vx_leftMostScreen", [] { return objc::to(vx_leftMostScreen()); }, [&] { return objc::send(screenClass, "vx_leftMostScreen"); }},
      {"vx_screenAtTopPosition", [] { return objc::to(vx_screenAtTopPosition()); },
       [&] { return objc::send(screenClass, "vx_screenAtTopPosition"); }},
      {"vx_highestScreen", [] { return objc::to(vx_highestScreen()); }, [&] { return objc::send(screenClass, "vx_highestScreen"); }},
      {"vx_lowestScreen", [] { return objc::to(vx_lowestScreen()); }, [&] { return objc::send(screenClass, "vx_lowestScreen"); }},
      {"vx_screenWithDisplayID:", [&] { return objc::to(vx_screenWithDisplayID(displayID)); },
       [&] { return objc::send(screenClass, "vx_screenWithDisplayID:", static_cast<std::uint64_t>(displayID)); }},
      {"vx_setEscapeAsKeyEquivalent",
       [] {
         // The key and its modifier mask are joined into one string, so a form that set the key
         // but left a different mask would not match.
         const auto button = ns::Button::makeWithTitle("B", nullptr, std::nullopt);
         vx_setEscapeAsKeyEquivalent(*button);
         return objc::Value(button->keyEquivalent() + fmt::format(" {}", button->keyEquivalentModifierMask()));
       },
       [] {
         // A new button again, so that the key set by the native form cannot stand in for a
         // selector that did nothing.
         const auto button = ns::Button::makeWithTitle("B", nullptr, std::nullopt);
         objc::send(button, "vx_setEscapeAsKeyEquivalent");
         return objc::Value(button->keyEquivalent() + fmt::format(" {}", button->keyEquivalentModifierMask()));
       }},
      {"vx_setReturnAsKeyEquivalent",
       [] {
         // Read back the same way as the escape case, key first and then the mask.
         const auto button = ns::Button::makeWithTitle("B", nullptr, std::nullopt);
         vx_setReturnAsKeyEquivalent(*button);
         return objc::Value(button->keyEquivalent() + fmt::format(" {}", button->keyEquivalentModifierMask()));
       },
       [] {
         const auto button = ns::Button::makeWithTitle("B", nullptr, std::nullopt);
         objc::send(button, "vx_setReturnAsKeyEquivalent");
         return objc::Value(button->keyEquivalent() + fmt::format(" {}", button->keyEquivalentModifierMask()));
       }},
      {"vx_configurationString", [&] { return objc::Value(vx_configurationString(*toolbar)); },
       [&] { return objc::send(toolbar, "vx_configurationString"); }},
      {"setVx_configurationString:",
       [&] {
         // The string comes from one toolbar and is applied to another with the same identifier,
         // then read from that second one, so the trip through the setter is what gets compared.
         const auto twin = ns::Toolbar::make("T");
         vx_setConfigurationString(*twin, vx_configurationString(*toolbar));
         return objc::Value(vx_configurationString(*twin));
       },
       [&] {
         // A separate toolbar for the selector form, for the same reason as the twins of the
         // window cases.
         const auto twin = ns::Toolbar::make("T");
         objc::send(twin, "setVx_configurationString:", vx_configurationString(*toolbar));
         return objc::Value(vx_configurationString(*twin));
       }},
  };
  // Each case runs its native form and its selector form once. EXPECT_EQ lets the loop go on after
  // a mismatch, so one run reports every selector that differs, each by name.
  for (const auto& c : cases) EXPECT_EQ(summary(c.native()), summary(c.bySelector())) << c.selector;
}

}  // namespace
