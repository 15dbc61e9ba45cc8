/*
 * Registers WKFindResult under its runtime name, with matchFound as its one readable answer.
 */
#include "Platform/WebKit/WKFindResult.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKFindResult, "WKFindResult",
    .instanceMethods = {objc::unavailableInit(), {"matchFound", &WKFindResult::matchFound}});

}  // namespace ns
