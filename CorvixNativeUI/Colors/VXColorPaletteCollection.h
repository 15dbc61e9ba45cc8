#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Colors/VXColorContext.h"
#include "CorvixNativeUI/Colors/VXColorPalette.h"

// The ordered palettes the application works with, and two views of them computed on every call:
// the user-interface palettes and the terminal palettes. Palettes only ever get added.
class VXColorPaletteCollection final : public objc::Object {
 public:
  using Palettes = std::vector<objc::Ref<VXColorPalette>>;

  VXColorPaletteCollection() = default;
  static objc::Ref<VXColorPaletteCollection> make(Palettes palettes = {});
  // A new collection on every call: one palette for each of the system's colour lists.
  static objc::Ref<VXColorPaletteCollection> systemColorPaletteCollection();
  OBJC_OBJECT

  void initWithColorPalettes(Palettes palettes) { palettes_ = std::move(palettes); }

  const Palettes& colorPalettes() const { return palettes_; }
  std::int64_t numberOfColorPalettes() const { return static_cast<std::int64_t>(palettes_.size()); }
  objc::Ref<VXColorPalette> colorPaletteAtIndex(std::int64_t index) const;
  std::int64_t indexOfColorPalette(const VXColorPalette* palette) const;

  Palettes userInterfaceColorPalettes() const;
  std::int64_t numberOfUserInterfaceColorPalettes() const;
  objc::Ref<VXColorPalette> userInterfaceColorPaletteAtIndex(std::int64_t index) const;
  std::int64_t indexOfUserInterfaceColorPalette(const VXColorPalette* palette) const;

  Palettes terminalColorPalettes() const;
  std::int64_t numberOfTerminalColorPalettes() const;
  objc::Ref<VXColorPalette> terminalColorPaletteAtIndex(std::int64_t index) const;
  std::int64_t indexOfTerminalColorPalette(const VXColorPalette* palette) const;

  void addColorPalette(const objc::Ref<VXColorPalette>& palette) { palettes_.push_back(palette); }
  objc::Ref<VXColorPalette> colorPaletteNamed(std::string_view name) const;
  // "Palette.Colour": the first palette of the name, asked for the colour part; nothing when either
  // part is empty.
  objc::Ref<VXColor> colorNamed(std::string_view fullName) const;
  objc::Ref<VXColor> colorContainingColor(const ns::Color* color) const;
  // The first colour of all palettes whose variant for the context (any of its colours without one)
  // equals the colour.
  objc::Ref<VXColor> colorMatchingColor(const ns::Color& color, std::optional<VXColorContext> context) const;

 private:
  Palettes palettes_;
};
