/*
 * Makes the find options available to the runtime as getter and setter pairs. The init entry has
 * an empty body, so a new configuration keeps the state it got from alloc.
 */
#include "Platform/WebKit/WKFindConfiguration.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(WKFindConfiguration, "WKFindConfiguration",
    .alloc = objc::allocate<WKFindConfiguration>,
    .instanceMethods =
        {
            {"init", [](WKFindConfiguration&) {}},
            {"backwards", &WKFindConfiguration::backwards},
            {"setBackwards:", &WKFindConfiguration::setBackwards},
            {"caseSensitive", &WKFindConfiguration::caseSensitive},
            {"setCaseSensitive:", &WKFindConfiguration::setCaseSensitive},
            {"wraps", &WKFindConfiguration::wraps},
            {"setWraps:", &WKFindConfiguration::setWraps},
        });

}  // namespace ns
