#include "Platform/AppKit/Toolbar.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

OBJC_CLASS(Toolbar, "NSToolbar",
           .alloc = objc::allocate<Toolbar>,
           .instanceMethods = {
               {"initWithIdentifier:", &Toolbar::initWithIdentifier},
               {"identifier", &Toolbar::identifier},
               {"sizeMode", &Toolbar::sizeMode},
               {"setSizeMode:", &Toolbar::setSizeMode},
               {"_allowsSizeMode:", &Toolbar::allowsSizeMode},
           });

objc::Ref<Toolbar> Toolbar::make(std::string identifier) {
  auto toolbar = std::make_shared<Toolbar>();
  toolbar->initWithIdentifier(std::move(identifier));
  return toolbar;
}

bool Toolbar::allowsSizeMode(std::uint64_t) const {
  NS_MAIN_THREAD_ONLY();
  return true;
}

std::vector<std::uint64_t> Toolbar::offeredSizeModes() const {
  NS_MAIN_THREAD_ONLY();
  std::vector<std::uint64_t> offered;
  for (const std::uint64_t mode : {defaultSize, regularSize, smallSize})
    if (objc::send<bool>(objc::Value(self()), "_allowsSizeMode:", mode)) offered.push_back(mode);
  return offered;
}

}  // namespace ns
