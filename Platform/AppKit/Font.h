#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A font (NSFont): one installed face, found by fontconfig and measured by FreeType, at a size in
// points. The system's fonts are DejaVu Sans and DejaVu Sans Mono.
class Font final : public objc::Object {
 public:
  // One installed face and its metrics in font units.
  struct Face {
    std::string file;
    int index = 0;
    std::string postScriptName;
    std::string fullName;
    std::string family;
    int weight = 0;  // fontconfig's scale
    int slant = 0;
    int width = 100;
    bool fixedPitch = false;
    double unitsPerEm = 1000;
    double ascender = 0, descender = 0, lineHeight = 0, capHeight = 0, xHeight = 0;
  };

  static constexpr double systemFontSize = 13;
  static constexpr double smallSystemFontSize = 11;

  Font(const Face& face, double size) : face_(&face), size_(size) {}
  OBJC_OBJECT

  // The installed face of that PostScript or full name; nothing when fontconfig could only
  // substitute another. A size of 0 or less means the standard size.
  static objc::Ref<Font> named(const std::string& name, double size);
  // The face of the family closest to the traits; nothing when the family is not installed.
  static objc::Ref<Font> family(const std::string& family, bool bold, bool italic, double size);
  static objc::Ref<Font> systemFont(double size);
  static objc::Ref<Font> boldSystemFont(double size);
  static objc::Ref<Font> menuFont(double size);
  static objc::Ref<Font> monospacedSystemFont(double size, double weight);
  static objc::Ref<Font> userFixedPitchFont(double size);

  const Face& face() const { return *face_; }
  const std::string& fontName() const { return face_->postScriptName; }
  const std::string& displayName() const { return face_->fullName; }
  const std::string& familyName() const { return face_->family; }
  double pointSize() const { return size_; }
  double ascender() const { return scaled(face_->ascender); }
  double descender() const { return scaled(face_->descender); }
  double leading() const { return scaled(face_->lineHeight - face_->ascender + face_->descender); }
  double capHeight() const { return scaled(face_->capHeight); }
  double xHeight() const { return scaled(face_->xHeight); }
  bool isFixedPitch() const { return face_->fixedPitch; }

  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override;

 private:
  double scaled(double units) const { return units * size_ / face_->unitsPerEm; }

  const Face* face_;
  double size_;
};

}  // namespace ns
