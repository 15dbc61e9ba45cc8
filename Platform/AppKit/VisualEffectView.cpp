/*
 * Paints a visual effect view as one opaque flat colour looked up from its material number. The
 * setters, also registered here under their Objective-C selectors, store plain integers, and
 * setMaterial asks for a redraw as well. When drawing happens, draw calls materialColor, which
 * reads the stored material and the current drawing appearance afresh, so no colour is cached that
 * could go stale.
 */
#include "Platform/AppKit/VisualEffectView.h"

#include <array>

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

struct MaterialShade {
  std::int64_t material;
  std::array<double, 3> light;
  std::array<double, 3> dark;
};

// Grey levels near what each material looks like on the platform; the selection is tinted so a
// selected strip stands out in a drawing.
constexpr std::array materialShades{
    MaterialShade{VisualEffectView::titlebar, {0.91, 0.91, 0.91}, {0.20, 0.20, 0.20}},
    MaterialShade{VisualEffectView::selection, {0.70, 0.80, 0.96}, {0.17, 0.32, 0.55}},
    MaterialShade{VisualEffectView::menu, {0.94, 0.94, 0.94}, {0.16, 0.16, 0.16}},
    MaterialShade{VisualEffectView::popover, {0.96, 0.96, 0.96}, {0.18, 0.18, 0.18}},
    MaterialShade{VisualEffectView::sidebar, {0.93, 0.93, 0.93}, {0.15, 0.15, 0.15}},
    MaterialShade{VisualEffectView::headerView, {0.95, 0.95, 0.95}, {0.19, 0.19, 0.19}},
    MaterialShade{VisualEffectView::windowBackground, {0.93, 0.93, 0.93}, {0.17, 0.17, 0.17}},
    MaterialShade{VisualEffectView::contentBackground, {1.00, 1.00, 1.00}, {0.12, 0.12, 0.12}},
    MaterialShade{VisualEffectView::underWindowBackground, {0.87, 0.87, 0.87}, {0.09, 0.09, 0.09}},
    MaterialShade{VisualEffectView::underPageBackground, {0.83, 0.83, 0.83}, {0.07, 0.07, 0.07}},
};

// Used for a material without a row in the table, such as sheet (11), the default appearanceBased
// (0) or a number outside the enum.
constexpr std::array<double, 3> otherLight{0.92, 0.92, 0.92};
constexpr std::array<double, 3> otherDark{0.19, 0.19, 0.19};

}  // namespace

OBJC_CLASS(VisualEffectView, "NSVisualEffectView",
           .alloc = objc::allocate<VisualEffectView>,
           .superclass = "NSView",
           .instanceMethods = {
               {"blendingMode", &VisualEffectView::blendingMode},
               {"setBlendingMode:", &VisualEffectView::setBlendingMode},
               {"material", &VisualEffectView::material},
               {"setMaterial:", &VisualEffectView::setMaterial},
               {"state", &VisualEffectView::state},
               {"setState:", &VisualEffectView::setState},
           });

objc::Ref<Color> VisualEffectView::materialColor() const {
  NS_MAIN_THREAD_ONLY();
  const bool isDark = Appearance::currentDrawing()->isDark();
  std::array<double, 3> shade = isDark ? otherDark : otherLight;
  // Starts from the fallback and overwrites it on a match, so a lookup cannot fail: selection (4)
  // in a dark appearance gives 0.17, 0.32, 0.55, while sheet keeps 0.19 grey. Were a material
  // listed twice, the last row would win.
  for (const auto& entry : materialShades)
    if (entry.material == material_) shade = isDark ? entry.dark : entry.light;
  return Color::makeSRGB(shade[0], shade[1], shade[2], 1);
}

// Fills the whole bounds whatever rectangle is passed in, and draws nothing when there is no
// current context.
void VisualEffectView::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  if (auto* context = GraphicsContext::current()) context->fill(bounds(), materialColor());
}

}  // namespace ns
