// A colour's fixed value, as layers take it (CGColor), and the colour made from one. The model's
// fixed values are colours too: the CGColor of a dynamic colour is its variant for the current
// drawing appearance.
#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::CategoryRegistration category{{
    .className = "NSColor",
    .instanceMethods = {{"CGColor", [](const Color& color) { return color.resolved(); }}},
    .classMethods = {{"colorWithCGColor:",
                      [](const objc::Ref<Color>& color) { return color ? color->resolved() : nullptr; }}},
}};

}  // namespace
}  // namespace ns
