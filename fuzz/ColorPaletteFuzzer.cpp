// Palette descriptions and HTML colour texts: reading never aborts; a palette has a name without
// full stops and colours that point back to it; a failure is the reader's error or a palette error;
// an HTML colour writes text that reads back to the same components.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Colors/VXColorPalette.h"
#include "CorvixNativeUI/Colors/VXColorPaletteErrors.h"
#include "CorvixNativeUI/Colors/VXRGBColorComponents.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto palette = VXColorPalette::withJSONData(ns::Data(data, size));
  if (palette) {
    FUZZ_CHECK((*palette)->name().find('.') == std::string::npos);
    for (const auto& color : (*palette)->colors()) {
      FUZZ_CHECK(!color->name().empty() && color->color());
      FUZZ_CHECK(color->colorPalette() == *palette);
      FUZZ_CHECK(color->fullName() == (*palette)->name() + "." + color->name());
      FUZZ_CHECK((*palette)->colorNamed(color->fullName()) != nullptr);
    }
  } else {
    const auto& error = palette.error();
    FUZZ_CHECK(error->code() == 3840 || error == VXColorPaletteErrors::invalidJSONFormatError() ||
               error == VXColorPaletteErrors::invalidJSONPaletteNameError() ||
               error == VXColorPaletteErrors::invalidJSONColorsError());
  }
  if (const auto components = VXRGBColorComponents::withHTMLColor(bytes)) {
    const auto text = components->htmlColor();
    FUZZ_CHECK(text.size() == 7);
    const auto again = VXRGBColorComponents::withHTMLColor(text);
    FUZZ_CHECK(again && again->red() == components->red() && again->green() == components->green() &&
               again->blue() == components->blue());
  }
  return 0;
}
