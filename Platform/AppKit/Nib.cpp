/*
 * Creates nibs by name and instantiates them through InterfaceBuilders, which is asked for the
 * name both at creation and again at each instantiation. Building comes first and the awakeFromNib
 * messages follow.
 */
#include "Platform/AppKit/Nib.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

OBJC_CLASS(Nib, "NSNib",
           .alloc = objc::allocate<Nib>,
           .instanceMethods = {
               objc::unavailableInit(),
               {"initWithNibNamed:bundle:",
                [](Nib& nib, const std::optional<std::string>& name, const objc::Value&) -> objc::Id {
                  // A nil or unknown name makes the initializer answer nil.
                  return name && nib.initWithNibNamed(*name) ? nib.self() : nullptr;
                }},
               {"instantiateWithOwner:topLevelObjects:",
                [](const Nib& nib, const objc::Id& owner, const objc::Ref<objc::Reference>& topLevelObjects) {
                  auto objects = nib.instantiate(owner);
                  // The out parameter is optional and is written just on success, so a failed call
                  // leaves the caller's value alone.
                  if (objects && topLevelObjects) topLevelObjects->setValue(*objects);
                  return objects.has_value();
                }},
           });

objc::Ref<Nib> Nib::make(const std::string& name) {
  if (!InterfaceBuilders::has(name)) return nullptr;
  return std::make_shared<Nib>(name);
}

bool Nib::initWithNibNamed(const std::string& name) {
  // Checked before the assignment, so a failed call keeps the earlier name.
  if (!InterfaceBuilders::has(name)) return false;
  name_ = name;
  return true;
}

std::optional<objc::Array> Nib::instantiate(const objc::Id& owner) const {
  NS_MAIN_THREAD_ONLY();
  auto objects = InterfaceBuilders::buildTopLevelObjects(name_, owner);
  if (!objects) return std::nullopt;
  // Starts once the whole build is done, so an object that wakes can already reach the others. The
  // owner hears it last.
  for (const auto& object : *objects)
    if (objc::respondsToSelector(object, "awakeFromNib")) objc::send<void>(object, "awakeFromNib");
  if (owner && objc::respondsToSelector(objc::Value(owner), "awakeFromNib"))
    objc::send<void>(objc::Value(owner), "awakeFromNib");
  return objects;
}

}  // namespace ns
