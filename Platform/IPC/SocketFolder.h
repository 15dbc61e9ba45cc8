#pragma once

#include <string>

#include "Platform/ObjC/Error.h"

namespace ns::ipc {

// The folder for this user's sockets: "corvix" in $XDG_RUNTIME_DIR, or without it "corvix-<uid>" in
// the temporary folder. Made with mode 0700 when missing, and checked on every call: it must be a
// real folder (not a link), owned by this user and closed to everyone else, or it is refused.
ns::Result<std::string> socketFolder();

// The same check for any folder: made with mode 0700 when missing, then refused unless it is a
// real folder of this user that no one else may enter.
ns::Result<void> preparePrivateFolder(const std::string& path);

}  // namespace ns::ipc
