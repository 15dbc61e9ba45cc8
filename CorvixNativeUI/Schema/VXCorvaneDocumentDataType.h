#pragma once

#include "CorvixNativeUI/Data/VXDataType.h"

// The data types of document containers, in the order they are registered.
#define VX_CORVANE_DOCUMENT_DATA_TYPES(X)                                                                        \
  X(base) X(folder) X(document) X(dynamicFolder) X(trash) X(information) X(todo) X(appSettings) X(crashReport) \
  X(corvaneServer) X(secureGateway) X(remoteDesktopGateway) X(credential) X(dynamicCredential) X(commandTask)   \
  X(keySequenceTask) X(remoteDesktopConnection) X(vncConnection) X(terminalConnection) X(webConnection)         \
  X(fileTransferConnection) X(teamViewerConnection) X(vmwareConnection) X(windowsEventsConnection)              \
  X(windowsProcessesConnection) X(windowsServicesConnection) X(terminalServicesConnection)                      \
  X(powerShellConnection) X(hyperVConnection) X(appConnection) X(performanceConnection)

// Holds the data types of document containers, one shared identifier per type whose raw value is
// the type's name. An instance carries nothing.
class VXCorvaneDocumentDataType final : public objc::Object {
 public:
  OBJC_OBJECT

#define VX_CORVANE_DOCUMENT_DATA_TYPE(name) static const objc::Ref<VXDataType>& name();
  VX_CORVANE_DOCUMENT_DATA_TYPES(VX_CORVANE_DOCUMENT_DATA_TYPE)
#undef VX_CORVANE_DOCUMENT_DATA_TYPE
};
