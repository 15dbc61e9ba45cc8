/*
 * Holds the four shared appearances and decides which one drawing resolves against. Each thread
 * has a stack of appearances for nested drawing work: performAsCurrentDrawingAppearance() pushes
 * and pops it, and currentDrawing() reads its top, or asks the application when it is empty.
 */
#include "Platform/AppKit/Appearance.h"

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Appearance, "NSAppearance",
         .instanceMethods = {
              objc::unavailableInit(),
              {"name", &Appearance::name},
              {"bestMatchFromAppearancesWithNames:", &Appearance::bestMatch},
              {"performAsCurrentDrawingAppearance:", &Appearance::performAsCurrentDrawingAppearance},
          },
         .classMethods = {{"appearanceNamed:", &Appearance::named},
                          {"currentDrawingAppearance", &Appearance::currentDrawing}});

namespace {

// Being per thread, the stack needs no lock, and drawing on one thread leaves the others' current
// appearance alone.
thread_local std::vector<objc::Ref<Appearance>> drawingAppearances;

}  // namespace

const objc::Ref<Appearance>& Appearance::aqua() {
  // Created on the first call and shared from then on, so the pointer can be compared for
  // identity.
  static const auto appearance = std::make_shared<Appearance>(aquaName);
  return appearance;
}

const objc::Ref<Appearance>& Appearance::darkAqua() {
  static const auto appearance = std::make_shared<Appearance>(darkAquaName);
  return appearance;
}

const objc::Ref<Appearance>& Appearance::vibrantLight() {
  static const auto appearance = std::make_shared<Appearance>(vibrantLightName);
  return appearance;
}

const objc::Ref<Appearance>& Appearance::vibrantDark() {
  static const auto appearance = std::make_shared<Appearance>(vibrantDarkName);
  return appearance;
}

objc::Ref<Appearance> Appearance::named(const std::string& name) {
  for (const auto* appearance : {&aqua(), &darkAqua(), &vibrantLight(), &vibrantDark()})
    if ((*appearance)->name() == name) return *appearance;
  return nullptr;
}

std::optional<std::string> Appearance::bestMatch(const std::vector<std::string>& names) const {
  // Only an exact name matches: the vibrant dark appearance, offered just the aqua and dark aqua
  // names, answers nothing.
  if (std::ranges::find(names, name_) == names.end()) return std::nullopt;
  return name_;
}

objc::Ref<Appearance> Appearance::currentDrawing() {
  if (!drawingAppearances.empty()) return drawingAppearances.back();
  return Application::shared()->effectiveAppearance();
}

void Appearance::performAsCurrentDrawingAppearance(const std::function<void()>& work) const {
  // The stack entry holds a reference, so the appearance outlives the work. The casts are needed
  // because this method is const while the stack holds non-const references.
  drawingAppearances.push_back(std::static_pointer_cast<Appearance>(std::const_pointer_cast<objc::Object>(self())));
  // The destructor restores the previous appearance even when the work throws.
  struct Pop {
    ~Pop() { drawingAppearances.pop_back(); }
  } pop;
  if (work) work();
}

}  // namespace ns
