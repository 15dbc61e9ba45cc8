/*
 * Describes, as data, how each supported kind of system panel begins its sheet, so that one piece
 * of code can find the arguments it needs in differing operations. forSheet walks the table from
 * the top and returns the first row whose class fits, which makes row order part of the behaviour.
 */
#include "CorvixNativeApi/Sheets/HVWSCSystemSheetInfo.h"

#include "Platform/ObjC/Send.h"

const std::array<HVWSCSystemSheetInfo, 20>& HVWSCSystemSheetInfo::table() {
  // Positions count the colon-ended parts of the operation. For NSOpenPanel, directory, file and
  // types are 0 to 2, so window, delegate, selector and context are 3, 4, 5 and 6. NSOpenPanel
  // must stay above NSSavePanel, its base class in AppKit: the save row would match an open panel
  // too and look for the window at 2, where the types are. The row count is also fixed in the
  // header, and a count larger than the rows given would leave empty rows at the end.
  static constexpr std::array<HVWSCSystemSheetInfo, 20> rows{{
      {"ABIdentityPicker", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 64},
      {"CBIdentityPicker", "runModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 64},
      {"DRSetupPanel", "beginSetupSheetForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 32},
      {"NSAlert", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 32},
      {"NSApplication", "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", 1, 2, 3, 4, 64},
      {"IKFilterBrowserPanel", "beginSheetWithOptions:modalForWindow:modalDelegate:didEndSelector:contextInfo:", 1, 2, 3, 4, 32},
      {"IKPictureTaker", "beginPictureTakerSheetForWindow:withDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 64},
      {"IOBluetoothDeviceSelectorController", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 32},
      {"IOBluetoothObjectPushUIController", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 32},
      {"IOBluetoothServiceBrowserController", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", 0, 1, 2, 3, 32},
      {"NSOpenPanel", "beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:", 3, 4, 5, 6, 32},
      {"NSPageLayout", "beginSheetWithPrintInfo:modalForWindow:delegate:didEndSelector:contextInfo:", 1, 2, 3, 4, 32},
      {"NSPrintOperation", "runOperationModalForWindow:delegate:didRunSelector:contextInfo:", 0, 1, 2, 3, 8},
      {"NSPrintPanel", "beginSheetWithPrintInfo:modalForWindow:delegate:didEndSelector:contextInfo:", 1, 2, 3, 4, 32},
      {"NSSavePanel", "beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:", 2, 3, 4, 5, 32},
      {"SFCertificatePanel", "beginSheetForWindow:modalDelegate:didEndSelector:contextInfo:certificates:showGroup:", 0, 1, 2, 3, 32},
      {"SFCertificateTrustPanel", "beginSheetForWindow:modalDelegate:didEndSelector:contextInfo:trust:message:", 0, 1, 2, 3, 32},
      {"SFChooseIdentityPanel", "beginSheetForWindow:modalDelegate:didEndSelector:contextInfo:identities:message:", 0, 1, 2, 3, 32},
      {"SFKeychainSettingsPanel", "beginSheetForWindow:modalDelegate:didEndSelector:contextInfo:settings:keychain:", 0, 1, 2, 3, 32},
      {"SFKeychainSavePanel", "beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:", 2, 3, 4, 5, 32},
  }};
  return rows;
}

const HVWSCSystemSheetInfo* HVWSCSystemSheetInfo::forSheet(const objc::Value& sheet) {
  // Nil and values that are not objects have no class to compare, so they leave before the walk.
  if (!sheet.object()) return nullptr;
  // The class is looked up by name on each call, so a framework loaded later can still match. The
  // tests run in order: the pointer is checked before it is used, and the kind is compared only
  // for a defined class. The returned pointer refers to the static table, so it stays valid and
  // the caller must not free it.
  for (const auto& row : table())
    if (const objc::Class* cls = objc::getClass(row.className); cls && cls->isDefined() && objc::isKindOfClass(sheet, *cls))
      return &row;
  return nullptr;
}
