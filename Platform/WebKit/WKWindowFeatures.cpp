/*
 * Lets Objective-C callers read the window features a page asked for. Each getter copies one field
 * out of the values given at construction, and an unset optional stays distinct from false or
 * zero.
 */
#include "Platform/WebKit/WKWindowFeatures.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
// The table has getters only, since the values do not change after construction.
OBJC_CLASS(WKWindowFeatures, "WKWindowFeatures",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"x", [](const WKWindowFeatures& f) { return f.values().x; }},
            {"y", [](const WKWindowFeatures& f) { return f.values().y; }},
            {"width", [](const WKWindowFeatures& f) { return f.values().width; }},
            {"height", [](const WKWindowFeatures& f) { return f.values().height; }},
            {"menuBarVisibility", [](const WKWindowFeatures& f) { return f.values().menuBarVisibility; }},
            {"statusBarVisibility", [](const WKWindowFeatures& f) { return f.values().statusBarVisibility; }},
            {"toolbarsVisibility", [](const WKWindowFeatures& f) { return f.values().toolbarsVisibility; }},
            {"allowsResizing", [](const WKWindowFeatures& f) { return f.values().allowsResizing; }},
        });

}  // namespace ns
