/*
 * Makes the getters of a sheet's record reachable by selector; no setter is registered here, so
 * the record is filled in through C++.
 */
#include "CorvixNativeApi/Sheets/HVWSCSheetInfo.h"

VX_CLASS(HVWSCSheetInfo,
         .instanceMethods = {
             {"overlayWindow", &HVWSCSheetInfo::overlayWindow},
             {"modalDelegate", &HVWSCSheetInfo::modalDelegate},
             {"didEndSelector", &HVWSCSheetInfo::didEndSelector},
             {"contextInfo", &HVWSCSheetInfo::contextInfo},
             {"sheetAlpha", &HVWSCSheetInfo::sheetAlpha},
             {"sheetFrame", &HVWSCSheetInfo::sheetFrame},
             {"sheetAutoresizesSubviews", &HVWSCSheetInfo::sheetAutoresizesSubviews},
         });
