/*
 * Measures, draws and hit-tests text by building a new Pango layout for each call. The public
 * calls that need a layout go through withLayout, which makes the text valid, takes the lock,
 * turns the runs into Pango attributes and passes the finished layout to a callback. Positions
 * come in as UTF-16 units and become UTF-8 byte offsets for Pango; lengths are divided by
 * PANGO_SCALE on the way out. The font maps and the lock are shared by the whole process. The lock
 * is not recursive, so a callback must not start another layout.
 */
#include "Platform/AppKit/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangoft2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include "Platform/AppKit/ParagraphStyle.h"

namespace ns {
namespace {

// Pango's font map is not thread-safe; layouts are made one at a time.
std::mutex& layoutLock() {
  static std::mutex lock;
  return lock;
}

PangoFontMap* fontMap() {
  // Created on first use and never released, so later layouts share one map. withLayout calls this
  // with the lock held.
  static PangoFontMap* const map = pango_ft2_font_map_new();
  return map;
}

// Drawing goes through cairo's own font map, on the same fontconfig faces, unhinted so that the
// glyphs take the places the measurements give them.
PangoFontMap* cairoFontMap() {
  static PangoFontMap* const map = pango_cairo_font_map_new();
  return map;
}

PangoStretch stretch(int width) {
  // Each limit is an upper bound, so a width between two named ones takes the wider name: 80 is
  // above condensed (75) and within semi-condensed (87).
  if (width <= FC_WIDTH_ULTRACONDENSED) return PANGO_STRETCH_ULTRA_CONDENSED;
  if (width <= FC_WIDTH_EXTRACONDENSED) return PANGO_STRETCH_EXTRA_CONDENSED;
  if (width <= FC_WIDTH_CONDENSED) return PANGO_STRETCH_CONDENSED;
  if (width <= FC_WIDTH_SEMICONDENSED) return PANGO_STRETCH_SEMI_CONDENSED;
  if (width <= FC_WIDTH_NORMAL) return PANGO_STRETCH_NORMAL;
  if (width <= FC_WIDTH_SEMIEXPANDED) return PANGO_STRETCH_SEMI_EXPANDED;
  if (width <= FC_WIDTH_EXPANDED) return PANGO_STRETCH_EXPANDED;
  return width <= FC_WIDTH_EXTRAEXPANDED ? PANGO_STRETCH_EXTRA_EXPANDED : PANGO_STRETCH_ULTRA_EXPANDED;
}

// The description that makes Pango choose the font's own face.
PangoFontDescription* describe(const Font& font) {
  // The caller owns the result and must free it with pango_font_description_free.
  PangoFontDescription* description = pango_font_description_new();
  const auto& face = font.face();
  pango_font_description_set_family(description, face.family.c_str());
  // Fontconfig and Pango count weights on different scales: fontconfig's bold, 200, becomes 700
  // here.
  pango_font_description_set_weight(description, static_cast<PangoWeight>(FcWeightToOpenType(face.weight)));
  pango_font_description_set_style(description, face.slant == FC_SLANT_ITALIC   ? PANGO_STYLE_ITALIC
                                                : face.slant == FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE
                                                                                 : PANGO_STYLE_NORMAL);
  pango_font_description_set_stretch(description, stretch(face.width));
  // An absolute size is in device units, so the font map's resolution does not scale it again. A
  // 12 point font gives 12 * 1024 = 12288.
  pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
  return description;
}

// The byte offset of a UTF-16 position in UTF-8 text (its end when past it).
std::size_t byteOffset(std::string_view text, std::size_t utf16) {
  // Walks whole characters by their lead bytes; a four-byte one counts as two UTF-16 units. In
  // "a😀b" position 3 gives byte 5, and so does position 2, inside the surrogate pair: the result
  // never splits a character.
  std::size_t units = 0, i = 0;
  while (i < text.size() && units < utf16) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  // A lead byte can claim more bytes than the text has left, which would carry i past the end.
  return std::min(i, text.size());
}

// The UTF-16 position of a byte offset in UTF-8 text.
std::size_t utf16Offset(std::string_view text, std::size_t bytes) {
  // The inverse walk of byteOffset. An offset inside a character counts that whole character, so
  // callers pass the offset of a first byte to get the character's own index.
  std::size_t units = 0;
  for (std::size_t i = 0; i < std::min(bytes, text.size());) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
// g_object_unref and g_free take untyped pointers, so these wrappers give Deleter the typed
// signature its template argument needs.
void unrefObject(GObject* object) { g_object_unref(object); }
void freeString(gchar* text) { g_free(text); }

}  // namespace

objc::Ref<Font> TextLayout::defaultFont() { return Font::systemFont(12); }

std::vector<TextLayout::Run> TextLayout::fontRuns(const AttributedString& text) {
  std::vector<Run> runs;
  for (const auto& run : text.attributeRuns()) {
    objc::Ref<Font> font;
    // A missing attribute, or an object of another class, leaves the font null and the run falls
    // back to the default font.
    if (const auto it = run.attributes.find("NSFont"); it != run.attributes.end())
      if (const objc::Id* object = it->second.object()) font = std::dynamic_pointer_cast<Font>(*object);
    Run laid{run.range, font ? font : defaultFont()};
    if (const auto it = run.attributes.find(ParagraphStyle::attributeName); it != run.attributes.end())
      if (const objc::Id* object = it->second.object())
        if (const auto style = std::dynamic_pointer_cast<ParagraphStyle>(*object)) {
          laid.minimumLineHeight = style->minimumLineHeight();
          laid.maximumLineHeight = style->maximumLineHeight();
        }
    runs.push_back(std::move(laid));
  }
  return runs;
}

Size TextLayout::size(std::string_view text, const objc::Ref<Font>& font, std::optional<double> wrapWidth) {
  // One run covers everything: a length of npos is read by withLayout as "to the end of the text".
  return size(text, {{{0, std::string_view::npos}, font ? font : defaultFont()}}, wrapWidth);
}

namespace {

// Lays the text out and hands the layout and the valid UTF-8 text it holds to the function, under
// the font map's lock.
template <class Use>
auto withLayout(std::string_view original, const std::vector<TextLayout::Run>& runs, std::optional<double> wrapWidth,
                Use&& use, cairo_t* cairo = nullptr) {
  // Pango takes valid UTF-8 only; anything else is laid out with replacement characters.
  std::unique_ptr<gchar, Deleter<gchar, freeString>> valid(
      g_utf8_make_valid(original.data(), static_cast<gssize>(original.size())));
  // A view into the buffer that valid owns, so a callback must not return it or keep it. Offsets
  // count in this text, which can be longer in bytes than the original where replacements were
  // made.
  const std::string_view text(valid.get());
  // Declared before the context and the layout, so that both are destroyed before the lock is
  // released.
  const std::lock_guard lock(layoutLock());
  std::unique_ptr<GObject, Deleter<GObject, unrefObject>> context(
      G_OBJECT(pango_font_map_create_context(cairo ? cairoFontMap() : fontMap())));
  // Keeps fractional glyph positions, so that advances are not rounded to whole units and added up
  // into a wrong width.
  pango_context_set_round_glyph_positions(PANGO_CONTEXT(context.get()), false);
  if (cairo) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    // Pango copies the options, so they can be destroyed at once.
    pango_cairo_context_set_font_options(PANGO_CONTEXT(context.get()), options);
    cairo_font_options_destroy(options);
    // Takes over the cairo context's transformation and target. It runs before the layout is made,
    // so the layout needs no notice of a changed context.
    pango_cairo_update_context(cairo, PANGO_CONTEXT(context.get()));
  }
  std::unique_ptr<GObject, Deleter<GObject, unrefObject>> layout(G_OBJECT(pango_layout_new(PANGO_CONTEXT(context.get()))));
  auto* pango = PANGO_LAYOUT(layout.get());

  // The base font serves text that no run covers. It also gives empty text its line height, which
  // lineHeight relies on.
  const objc::Ref<Font> base = runs.empty() || !runs.front().font ? TextLayout::defaultFont() : runs.front().font;
  PangoFontDescription* baseDescription = describe(*base);
  pango_layout_set_font_description(pango, baseDescription);
  pango_font_description_free(baseDescription);

  PangoAttrList* attributes = pango_attr_list_new();
  for (const auto& run : runs) {
    if (!run.font) continue;
    PangoFontDescription* description = describe(*run.font);
    const std::size_t start = byteOffset(text, run.range.location);
    const std::size_t end = run.range.length == std::string_view::npos ? text.size()
                                                                        : byteOffset(text, run.range.location + run.range.length);
    // Applies an attribute to the run's bytes, end excluded. The list takes ownership of the
    // attribute, so it is not freed here.
    const auto insert = [&](PangoAttribute* attribute) {
      attribute->start_index = static_cast<guint>(start);
      attribute->end_index = static_cast<guint>(end);
      pango_attr_list_insert(attributes, attribute);
    };
    if (run.minimumLineHeight > 0 || run.maximumLineHeight > 0) {
      // The font's own line height, held within the paragraph style's limits.
      PangoFontMetrics* metrics = pango_context_get_metrics(PANGO_CONTEXT(context.get()), description, nullptr);
      const double natural = double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
      pango_font_metrics_unref(metrics);
      // The maximum is applied last and wins over a larger minimum: natural 14, minimum 20 and
      // maximum 18 give 20, then 18.
      double height = std::max(natural, run.minimumLineHeight);
      if (run.maximumLineHeight > 0) height = std::min(height, run.maximumLineHeight);
      // The bound keeps the conversion within an int: 1e6 * 1024 is about half of what one holds.
      if (std::isfinite(height) && height > 0 && height < 1e6)
        insert(pango_attr_line_height_new_absolute(static_cast<int>(height * PANGO_SCALE)));
    }
    // The attribute copies the description, so this loop still has to free its own.
    insert(pango_attr_font_desc_new(description));
    pango_font_description_free(description);
  }
  pango_layout_set_text(pango, text.data(), static_cast<int>(text.size()));
  pango_layout_set_attributes(pango, attributes);
  pango_attr_list_unref(attributes);
  // Pango measures in ints of 1/1024 point: a wider limit than that holds is no limit.
  if (wrapWidth && *wrapWidth < double(std::numeric_limits<int>::max()) / PANGO_SCALE) {
    // A negative width would mean "no wrapping" to Pango, so it is raised to 0. A limit of 100
    // points becomes 102400.
    pango_layout_set_width(pango, static_cast<int>(std::max(0.0, *wrapWidth) * PANGO_SCALE));
    pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
  }
  // Runs while the lock is held and the layout is alive; the result must stand on its own once
  // both are gone.
  return use(pango, text);
}

}  // namespace

Size TextLayout::size(std::string_view text, const std::vector<Run>& runs, std::optional<double> wrapWidth) {
  return withLayout(text, runs, wrapWidth, [](PangoLayout* pango, std::string_view) {
    // The logical rectangle counts spaces and full line heights, where the ink rectangle would
    // cover only the painted marks.
    PangoRectangle logical{};
    pango_layout_get_extents(pango, nullptr, &logical);
    return Size{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
  });
}

void TextLayout::draw(cairo_t* cairo, std::string_view text, const std::vector<Run>& runs,
                      std::optional<double> wrapWidth) {
  // Passing the cairo context makes withLayout choose the cairo font map and the unhinted options.
  withLayout(
      text, runs, wrapWidth, [&](PangoLayout* pango, std::string_view) { pango_cairo_show_layout(cairo, pango); },
      cairo);
}

std::vector<Rect> TextLayout::rangeRects(std::string_view text, const std::vector<Run>& runs,
                                         std::optional<double> wrapWidth, Range range) {
  return withLayout(text, runs, wrapWidth, [&](PangoLayout* pango, std::string_view valid) {
    std::vector<Rect> rects;
    const auto start = static_cast<int>(byteOffset(valid, range.location));
    // Guards the sum against wrapping round: location 5 with length npos becomes npos, which
    // byteOffset takes as the end of the text.
    const std::size_t last = range.length > std::string_view::npos - range.location ? std::string_view::npos
                                                                                     : range.location + range.length;
    const auto end = static_cast<int>(byteOffset(valid, last));
    if (range.length == 0 || start >= end) return rects;
    PangoLayoutIter* lines = pango_layout_get_iter(pango);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(lines);
      // Lines outside the range are skipped; continue still advances the iterator, as it jumps to
      // the loop's condition. A line's length leaves out its paragraph break, so in "abc\ndef" a
      // range of only the break gives no rectangle.
      if (line->start_index >= end || line->start_index + line->length <= start) continue;
      int* ranges = nullptr;
      int count = 0;
      // The range is cut to the line because Pango stretches a range that starts before the line,
      // or ends after it, to the layout's edge.
      pango_layout_line_get_x_ranges(line, std::max(start, line->start_index),
                                     std::min(end, line->start_index + line->length), &ranges, &count);
      if (count > 0) {
        // Mixed text directions can split one range into several pieces. They are joined into one
        // span: 10 to 20 and 40 to 50 become 10 to 50, gap included.
        int from = ranges[0], to = ranges[1];
        for (int i = 1; i < count; ++i) {
          from = std::min(from, ranges[2 * i]);
          to = std::max(to, ranges[2 * i + 1]);
        }
        PangoRectangle extents{};
        pango_layout_iter_get_line_extents(lines, nullptr, &extents);
        rects.push_back({double(from) / PANGO_SCALE, double(extents.y) / PANGO_SCALE, double(to - from) / PANGO_SCALE,
                         double(extents.height) / PANGO_SCALE});
      }
      g_free(ranges);
    } while (pango_layout_iter_next_line(lines));
    pango_layout_iter_free(lines);
    return rects;
  });
}

std::optional<TextLayout::CharacterHit> TextLayout::characterIndex(std::string_view text, const std::vector<Run>& runs,
                                                                  std::optional<double> wrapWidth, Point point) {
  if (text.empty()) return std::nullopt;
  return withLayout(text, runs, wrapWidth, [&](PangoLayout* pango, std::string_view valid) -> std::optional<CharacterHit> {
    if (valid.empty()) return std::nullopt;
    // Pango's units are ints: far-away points are held to the edge of what they can say.
    const auto units = [](double v) {
      // Positive infinity becomes a far point; negative infinity and NaN become 0, since
      // converting them to int is undefined.
      if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int>::max() / 2 : 0;
      return static_cast<int>(std::clamp(v, -1e6, 1e6) * PANGO_SCALE);
    };
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(pango, units(point.x), units(point.y), &index, &trailing);
    index = std::clamp(index, 0, static_cast<int>(valid.size()));
    // At a line's end Pango answers the line's last character; past the text, its last one too.
    if (static_cast<std::size_t>(index) >= valid.size()) {
      // Steps back to the first byte of the last character, so that the lookup below has a
      // character to measure.
      const gchar* last = g_utf8_find_prev_char(valid.data(), valid.data() + valid.size());
      index = last ? static_cast<int>(last - valid.data()) : 0;
    }
    PangoRectangle position{};
    pango_layout_index_to_pos(pango, index, &position);
    double fraction = 0;
    // A character with no width keeps fraction 0, which avoids a division by zero. Pango gives
    // right-to-left characters a negative width, hence the minimum and the absolute value.
    if (position.width != 0) {
      const double left = std::min(position.x, position.x + position.width);
      // With a character from 10 to 18 points, a point at 14 gives (14336 - 10240) / 8192 = 0.5.
      fraction = std::clamp((point.x * PANGO_SCALE - left) / std::abs(position.width), 0.0, 1.0);
    }
    // Clamping lets NaN through, so a NaN coordinate is turned into 0 here.
    return CharacterHit{utf16Offset(valid, static_cast<std::size_t>(index)), std::isfinite(fraction) ? fraction : 0.0};
  });
}

double TextLayout::lineHeight(const objc::Ref<Font>& font) {
  return size("", font, std::nullopt).height;
}

}  // namespace ns
