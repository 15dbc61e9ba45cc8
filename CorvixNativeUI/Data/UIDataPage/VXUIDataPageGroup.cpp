/*
 * Exposes a named, ordered list of property pages to the runtime, with selectors bound straight to
 * the C++ members. Both C++ callers and the runtime fill a group through initWithName.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPageGroup.h"

namespace {

using G = VXUIDataPageGroup;

}  // namespace

VX_CLASS(VXUIDataPageGroup,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithName:dataPages:", &G::initWithName},
             {"name", &G::name},
             {"dataPages", &G::dataPages},
         });

objc::Ref<VXUIDataPageGroup> VXUIDataPageGroup::make(std::string name, std::vector<objc::Ref<VXUIDataPage>> dataPages) {
  // The default constructor leaves name and pages empty, so initWithName runs before the group is
  // returned.
  auto group = std::make_shared<VXUIDataPageGroup>();
  group->initWithName(std::move(name), std::move(dataPages));
  return group;
}

void VXUIDataPageGroup::initWithName(std::string name, std::vector<objc::Ref<VXUIDataPage>> dataPages) {
  name_ = std::move(name);
  dataPages_ = std::move(dataPages);
}
