#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "CorvixNativeUI/Colors/VXColorPaletteCollection.h"

// Finds named colours by full name ("Basic.Red") from anywhere, in one dictionary access. The index
// is built when a collection is assigned, and published with it as one immutable snapshot: a look-up
// racing an assignment reads the old index or the new one, never a half-built one. Nothing watches
// the collection; colours added later are found once it is assigned again.
class VXColorManager final : public objc::Object {
 public:
  VXColorManager();
  static objc::Ref<VXColorManager> make() { return std::make_shared<VXColorManager>(); }
  static const objc::Ref<VXColorManager>& shared();
  OBJC_OBJECT

  objc::Ref<VXColorPaletteCollection> colorPalettes() const;
  void setColorPalettes(const objc::Ref<VXColorPaletteCollection>& collection);
  const objc::Ref<ns::Color>& automaticColor() const { return automaticColor_; }
  const objc::Ref<ns::Color>& automaticDarkColor() const { return automaticDarkColor_; }

  objc::Ref<VXColor> colorNamed(std::string_view fullName) const;
  // The named colour's colorForContext: (preferDark: is the light or the dark context).
  objc::Ref<ns::Color> colorNamed(std::string_view fullName, std::uint64_t preferContext) const;

 private:
  struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Snapshot {
    objc::Ref<VXColorPaletteCollection> collection;
    std::unordered_map<std::string, objc::Ref<VXColor>, TransparentHash, std::equal_to<>> index;
  };

  std::atomic<std::shared_ptr<const Snapshot>> snapshot_;
  objc::Ref<ns::Color> automaticColor_;
  objc::Ref<ns::Color> automaticDarkColor_;
};
