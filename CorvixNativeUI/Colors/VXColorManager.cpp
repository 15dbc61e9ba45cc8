/*
 * Looks colours up by full name in an index that is rebuilt whenever a collection is assigned. The
 * setter fills a new snapshot privately and stores it in one step; readers load the pointer and
 * search what it holds. The selectors answer nil for a name that is not a string, and the context
 * forms add a choice of variant to the plain look-up.
 */
#include "CorvixNativeUI/Colors/VXColorManager.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXColorManager,
         .instanceMethods = {
             {"colorPalettes", &VXColorManager::colorPalettes},
             {"setColorPalettes:", &VXColorManager::setColorPalettes},
             {"automaticColor", &VXColorManager::automaticColor},
             {"automaticDarkColor", &VXColorManager::automaticDarkColor},
             {"colorNamed:",
              [](const VXColorManager& self, const objc::Value& name) {
                return name.string() ? self.colorNamed(*name.string()) : nullptr;
              }},
             {"colorNamed:preferDark:",
              [](const VXColorManager& self, const objc::Value& name, bool preferDark) {
                const auto context = preferDark ? VXColorContext::dark : VXColorContext::light;
                return name.string() ? self.colorNamed(*name.string(), static_cast<std::uint64_t>(context)) : nullptr;
              }},
             {"colorNamed:preferContext:",
              [](const VXColorManager& self, const objc::Value& name, std::uint64_t context) {
                return name.string() ? self.colorNamed(*name.string(), context) : nullptr;
              }},
         },
         .classMethods = {{"shared", &VXColorManager::shared}});

// Starts with an empty snapshot, not a null pointer, because the readers dereference the loaded
// pointer without a check.
VXColorManager::VXColorManager()
    : snapshot_(std::make_shared<const Snapshot>()),
      automaticColor_(ns::Color::black()),
      automaticDarkColor_(ns::Color::white()) {}

const objc::Ref<VXColorManager>& VXColorManager::shared() {
  static const auto manager = make();
  return manager;
}

objc::Ref<VXColorPaletteCollection> VXColorManager::colorPalettes() const { return snapshot_.load()->collection; }

void VXColorManager::setColorPalettes(const objc::Ref<VXColorPaletteCollection>& collection) {
  auto next = std::make_shared<Snapshot>();
  next->collection = collection;
  // A null collection still publishes an empty index, so old names stop resolving. Keys are the
  // full names at this moment, and of two equal ones the later colour replaces the earlier.
  if (collection)
    for (const auto& palette : collection->colorPalettes())
      for (const auto& color : palette->colors()) next->index.insert_or_assign(color->fullName(), color);
  snapshot_.store(std::move(next));
}

objc::Ref<VXColor> VXColorManager::colorNamed(std::string_view fullName) const {
  // The local pointer keeps this snapshot alive while the iterator is in use, even if another
  // thread assigns a new collection meanwhile.
  const auto snapshot = snapshot_.load();
  const auto it = snapshot->index.find(fullName);
  return it == snapshot->index.end() ? nullptr : it->second;
}

objc::Ref<ns::Color> VXColorManager::colorNamed(std::string_view fullName, std::uint64_t preferContext) const {
  const auto color = colorNamed(fullName);
  return color ? color->colorForContext(preferContext) : nullptr;
}
