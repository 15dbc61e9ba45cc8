#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Colors/VXColor.h"
#include "Platform/AppKit/ColorList.h"
#include "Platform/AppKit/Image.h"
#include "Platform/Base/Data.h"

// A named, ordered list of named colours, offered in the user interface's pickers, for terminals or
// both. Names never hold a full stop: every one is removed, so a colour's full name splits at its
// first. Colours only ever get added; each added colour points back to the palette, weakly.
class VXColorPalette final : public objc::Object {
 public:
  VXColorPalette() = default;
  static objc::Ref<VXColorPalette> make(std::string_view name, bool userInterface = true, bool terminal = false);
  // The JSON description: the reader's own error, else one of VXColorPaletteErrors; colour entries
  // that do not read are left out.
  static ns::Result<objc::Ref<VXColorPalette>> withJSONData(const ns::Data& data);
  // Each key of the list that has a colour, in the list's order, under the key as its name.
  static objc::Ref<VXColorPalette> withColorList(const ns::ColorList& list);
  // 16 × 16 points drawn on demand: the colours in a 4 × 4 grid, row by row from the top left,
  // corners rounded. Any other number of colours than 16 stops the program.
  static objc::Ref<ns::Image> terminalPaletteImageWithANSIColors(const std::vector<objc::Ref<ns::Color>>& colors);
  OBJC_OBJECT

  void initWithName(std::string_view name, bool userInterface, bool terminal);

  const std::string& name() const { return name_; }
  bool userInterface() const { return userInterface_; }
  bool terminal() const { return terminal_; }
  const std::vector<objc::Ref<VXColor>>& colors() const { return colors_; }
  std::int64_t numberOfColors() const { return static_cast<std::int64_t>(colors_.size()); }
  void addColor(const objc::Ref<VXColor>& color);
  objc::Ref<VXColor> colorAtIndex(std::int64_t index) const;
  // The position of that very object, NSNotFound when it is not here.
  std::int64_t indexOfColor(const VXColor* color) const;
  // The first colour of the name, also under the palette's name and a full stop before it.
  objc::Ref<VXColor> colorNamed(std::string_view name) const;
  objc::Ref<VXColor> colorContainingColor(const ns::Color* color) const;

 private:
  std::string name_;
  bool userInterface_ = true;
  bool terminal_ = false;
  std::vector<objc::Ref<VXColor>> colors_;
};
