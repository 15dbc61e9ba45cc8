#pragma once

#include <string>

#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

// connect: a stored connection by identifier; connectAdHoc: a connection string, optionally with a
// name and the identifier of a reference object; createAdHocConnection: from a parent connection
// and a template (overwrite name, temporary mode, delete the temporary parent), answering the new
// connection's identifier; buildConnectUsingTemplateMenu: fills the menu after its header item with
// one item per template (target, the action selector by name, a template object type filter).
#define VX_SDK_CONNECTION_SERVICE_PROTOCOL(X, C)                                                                   \
  X(C, void, connect, "connectWithConnectionID:", , const ns::UUID&)                                               \
  X(C, void, connectAdHoc, "connectAdHocWithConnectionString:", , const std::string&)                              \
  X(C, void, connectAdHoc, "connectAdHocWithConnectionString:name:referenceObjectID:", , const std::string&,        \
    const std::string&, const ns::UUID&)                                                                           \
  X(C, ns::UUID, createAdHocConnection,                                                                            \
    "createAdHocConnectionWithParentConnectionID:templateConnectionIDForResultingConnection:"                      \
    "overwriteName:temporaryMode:parentConnectionIsTemporarySoDeleteIt:",                                          \
    , const ns::UUID&, const ns::UUID&, const std::string&, bool, bool)                                            \
  X(C, void, showReadOnlyDocumentFingerprintWarning, "showReadOnlyDocumentFingerprintWarningForObjectID:", ,        \
    const ns::UUID&)                                                                                               \
  X(C, void, buildConnectUsingTemplateMenu,                                                                        \
    "buildConnectUsingTemplateMenu:headerItem:actionTarget:actionSelector:filterByTemplateObjectType:", ,          \
    const objc::Id&, const objc::Id&, const objc::Id&, const std::string&, const std::string&)

// Opens stored and ad hoc connections for plug-ins; implemented by the managed program.
class VXSDKConnectionService {
 public:
  virtual ~VXSDKConnectionService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_CONNECTION_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKConnectionService, VX_SDK_CONNECTION_SERVICE_PROTOCOL)
