/*
 * Implements NSColor as one class with three kinds, told apart by type_: component-based colours
 * with a colour space, catalog colours with a light and a dark variant, and pattern colours around
 * an image. Factories for component-based colours end in make(space, components), which checks the
 * count and keeps alpha in slot 3. A catalog colour picks its variant only when resolved() is
 * called, from the appearance being drawn. Two tables bind the Objective-C selectors to these
 * members. Operations that change something return a new colour, so the shared system and standard
 * colours can be handed out freely.
 */
#include "Platform/AppKit/Color.h"

#include <fmt/format.h>

#include <functional>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// The system's dynamic colours: sRGB light variant, then dark variant.
struct SystemColor {
  std::string_view name;
  // Red, green, blue and alpha, in the order makeSRGB takes them.
  std::array<double, 4> light;
  std::array<double, 4> dark;
};

// The single source for system() and systemColorNames(). A new row also needs a VX_SYSTEM_COLOR
// entry below to be reachable by its own selector, spelled the same way.
constexpr SystemColor systemColors[] = {
    {"labelColor", {0, 0, 0, 0.85}, {1, 1, 1, 0.85}},
    {"secondaryLabelColor", {0, 0, 0, 0.5}, {1, 1, 1, 0.55}},
    {"tertiaryLabelColor", {0, 0, 0, 0.26}, {1, 1, 1, 0.25}},
    {"quaternaryLabelColor", {0, 0, 0, 0.1}, {1, 1, 1, 0.1}},
    {"textColor", {0, 0, 0, 1}, {1, 1, 1, 1}},
    {"textBackgroundColor", {1, 1, 1, 1}, {0.118, 0.118, 0.118, 1}},
    {"placeholderTextColor", {0, 0, 0, 0.25}, {1, 1, 1, 0.25}},
    {"selectedTextColor", {0, 0, 0, 1}, {1, 1, 1, 1}},
    {"selectedTextBackgroundColor", {0.702, 0.843, 1, 1}, {0.247, 0.388, 0.545, 1}},
    {"selectedContentBackgroundColor", {0, 0.388, 0.882, 1}, {0, 0.349, 0.816, 1}},
    {"controlTextColor", {0, 0, 0, 0.85}, {1, 1, 1, 0.85}},
    {"disabledControlTextColor", {0, 0, 0, 0.25}, {1, 1, 1, 0.25}},
    {"controlColor", {1, 1, 1, 1}, {1, 1, 1, 0.25}},
    {"controlBackgroundColor", {1, 1, 1, 1}, {0.118, 0.118, 0.118, 1}},
    {"controlAccentColor", {0, 0.478, 1, 1}, {0.039, 0.518, 1, 1}},
    {"windowBackgroundColor", {0.925, 0.925, 0.925, 1}, {0.196, 0.196, 0.196, 1}},
    {"separatorColor", {0, 0, 0, 0.1}, {1, 1, 1, 0.1}},
    {"shadowColor", {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"gridColor", {0.902, 0.902, 0.902, 1}, {0.102, 0.102, 0.102, 1}},
    {"linkColor", {0, 0.408, 0.855, 1}, {0.255, 0.612, 1, 1}},
    {"systemRedColor", {1, 0.231, 0.188, 1}, {1, 0.271, 0.227, 1}},
    {"systemOrangeColor", {1, 0.584, 0, 1}, {1, 0.624, 0.039, 1}},
    {"systemYellowColor", {1, 0.8, 0, 1}, {1, 0.839, 0.039, 1}},
    {"systemGreenColor", {0.157, 0.804, 0.255, 1}, {0.196, 0.843, 0.294, 1}},
    {"systemBlueColor", {0, 0.478, 1, 1}, {0.039, 0.518, 1, 1}},
    {"systemPurpleColor", {0.686, 0.322, 0.871, 1}, {0.749, 0.353, 0.949, 1}},
    {"systemGrayColor", {0.557, 0.557, 0.576, 1}, {0.596, 0.596, 0.616, 1}},
};

// Linear-light luminance weights of the sRGB primaries.
constexpr double luminance[] = {0.2126, 0.7152, 0.0722};

// One token becomes both the selector and the lookup key, so the two cannot drift apart. A token
// without a row in systemColors still compiles and makes the selector return nil.
#define VX_SYSTEM_COLOR(name) {#name, [] { return Color::system(#name); }}

std::vector<objc::ClassMethodDef> colorClassMethods() {
  using C = Color;
  // Lambdas are used where a member is overloaded, as make is, or where the parameter types have
  // to be spelled out for the argument conversion; the rest bind directly.
  return {
      {"colorWithRed:green:blue:alpha:", [](double r, double g, double b, double a) { return C::make(r, g, b, a); }},
      {"colorWithSRGBRed:green:blue:alpha:", &C::makeSRGB},
      {"colorWithCalibratedRed:green:blue:alpha:", &C::makeCalibrated},
      {"colorWithWhite:alpha:", &C::makeWhite},
      {"colorWithGenericGamma22White:alpha:", &C::makeGenericGamma22White},
      {"colorWithColorSpace:components:",
       [](const objc::Ref<ColorSpace>& space, const std::vector<double>& components) { return C::make(space, components); }},
      {"colorWithPatternImage:", &C::makePattern},
      {"colorWithCatalogName:colorName:",
       [](const std::string& catalog, const std::string& name) { return C::catalogColor(catalog, name); }},
      {"blackColor", &C::black},
      {"whiteColor", &C::white},
      {"redColor", &C::red},
      {"grayColor", &C::gray},
      {"lightGrayColor", &C::lightGray},
      {"darkGrayColor", &C::darkGray},
      {"clearColor", &C::clear},
      VX_SYSTEM_COLOR(labelColor),
      VX_SYSTEM_COLOR(secondaryLabelColor),
      VX_SYSTEM_COLOR(tertiaryLabelColor),
      VX_SYSTEM_COLOR(quaternaryLabelColor),
      VX_SYSTEM_COLOR(textColor),
      VX_SYSTEM_COLOR(textBackgroundColor),
      VX_SYSTEM_COLOR(placeholderTextColor),
      VX_SYSTEM_COLOR(selectedTextColor),
      VX_SYSTEM_COLOR(selectedTextBackgroundColor),
      VX_SYSTEM_COLOR(selectedContentBackgroundColor),
      VX_SYSTEM_COLOR(controlTextColor),
      VX_SYSTEM_COLOR(disabledControlTextColor),
      VX_SYSTEM_COLOR(controlColor),
      VX_SYSTEM_COLOR(controlBackgroundColor),
      VX_SYSTEM_COLOR(controlAccentColor),
      VX_SYSTEM_COLOR(windowBackgroundColor),
      VX_SYSTEM_COLOR(separatorColor),
      VX_SYSTEM_COLOR(shadowColor),
      VX_SYSTEM_COLOR(gridColor),
      VX_SYSTEM_COLOR(linkColor),
      VX_SYSTEM_COLOR(systemRedColor),
      VX_SYSTEM_COLOR(systemOrangeColor),
      VX_SYSTEM_COLOR(systemYellowColor),
      VX_SYSTEM_COLOR(systemGreenColor),
      VX_SYSTEM_COLOR(systemBlueColor),
      VX_SYSTEM_COLOR(systemPurpleColor),
      VX_SYSTEM_COLOR(systemGrayColor),
  };
}

#undef VX_SYSTEM_COLOR

std::vector<objc::MethodDef> colorMethods() {
  using C = Color;
  // Getters that do not fit the colour's kind throw inside the member itself. numberOfComponents
  // goes through colorSpace(), so it throws for catalog and pattern colours, and it counts alpha:
  // 2 for a gray, 4 for RGB.
  return {
      {"type", [](const C& c) { return static_cast<std::int64_t>(c.type()); }},
      {"colorSpace", &C::colorSpace},
      {"colorWithAlphaComponent:", &C::withAlphaComponent},
      {"colorWithSystemEffect:",
       [](const C& c, std::int64_t effect) {
         // The range is checked before the cast because description() uses the effect as an array
         // index. An effect of 7 becomes none; 4 is the last one accepted.
         return c.withSystemEffect(effect >= 0 && effect <= 4 ? static_cast<C::SystemEffect>(effect) : C::SystemEffect::none);
       }},
      {"set", &C::set},
      {"setFill", &C::setFill},
      {"setStroke", &C::setStroke},
      {"numberOfComponents",
       [](const C& c) { return c.colorSpace()->numberOfColorComponents() + 1; }},
      {"redComponent", &C::redComponent},
      {"greenComponent", &C::greenComponent},
      {"blueComponent", &C::blueComponent},
      {"whiteComponent", &C::whiteComponent},
      {"alphaComponent", &C::alphaComponent},
      {"catalogNameComponent", &C::catalogNameComponent},
      {"colorNameComponent", &C::colorNameComponent},
      {"patternImage", &C::patternImage},
      {"colorUsingColorSpace:", &C::usingColorSpace},
  };
}

}  // namespace

OBJC_CLASS(Color, "NSColor",
           .alloc = objc::allocate<Color>,
           .instanceMethods = colorMethods(),
           .classMethods = colorClassMethods());

// Takes the colour values followed by alpha and throws if the space is null or the count is wrong.
// Values are stored as given, with no clamping. The kind is left at the member's default, unlike
// in the pattern and catalog factories.
objc::Ref<Color> Color::make(const objc::Ref<ColorSpace>& space, const std::vector<double>& components) {
  if (!space) throw Exception("NSInvalidArgumentException", "*** +[NSColor colorWithColorSpace:components:]: no colour space");
  // One more than the space's own count, for alpha: a gray space needs 2 values, an RGB space 4.
  const auto count = static_cast<std::size_t>(space->numberOfColorComponents()) + 1;
  if (components.size() != count)
    throw Exception("NSInvalidArgumentException",
                    fmt::format("{} needs {} components, {} given", space->localizedName(), count, components.size()));
  auto color = std::make_shared<Color>();
  color->space_ = space;
  // Stops before the last value, which is alpha. For the gray {0.5, 1} only slot 0 is written, and
  // slots 1 and 2 keep their initial value, which isEqual() and hash() rely on because they read
  // all four slots.
  for (std::size_t i = 0; i + 1 < count; ++i) color->components_[i] = components[i];
  // Alpha has the same slot whatever the space, so code that reads it need not know how many
  // channels there are.
  color->components_[3] = components.back();
  return color;
}

// Uses the extended space, whereas makeSRGB uses the plain one. The same four numbers through both
// give colours that isEqual() tells apart, since it compares the spaces too.
objc::Ref<Color> Color::make(double red, double green, double blue, double alpha) {
  return make(ColorSpace::extendedSRGB(), {red, green, blue, alpha});
}

objc::Ref<Color> Color::makeSRGB(double red, double green, double blue, double alpha) {
  return make(ColorSpace::sRGB(), {red, green, blue, alpha});
}

objc::Ref<Color> Color::makeCalibrated(double red, double green, double blue, double alpha) {
  return make(ColorSpace::genericRGB(), {red, green, blue, alpha});
}

// Grays hold one value and alpha, so the red, green and blue getters throw for them until they are
// converted to an RGB space.
objc::Ref<Color> Color::makeWhite(double white, double alpha) {
  return make(ColorSpace::extendedGenericGamma22Gray(), {white, alpha});
}

objc::Ref<Color> Color::makeGenericGamma22White(double white, double alpha) {
  return make(ColorSpace::genericGamma22Gray(), {white, alpha});
}

objc::Ref<Color> Color::makePattern(const objc::Ref<Image>& image) {
  // A nil image gives a nil colour, so a pattern colour made here has an image.
  if (!image) return nullptr;
  auto color = std::make_shared<Color>();
  color->type_ = Type::pattern;
  // Patterns and catalog colours have no space of their own. Code that reads space_ must look at
  // type_ first.
  color->space_ = nullptr;
  color->pattern_ = image;
  return color;
}

// Only the system catalog is known. Another catalog, or an unknown name within it, gives null.
objc::Ref<Color> Color::catalogColor(std::string_view catalog, std::string_view name) {
  return catalog == systemCatalog ? system(name) : nullptr;
}

objc::Ref<Color> Color::system(std::string_view name) {
  // Built once, on the first call, and shared from then on: asking twice for a name returns the
  // same object. The initialiser calls makeSRGB and never system(), which would re-enter it.
  static const auto colors = [] {
    std::vector<objc::Ref<Color>> made;
    for (const auto& entry : systemColors) {
      auto color = std::make_shared<Color>();
      color->type_ = Type::catalog;
      color->space_ = nullptr;
      // The catalog colour's own components are not filled in; its values live in the two
      // variants.
      color->catalog_ = systemCatalog;
      color->name_ = entry.name;
      color->light_ = makeSRGB(entry.light[0], entry.light[1], entry.light[2], entry.light[3]);
      color->dark_ = makeSRGB(entry.dark[0], entry.dark[1], entry.dark[2], entry.dark[3]);
      made.push_back(std::move(color));
    }
    return made;
  }();
  for (const auto& color : colors)
    if (color->name_ == name) return color;
  return nullptr;
}

// The names come in table order, straight from the table, without building the colours.
std::vector<std::string> Color::systemColorNames() {
  std::vector<std::string> names;
  for (const auto& entry : systemColors) names.emplace_back(entry.name);
  return names;
}

// Each standard colour is created on first use and lives as long as the program, so the returned
// reference stays valid.
const objc::Ref<Color>& Color::black() {
  static const auto color = makeWhite(0, 1);
  return color;
}

const objc::Ref<Color>& Color::white() {
  static const auto color = makeWhite(1, 1);
  return color;
}

const objc::Ref<Color>& Color::red() {
  // An extended sRGB colour, while its neighbours here are grays: redComponent works on this one
  // and throws on white().
  static const auto color = make(1, 0, 0, 1);
  return color;
}

const objc::Ref<Color>& Color::gray() {
  static const auto color = makeWhite(0.5, 1);
  return color;
}

const objc::Ref<Color>& Color::lightGray() {
  static const auto color = makeWhite(2.0 / 3, 1);
  return color;
}

const objc::Ref<Color>& Color::darkGray() {
  static const auto color = makeWhite(1.0 / 3, 1);
  return color;
}

const objc::Ref<Color>& Color::clear() {
  // Black with an alpha of 0, so it differs from black() in slot 3 alone.
  static const auto color = makeWhite(0, 0);
  return color;
}

// Always throws, and the getters rely on that: they go on to read fields that are null or unset
// for the wrong kind. The message uses description(), which must therefore never call one of those
// getters.
void Color::invalid(const char* selector) const {
  throw Exception("NSInvalidArgumentException",
                  fmt::format("*** -{} not valid for the NSColor {}; need to first convert colorspace.", selector,
                              description()));
}

objc::Ref<ColorSpace> Color::colorSpace() const {
  if (type_ != Type::componentBased) invalid("colorSpace");
  return space_;
}

// Shared by the channel getters, which pass their own selector for the message. The index must be
// 0, 1 or 2. A catalog colour is not resolved here but refused; usingColorSpace() turns it into
// one that has components.
double Color::rgbComponent(std::size_t index, const char* selector) const {
  if (type_ != Type::componentBased || space_->colorSpaceModel() != ColorSpace::Model::rgb) invalid(selector);
  return components_[index];
}

double Color::whiteComponent() const {
  if (type_ != Type::componentBased || space_->colorSpaceModel() != ColorSpace::Model::gray) invalid("whiteComponent");
  return components_[0];
}

// Unlike the channel getters this answers for each kind. A catalog colour reports the alpha of the
// variant for the current appearance, so labelColor gives 0.85, not what is in its own slot 3.
double Color::alphaComponent() const {
  switch (type_) {
    case Type::componentBased:
      return components_[3];
    case Type::catalog:
      return resolved()->alphaComponent();
    case Type::pattern:
      return 1;
  }
  return 1;
}

const std::string& Color::catalogNameComponent() const {
  if (type_ != Type::catalog) invalid("catalogNameComponent");
  return catalog_;
}

const std::string& Color::colorNameComponent() const {
  if (type_ != Type::catalog) invalid("colorNameComponent");
  return name_;
}

objc::Ref<Image> Color::patternImage() const {
  if (type_ != Type::pattern) invalid("patternImage");
  return pattern_;
}

objc::Ref<Color> Color::withAlphaComponent(double alpha) const {
  const auto self = std::static_pointer_cast<Color>(std::const_pointer_cast<objc::Object>(this->self()));
  // A pattern's alpha is fixed at 1, so the colour itself is returned instead of a copy.
  if (type_ == Type::pattern) return self;
  auto color = std::make_shared<Color>();
  color->type_ = type_;
  color->space_ = space_;
  color->components_ = components_;
  // Set on the catalog colour as well, although drawing uses the variants: isEqual() reads this
  // slot to tell labelColor from its copy with another alpha.
  color->components_[3] = alpha;
  // A dynamic colour stays dynamic, each variant taking the alpha.
  if (type_ == Type::catalog) {
    color->catalog_ = catalog_;
    color->name_ = name_;
    color->light_ = light_->withAlphaComponent(alpha);
    color->dark_ = dark_->withAlphaComponent(alpha);
  }
  return color;
}

// Copies the colour with a new effect. The effect replaces an earlier one and does not add to it,
// so pressed on a disabled colour gives pressed, and none removes it.
objc::Ref<Color> Color::withSystemEffect(SystemEffect effect) const {
  auto color = std::make_shared<Color>();
  color->type_ = type_;
  color->space_ = space_;
  color->components_ = components_;
  color->catalog_ = catalog_;
  color->name_ = name_;
  // A dynamic colour's variants carry the effect, so the colour drawn keeps it.
  color->light_ = light_ ? light_->withSystemEffect(effect) : nullptr;
  // Only catalog colours have variants; for the other kinds both stay null.
  color->dark_ = dark_ ? dark_->withSystemEffect(effect) : nullptr;
  color->pattern_ = pattern_;
  color->effect_ = effect;
  return color;
}

// Returns the colour itself unless it is a catalog colour. For those the answer depends on the
// appearance at the time of the call, so a kept result does not follow a later switch between
// light and dark.
objc::Ref<Color> Color::resolved() const {
  if (type_ != Type::catalog) return std::static_pointer_cast<Color>(self());
  return Appearance::currentDrawing()->isDark() ? dark_ : light_;
}

// Converts to another space, or returns null for a pattern or a null space. The order of the
// checks matters: past the catalog case the colour has components and a space, so space_ may be
// read.
objc::Ref<Color> Color::usingColorSpace(const objc::Ref<ColorSpace>& space) const {
  if (!space || type_ == Type::pattern) return nullptr;
  // The variants are component-based, so this recursion goes one level deep.
  if (type_ == Type::catalog) return resolved()->usingColorSpace(space);
  // Spaces are compared by identity. With no catalog colour left at this point, resolved() is
  // simply the colour itself.
  if (space == space_) return resolved();
  const bool sourceRGB = space_->colorSpaceModel() == ColorSpace::Model::rgb;
  const bool targetRGB = space->colorSpaceModel() == ColorSpace::Model::rgb;
  const double alpha = components_[3];
  // The plain and extended forms of one space share their curve: the components carry over.
  if (space_->sharesCurveWith(*space))
    return sourceRGB ? make(space, {components_[0], components_[1], components_[2], alpha})
                     : make(space, {components_[0], alpha});
  if (sourceRGB && targetRGB) {
    std::vector<double> converted;
    // Each channel is decoded to linear light with the old curve and encoded again with the new
    // one, by itself and without mixing channels. Alpha is not on a curve and is copied.
    for (std::size_t i = 0; i < 3; ++i) converted.push_back(space->fromLinear(space_->toLinear(components_[i])));
    converted.push_back(alpha);
    return make(space, converted);
  }
  if (!sourceRGB) {
    // A gray spreads to three equal channels. The luminance weights add up to 1 (0.2126 + 0.7152 +
    // 0.0722), so converting the result back to gray gives the same linear value.
    const double linear = space_->toLinear(components_[0]);
    const double value = space->fromLinear(linear);
    return make(space, {value, value, value, alpha});
  }
  double y = 0;
  // The weights apply to linear light, so each channel is decoded first and only the sum is
  // encoded. Pure sRGB red gives y = 0.2126, white gives 1.
  for (std::size_t i = 0; i < 3; ++i) y += luminance[i] * space_->toLinear(components_[i]);
  return make(space, {space->fromLinear(y), alpha});
}

// A value that holds no object, or an object of another class, is unequal. Kinds never match each
// other: a catalog colour differs from the plain colour it resolves to.
bool Color::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* color = object ? dynamic_cast<const Color*>(object->get()) : nullptr;
  if (!color || color->type_ != type_) return false;
  switch (type_) {
    case Type::catalog:
      // The alpha slot tells a catalog colour from its colorWithAlphaComponent: forms.
      return color->catalog_ == catalog_ && color->name_ == name_ && color->components_[3] == components_[3];
    case Type::pattern:
      // The same image object is required; equal contents in another object do not count.
      return color->pattern_ == pattern_;
    case Type::componentBased:
      // An exact comparison without tolerance. The space is compared by identity, so equal colours
      // depend on the space getters handing out one shared object for each space.
      return color->space_ == space_ && color->components_ == components_;
  }
  return false;
}

// Follows isEqual(): equal colours give equal hashes. For catalog colours alpha is left out, so
// labelColor and its copy with another alpha collide, and isEqual() then separates them.
std::uint64_t Color::hash() const {
  const std::hash<std::string> text;
  switch (type_) {
    case Type::catalog:
      return text(catalog_) ^ (text(name_) << 1);
    case Type::pattern:
      return std::hash<const void*>{}(pattern_.get());
    case Type::componentBased:
      break;
  }
  const std::hash<double> h;
  // The shifts make the position count; without them red {1, 0, 0} and green {0, 1, 0} would hash
  // alike.
  return h(components_[0]) ^ (h(components_[1]) << 1) ^ (h(components_[2]) << 2) ^ (h(components_[3]) << 3) ^
         std::hash<const void*>{}(space_.get());
}

std::string Color::description() const {
  // Indexed by the effect's value, so the order must follow SystemEffect and a new effect needs an
  // entry here. The leading spaces let the text be appended directly.
  static constexpr const char* effects[] = {"", " effect pressed", " effect deepPressed", " effect disabled",
                                            " effect rollover"};
  const char* effect = effects[static_cast<std::size_t>(effect_)];
  switch (type_) {
    case Type::catalog:
      return fmt::format("Catalog color: {} {}{}", catalog_, name_, effect);
    case Type::pattern:
      return fmt::format("Pattern color{}", effect);
    case Type::componentBased:
      break;
  }
  // A gray shows slots 0 and 3 only: half gray, opaque, prints as the space's name followed by
  // "0.5 1".
  if (space_->colorSpaceModel() == ColorSpace::Model::gray)
    return fmt::format("{} {:g} {:g}{}", space_->localizedName(), components_[0], components_[3], effect);
  return fmt::format("{} {:g} {:g} {:g} {:g}{}", space_->localizedName(), components_[0], components_[1], components_[2],
                     components_[3], effect);
}

}  // namespace ns

namespace ns {

// Goes through both setters, so fill and stroke get the same colour.
void Color::set() const {
  setFill();
  setStroke();
}

// Does nothing when there is no current graphics context. The colour is passed on unresolved, so a
// catalog colour still has both variants when the context receives it.
void Color::setFill() const {
  if (auto* context = GraphicsContext::current())
    context->setFillColor(std::static_pointer_cast<Color>(self()));
}

void Color::setStroke() const {
  if (auto* context = GraphicsContext::current())
    context->setStrokeColor(std::static_pointer_cast<Color>(self()));
}

}  // namespace ns
