#include "CorvixNativeUI/Intercom/SDK/VXSDKConnectionService.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXSDKConnectionService",
     .selectors = {"connectWithConnectionID:", "connectAdHocWithConnectionString:",
                   "connectAdHocWithConnectionString:name:referenceObjectID:",
                   "createAdHocConnectionWithParentConnectionID:templateConnectionIDForResultingConnection:"
                   "overwriteName:temporaryMode:parentConnectionIsTemporarySoDeleteIt:",
                   "showReadOnlyDocumentFingerprintWarningForObjectID:",
                   "buildConnectUsingTemplateMenu:headerItem:actionTarget:actionSelector:filterByTemplateObjectType:"}}};
const objc::AdapterRegistration<VXSDKConnectionService, VXSDKConnectionServiceForeignAdapter> adapter{
    "VXSDKConnectionService"};

}  // namespace

void VXSDKConnectionServiceForeignAdapter::connect(const ns::UUID& connectionID) {
  objc::send<void>(foreign().self(), "connectWithConnectionID:", connectionID);
}

void VXSDKConnectionServiceForeignAdapter::connectAdHoc(const std::string& connectionString) {
  objc::send<void>(foreign().self(), "connectAdHocWithConnectionString:", connectionString);
}

void VXSDKConnectionServiceForeignAdapter::connectAdHoc(const std::string& connectionString, const std::string& name,
                                                        const ns::UUID& referenceObjectID) {
  objc::send<void>(foreign().self(), "connectAdHocWithConnectionString:name:referenceObjectID:", connectionString, name,
                   referenceObjectID);
}

ns::UUID VXSDKConnectionServiceForeignAdapter::createAdHocConnection(
    const ns::UUID& parentConnectionID, const ns::UUID& templateConnectionIDForResultingConnection,
    const std::string& overwriteName, bool temporaryMode, bool parentConnectionIsTemporarySoDeleteIt) {
  return objc::send<ns::UUID>(foreign().self(),
                              "createAdHocConnectionWithParentConnectionID:templateConnectionIDForResultingConnection:"
                              "overwriteName:temporaryMode:parentConnectionIsTemporarySoDeleteIt:",
                              parentConnectionID, templateConnectionIDForResultingConnection, overwriteName, temporaryMode,
                              parentConnectionIsTemporarySoDeleteIt);
}

void VXSDKConnectionServiceForeignAdapter::showReadOnlyDocumentFingerprintWarning(const ns::UUID& objectID) {
  objc::send<void>(foreign().self(), "showReadOnlyDocumentFingerprintWarningForObjectID:", objectID);
}

void VXSDKConnectionServiceForeignAdapter::buildConnectUsingTemplateMenu(const objc::Id& menu, const objc::Id& headerItem,
                                                                         const objc::Id& actionTarget,
                                                                         const std::string& actionSelector,
                                                                         const std::string& filterByTemplateObjectType) {
  objc::send<void>(foreign().self(),
                   "buildConnectUsingTemplateMenu:headerItem:actionTarget:actionSelector:filterByTemplateObjectType:", menu,
                   headerItem, actionTarget, actionSelector, filterByTemplateObjectType);
}
