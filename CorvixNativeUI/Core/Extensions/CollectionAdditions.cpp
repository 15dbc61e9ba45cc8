/*
 * Registers the emptiness tests as selectors on NSArray and NSDictionary, each calling the
 * header's template for that type. The handlers receive the collection by reference, so only its
 * having no elements can make them answer true.
 */
#include "CorvixNativeUI/Core/Extensions/CollectionAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration arrayCategory{{
    .className = "NSArray",
    .instanceMethods =
        {
            {"vx_isNilOrEmpty", [](const objc::Array& self) { return vx_isNilOrEmpty(self); }},
            {"vx_isEmptyOrNil", [](const objc::Array& self) { return vx_isEmptyOrNil(self); }},
        },
}};

const objc::CategoryRegistration dictionaryCategory{{
    .className = "NSDictionary",
    .instanceMethods =
        {
            {"vx_isNilOrEmpty", [](const objc::Dictionary& self) { return vx_isNilOrEmpty(self); }},
            {"vx_isEmptyOrNil", [](const objc::Dictionary& self) { return vx_isEmptyOrNil(self); }},
        },
}};

}  // namespace
