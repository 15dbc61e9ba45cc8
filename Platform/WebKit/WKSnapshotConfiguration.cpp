#include "Platform/WebKit/WKSnapshotConfiguration.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "WKSnapshotConfiguration",
    .alloc = objc::allocate<WKSnapshotConfiguration>,
    .instanceMethods =
        {
            {"init", [](WKSnapshotConfiguration&) {}},
            {"rect", &WKSnapshotConfiguration::rect},
            {"setRect:", &WKSnapshotConfiguration::setRect},
            {"snapshotWidth", &WKSnapshotConfiguration::snapshotWidth},
            {"setSnapshotWidth:", &WKSnapshotConfiguration::setSnapshotWidth},
            {"afterScreenUpdates", &WKSnapshotConfiguration::afterScreenUpdates},
            {"setAfterScreenUpdates:", &WKSnapshotConfiguration::setAfterScreenUpdates},
        },
}};

}  // namespace

const objc::Class& WKSnapshotConfiguration::objcClass() const { return registration.cls(); }

}  // namespace ns
