/*
 * Gives a button Escape or Return as its key equivalent, by function or by selector on NSButton; a
 * button has one key equivalent, so the later call replaces the earlier.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ButtonAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSButton",
    .instanceMethods =
        {
            {"vx_setEscapeAsKeyEquivalent", [](ns::Button& self) { vx_setEscapeAsKeyEquivalent(self); }},
            {"vx_setReturnAsKeyEquivalent", [](ns::Button& self) { vx_setReturnAsKeyEquivalent(self); }},
        },
}};

}  // namespace

void vx_setEscapeAsKeyEquivalent(ns::Button& button) { button.setKeyEquivalent("\x1b"); }

void vx_setReturnAsKeyEquivalent(ns::Button& button) { button.setKeyEquivalent("\r"); }
