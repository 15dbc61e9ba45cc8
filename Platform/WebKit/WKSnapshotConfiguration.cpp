/*
 * Registers the snapshot settings as a class that foreign code can allocate and fill in through
 * getter and setter pairs.
 */
#include "Platform/WebKit/WKSnapshotConfiguration.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
// The init body is empty because the member initialisers already give the defaults, among them no
// width and afterScreenUpdates true.
OBJC_CLASS(WKSnapshotConfiguration, "WKSnapshotConfiguration",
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
        });

}  // namespace ns
