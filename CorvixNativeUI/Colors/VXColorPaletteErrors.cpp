/*
 * Supplies the errors for palette descriptions that parse as JSON but have the wrong shape. Each
 * accessor keeps its error in a function-local static and returns that same object on every call,
 * so callers can compare errors directly.
 */
#include "CorvixNativeUI/Colors/VXColorPaletteErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXColorPaletteErrors,
         .classMethods = {{"invalidJSONFormatError", &VXColorPaletteErrors::invalidJSONFormatError},
                          {"invalidJSONPaletteNameError", &VXColorPaletteErrors::invalidJSONPaletteNameError},
                          {"invalidJSONColorsError", &VXColorPaletteErrors::invalidJSONColorsError}});

const ns::ErrorRef& VXColorPaletteErrors::invalidJSONFormatError() {
  // Made on the first call; C++ runs this initialisation once even when first calls overlap.
  static const ns::ErrorRef error = vx_errorWithDescription("Failed to parse JSON as it is not in the expected format.");
  return error;
}

// "on not" is the text the managed program has always shown.
const ns::ErrorRef& VXColorPaletteErrors::invalidJSONPaletteNameError() {
  // Also given when the name is present but of another type, such as 7.
  static const ns::ErrorRef error = vx_errorWithDescription(
      "Failed to parse JSON as the required key \"paletteName\" was either not found on not in the expected format.");
  return error;
}

const ns::ErrorRef& VXColorPaletteErrors::invalidJSONColorsError() {
  // Also covers an array with an unsuitable entry, such as a bare string.
  static const ns::ErrorRef error = vx_errorWithDescription(
      "Failed to parse JSON as the required key \"colors\" was either not found, empty or not in the expected format.");
  return error;
}
