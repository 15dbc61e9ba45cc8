/*
 * Builds the value that a colour picker passes around, and exposes it to Objective-C. Automatic
 * and inherited come from one shared object each, while palette and custom colours get a new
 * object per call, filled by the matching init method. Objects from Objective-C go through
 * requiredObject before they reach those methods; C++ callers reach them directly and must supply
 * valid objects themselves.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelection.h"

#include "CorvixNativeUI/Colors/ColorArguments.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Selection = VXColorPickerSelection;
using colorarguments::requiredObject;

// Each entry point hands its own name to requiredObject, so a rejected argument can be traced to
// the method that was called.
constexpr const char* initWithColorSelector = "-[VXColorPickerSelection initWithColor:ofPalette:]";
constexpr const char* withColorSelector = "+[VXColorPickerSelection selectionWithColor:ofPalette:]";
constexpr const char* initWithCustomColorSelector = "-[VXColorPickerSelection initWithCustomColor:]";
constexpr const char* withCustomColorSelector = "+[VXColorPickerSelection selectionWithCustomColor:]";

}  // namespace

VX_CLASS(VXColorPickerSelection,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithColor:ofPalette:",
              [](Selection& self, const objc::Value& color, const objc::Value& palette) {
                // The colour is checked in a statement of its own because C++ does not fix the
                // order in which arguments are evaluated. If both are bad, the colour is always
                // the one reported.
                auto named = requiredObject<VXColor>(color, initWithColorSelector, "colour");
                self.initWithColor(std::move(named), requiredObject<VXColorPalette>(palette, initWithColorSelector, "palette"));
              }},
             {"initWithCustomColor:",
              [](Selection& self, const objc::Value& color) {
                self.initWithCustomColor(requiredObject<ns::Color>(color, initWithCustomColorSelector, "colour"));
              }},
             {"selectionType", &Selection::selectionType},
             {"colorPaletteColor", &Selection::colorPaletteColor},
             {"colorPalette", &Selection::colorPalette},
             {"customColor", &Selection::customColor},
         },
         .classMethods = {
             {"automaticColorSelection", &Selection::automaticColorSelection},
             {"inheritColorSelection", &Selection::inheritColorSelection},
             {"selectionWithColor:ofPalette:",
              [](const objc::Value& color, const objc::Value& palette) {
                // Split for the same reason as in the initialiser: colour first, then palette.
                auto named = requiredObject<VXColor>(color, withColorSelector, "colour");
                return Selection::selectionWithColor(std::move(named),
                                                     requiredObject<VXColorPalette>(palette, withColorSelector, "palette"));
              }},
             {"selectionWithCustomColor:",
              [](const objc::Value& color) {
                return Selection::selectionWithCustomColor(requiredObject<ns::Color>(color, withCustomColorSelector, "colour"));
              }},
         });

// Serves only the two kinds that carry no colour; all three references stay null.
objc::Ref<Selection> Selection::ofType(VXColorPickerSelectionType type) {
  auto selection = std::make_shared<Selection>();
  selection->selectionType_ = type;
  return selection;
}

const objc::Ref<Selection>& Selection::automaticColorSelection() {
  // Made on the first call and kept for the life of the program, so callers can recognise this
  // selection by comparing pointers.
  static const auto selection = ofType(VXColorPickerSelectionType::automatic);
  return selection;
}

const objc::Ref<Selection>& Selection::inheritColorSelection() {
  static const auto selection = ofType(VXColorPickerSelectionType::inherit);
  return selection;
}

// Two calls with the same colour and palette give two objects that are not equal, so compare their
// colours instead.
objc::Ref<Selection> Selection::selectionWithColor(objc::Ref<VXColor> color, objc::Ref<VXColorPalette> palette) {
  auto selection = std::make_shared<Selection>();
  selection->initWithColor(std::move(color), std::move(palette));
  return selection;
}

objc::Ref<Selection> Selection::selectionWithCustomColor(objc::Ref<ns::Color> color) {
  auto selection = std::make_shared<Selection>();
  selection->initWithCustomColor(std::move(color));
  return selection;
}

// Sets the type together with both references, so a reader who sees colorPaletteColor can expect
// the colour and its palette. customColor_ is left alone and is null on a fresh object.
void Selection::initWithColor(objc::Ref<VXColor> color, objc::Ref<VXColorPalette> palette) {
  selectionType_ = VXColorPickerSelectionType::colorPaletteColor;
  colorPaletteColor_ = std::move(color);
  colorPalette_ = std::move(palette);
}

// The palette fields are not touched, so on a fresh object only customColor_ is set.
void Selection::initWithCustomColor(objc::Ref<ns::Color> color) {
  selectionType_ = VXColorPickerSelectionType::custom;
  customColor_ = std::move(color);
}
