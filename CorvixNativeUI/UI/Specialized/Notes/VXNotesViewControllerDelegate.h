#pragma once

#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

class VXNotesViewController;

// The managed program's side of the notes viewer: asked to open the shown note for editing.
#define VX_NOTES_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                              \
  X(C, void, editNoteForObjectWithID, "notesViewController:editNoteForObjectWithID:", ,                \
    const objc::Ref<VXNotesViewController>&, const ns::UUID&)

class VXNotesViewControllerDelegate {
 public:
  virtual ~VXNotesViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_NOTES_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXNotesViewControllerDelegate, VX_NOTES_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
