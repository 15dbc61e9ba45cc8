#include "Platform/AppKit/TabViewItem.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "NSTabViewItem",
    .alloc = objc::allocate<TabViewItem>,
    .instanceMethods =
        {
            {"initWithIdentifier:", &TabViewItem::initWithIdentifier},
            {"identifier", &TabViewItem::identifier},
            {"setIdentifier:", &TabViewItem::setIdentifier},
            {"label", &TabViewItem::label},
            {"setLabel:", &TabViewItem::setLabel},
        },
}};

}  // namespace

const objc::Class& TabViewItem::objcClass() const { return registration.cls(); }

}  // namespace ns
