#include "Platform/AppKit/VisualEffectView.h"

#include <array>

namespace ns {
namespace {

struct MaterialShade {
  VisualEffectView::Material material;
  std::array<double, 3> light;
  std::array<double, 3> dark;
};

// Grey levels near what each material looks like on the platform; the selection is tinted so a
// selected strip stands out in a screenshot.
constexpr std::array materialShades{
    MaterialShade{VisualEffectView::Material::titlebar, {0.91, 0.91, 0.91}, {0.20, 0.20, 0.20}},
    MaterialShade{VisualEffectView::Material::selection, {0.70, 0.80, 0.96}, {0.17, 0.32, 0.55}},
    MaterialShade{VisualEffectView::Material::menu, {0.94, 0.94, 0.94}, {0.16, 0.16, 0.16}},
    MaterialShade{VisualEffectView::Material::popover, {0.96, 0.96, 0.96}, {0.18, 0.18, 0.18}},
    MaterialShade{VisualEffectView::Material::sidebar, {0.93, 0.93, 0.93}, {0.15, 0.15, 0.15}},
    MaterialShade{VisualEffectView::Material::headerView, {0.95, 0.95, 0.95}, {0.19, 0.19, 0.19}},
    MaterialShade{VisualEffectView::Material::windowBackground, {0.93, 0.93, 0.93}, {0.17, 0.17, 0.17}},
    MaterialShade{VisualEffectView::Material::contentBackground, {1.00, 1.00, 1.00}, {0.12, 0.12, 0.12}},
    MaterialShade{VisualEffectView::Material::underWindowBackground, {0.87, 0.87, 0.87}, {0.09, 0.09, 0.09}},
    MaterialShade{VisualEffectView::Material::underPageBackground, {0.83, 0.83, 0.83}, {0.07, 0.07, 0.07}},
};

constexpr std::array<double, 3> otherLight{0.92, 0.92, 0.92};
constexpr std::array<double, 3> otherDark{0.19, 0.19, 0.19};

std::vector<objc::MethodDef> visualEffectViewMethods() {
  using V = VisualEffectView;
  return {
      {"material", [](const V& v) { return static_cast<std::int64_t>(v.material()); }},
      {"setMaterial:",
       [](V& v, std::int64_t raw) {
         if (const auto material = V::materialFromRawValue(raw)) v.setMaterial(*material);
       }},
      {"blendingMode", [](const V& v) { return static_cast<std::int64_t>(v.blendingMode()); }},
      {"setBlendingMode:",
       [](V& v, std::int64_t raw) {
         if (raw == 0 || raw == 1) v.setBlendingMode(static_cast<V::BlendingMode>(raw));
       }},
      {"state", [](const V& v) { return static_cast<std::int64_t>(v.state()); }},
      {"setState:",
       [](V& v, std::int64_t raw) {
         if (raw >= 0 && raw <= 2) v.setState(static_cast<V::State>(raw));
       }},
  };
}

}  // namespace

OBJC_CLASS(VisualEffectView, "NSVisualEffectView", .alloc = objc::allocate<VisualEffectView>,
           .superclass = "NSView", .instanceMethods = visualEffectViewMethods());

std::optional<VisualEffectView::Material> VisualEffectView::materialFromRawValue(std::int64_t raw) {
  switch (static_cast<Material>(raw)) {
    case Material::appearanceBased: case Material::light: case Material::dark: case Material::titlebar:
    case Material::selection: case Material::menu: case Material::popover: case Material::sidebar:
    case Material::headerView: case Material::sheet: case Material::windowBackground: case Material::hudWindow:
    case Material::fullScreenUI: case Material::toolTip: case Material::contentBackground:
    case Material::underWindowBackground: case Material::underPageBackground:
      return static_cast<Material>(raw);
  }
  return std::nullopt;
}

void VisualEffectView::setMaterial(Material material) {
  NS_MAIN_THREAD_ONLY();
  material_ = material;
  setNeedsDisplay(true);
}

objc::Ref<Color> VisualEffectView::materialColor() const {
  NS_MAIN_THREAD_ONLY();
  const bool dark = Appearance::currentDrawing()->isDark();
  std::array<double, 3> shade = dark ? otherDark : otherLight;
  for (const auto& entry : materialShades)
    if (entry.material == material_) shade = dark ? entry.dark : entry.light;
  return Color::makeSRGB(shade[0], shade[1], shade[2], 1);
}

void VisualEffectView::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  if (auto* context = GraphicsContext::current()) context->fill(bounds(), materialColor()->description());
}

}  // namespace ns
