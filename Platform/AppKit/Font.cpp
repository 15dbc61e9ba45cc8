/*
 * Finds the installed fonts through fontconfig, measures them with FreeType and serves them as
 * NSFont objects. The face list is built on first use and then kept; lookups by name or family
 * search it, and each Font points to a face in it and adds a size. The system font methods go
 * through requiredFace, which treats a missing face as fatal, while the other lookups return
 * nothing.
 */
#include "Platform/AppKit/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <functional>
#include <cstdlib>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// The system's faces, by PostScript name.
constexpr const char* systemFace = "DejaVuSans";
constexpr const char* boldSystemFace = "DejaVuSans-Bold";
constexpr const char* monospacedFace = "DejaVuSansMono";
constexpr const char* boldMonospacedFace = "DejaVuSansMono-Bold";

// Reads the first value of a property, or gives an empty string when there is none. The pattern
// owns the characters, so they are copied before the font set is destroyed.
std::string patternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

// A failed lookup leaves the value untouched, so the fallback is returned.
int patternInteger(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// Metrics of one face file, read with FreeType; false when FreeType cannot open it.
bool measure(FT_Library library, Font::Face& face) {
  FT_Face ft = nullptr;
  // The index picks one face from a file that may hold several, such as a collection.
  if (FT_New_Face(library, face.file.c_str(), face.index, &ft) != 0) return false;
  // Faces that are not scalable can report 0 units, and Font::scaled divides by this number.
  face.unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 1000;
  face.ascender = ft->ascender;
  face.descender = ft->descender;
  face.lineHeight = ft->height;
  // Either source is enough: fontconfig's spacing, set by the caller beforehand, or FreeType's own
  // flag.
  face.fixedPitch = face.fixedPitch || FT_IS_FIXED_WIDTH(ft);
  // The table is null when the font has none. It belongs to the open face, so it must be read
  // before FT_Done_Face.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  const auto glyphTop = [&](FT_ULong character) {
    // Loading unscaled gives the glyph's top in font units, like the other metrics; a glyph that
    // fails to load counts as 0.
    return FT_Load_Char(ft, character, FT_LOAD_NO_SCALE) == 0 ? double(ft->glyph->metrics.horiBearingY) : 0.0;
  };
  // The OS/2 table has these two heights only from version 2 on. With an older table or a zero
  // entry, the top of "H" or "x" stands in.
  face.capHeight = os2 && os2->version >= 2 && os2->sCapHeight ? os2->sCapHeight : glyphTop('H');
  face.xHeight = os2 && os2->version >= 2 && os2->sxHeight ? os2->sxHeight : glyphTop('x');
  FT_Done_Face(ft);
  return true;
}

// Every face fontconfig lists, read once.
const std::deque<Font::Face>& installedFaces() {
  // Fonts keep bare pointers into this list, so it must stay unchanged for the life of the
  // process. Fonts installed later are not seen. If either library fails to start, the list stays
  // empty and every lookup finds nothing.
  static const std::deque<Font::Face> faces = [] {
    std::deque<Font::Face> list;
    if (!FcInit()) return list;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return list;
    // An empty pattern matches every font; the object set names the properties that the listed
    // patterns will carry.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY, FC_WEIGHT,
                                            FC_SLANT, FC_WIDTH, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcPattern* pattern = set->fonts[i];
      Font::Face face;
      face.file = patternString(pattern, FC_FILE);
      face.index = patternInteger(pattern, FC_INDEX, 0);
      face.postScriptName = patternString(pattern, FC_POSTSCRIPT_NAME);
      face.fullName = patternString(pattern, FC_FULLNAME);
      face.family = patternString(pattern, FC_FAMILY);
      face.weight = patternInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
      face.slant = patternInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
      face.width = patternInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
      // Character-cell fonts rank above FC_MONO on fontconfig's scale, so they count as fixed
      // pitch too.
      face.fixedPitch = patternInteger(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
      // A face needs a file to be measured and a PostScript name to be found again, so one lacking
      // either, or one FreeType cannot open, is left out.
      if (face.file.empty() || face.postScriptName.empty() || !measure(library, face)) continue;
      if (face.fullName.empty()) face.fullName = face.postScriptName;
      list.push_back(std::move(face));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FT_Done_FreeType(library);
    return list;
  }();
  return faces;
}

// Zero, negative and NaN sizes all fail the comparison and become 13.
double standardSize(double size) { return size > 0 ? size : Font::systemFontSize; }

// For faces the program cannot do without: the message names the face and the package that
// supplies it.
objc::Ref<Font> requiredFace(const char* postScriptName, double size) {
  auto font = Font::named(postScriptName, standardSize(size));
  if (!font) fatal(fmt::format("NSFont: the system face {} is not installed (package fonts-dejavu-core)", postScriptName));
  return font;
}

std::vector<objc::ClassMethodDef> fontClassMethods() {
  return {
      {"fontWithName:size:", [](const std::string& name, double size) { return Font::named(name, size); }},
      {"systemFontOfSize:", &Font::systemFont},
      {"boldSystemFontOfSize:", &Font::boldSystemFont},
      {"menuFontOfSize:", &Font::menuFont},
      {"monospacedSystemFontOfSize:weight:", &Font::monospacedSystemFont},
      {"userFixedPitchFontOfSize:", &Font::userFixedPitchFont},
      {"systemFontSize", [] { return Font::systemFontSize; }},
      {"smallSystemFontSize", [] { return Font::smallSystemFontSize; }},
  };
}

}  // namespace

OBJC_CLASS(Font, "NSFont",
           .instanceMethods =
               {
                   objc::unavailableInit(),
                   {"fontName", &Font::fontName},
                   {"displayName", &Font::displayName},
                   {"familyName", &Font::familyName},
                   {"pointSize", &Font::pointSize},
                   {"ascender", &Font::ascender},
                   {"descender", &Font::descender},
                   {"leading", &Font::leading},
                   {"capHeight", &Font::capHeight},
                   {"xHeight", &Font::xHeight},
                   {"isFixedPitch", &Font::isFixedPitch},
               },
           .classMethods = fontClassMethods());

// The PostScript name is tried across the whole list before any full name, so a PostScript match
// wins even when an earlier face has the same text as its full name.
objc::Ref<Font> Font::named(const std::string& name, double size) {
  for (const auto& face : installedFaces())
    if (face.postScriptName == name) return std::make_shared<Font>(face, standardSize(size));
  for (const auto& face : installedFaces())
    if (face.fullName == name) return std::make_shared<Font>(face, standardSize(size));
  return nullptr;
}

objc::Ref<Font> Font::family(const std::string& family, bool bold, bool italic, double size) {
  const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  const Face* best = nullptr;
  int bestScore = 0;
  for (const auto& face : installedFaces()) {
    // Family names are compared without regard to case.
    if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(face.family.c_str()),
                           reinterpret_cast<const FcChar8*>(family.c_str())) != 0)
      continue;
    // The lowest score wins. Asked for bold upright, a bold upright face of normal width scores 0,
    // a regular one |80 - 200| = 120 and a bold oblique one 1000. The slant penalty exceeds the
    // usual weight and width differences together, so the right slant comes before the right
    // weight.
    const int score = std::abs(face.weight - weight) + ((face.slant != FC_SLANT_ROMAN) != italic ? 1000 : 0) +
                      std::abs(face.width - FC_WIDTH_NORMAL);
    // The strict comparison keeps the face listed first when scores are equal.
    if (!best || score < bestScore) {
      best = &face;
      bestScore = score;
    }
  }
  return best ? std::make_shared<Font>(*best, standardSize(size)) : nullptr;
}

objc::Ref<Font> Font::systemFont(double size) { return requiredFace(systemFace, size); }

objc::Ref<Font> Font::boldSystemFont(double size) { return requiredFace(boldSystemFace, size); }

objc::Ref<Font> Font::menuFont(double size) { return requiredFace(systemFace, size); }

// Only two faces serve all weights: 0.23 gives bold, while 0 and negative, lighter weights give
// the regular face.
objc::Ref<Font> Font::monospacedSystemFont(double size, double weight) {
  // The platform's weights run from -1 to 1; from medium up the bold face.
  return requiredFace(weight >= 0.23 ? boldMonospacedFace : monospacedFace, size);
}

objc::Ref<Font> Font::userFixedPitchFont(double size) { return requiredFace(monospacedFace, size); }

// Values that are not objects, and objects that are not fonts, compare unequal. Comparing face
// pointers is enough for fonts made from the shared list, where each entry has one address.
bool Font::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* font = object ? dynamic_cast<const Font*>(object->get()) : nullptr;
  return font && font->face_ == face_ && font->size_ == size_;
}

// Built from the same face pointer and size that isEqual compares, so equal fonts hash alike. The
// pointer makes the value differ between runs.
std::uint64_t Font::hash() const { return std::hash<const void*>{}(face_) ^ std::hash<double>{}(size_); }

// The size is printed without trailing zeros, for example "DejaVuSans" 13pt.
std::string Font::description() const { return fmt::format("\"{}\" {:g}pt", face_->postScriptName, size_); }

}  // namespace ns
