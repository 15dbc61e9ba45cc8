#pragma once

#include <string>

#include "Platform/Base/UUID.h"
#include "Platform/ObjC/ForeignObject.h"

// Opens stored and ad hoc connections for plug-ins; implemented by the managed program.
class VXSDKConnectionService {
 public:
  virtual ~VXSDKConnectionService() = default;

  virtual void connect(const ns::UUID& connectionID) = 0;
  virtual void connectAdHoc(const std::string& connectionString) = 0;
  virtual void connectAdHoc(const std::string& connectionString, const std::string& name,
                            const ns::UUID& referenceObjectID) = 0;
  // The identifier of the created connection.
  virtual ns::UUID createAdHocConnection(const ns::UUID& parentConnectionID,
                                         const ns::UUID& templateConnectionIDForResultingConnection,
                                         const std::string& overwriteName, bool temporaryMode,
                                         bool parentConnectionIsTemporarySoDeleteIt) = 0;
  virtual void showReadOnlyDocumentFingerprintWarning(const ns::UUID& objectID) = 0;
  // Fills `menu` (a menu, after `headerItem`) with one item per template; the action selector crosses by name.
  virtual void buildConnectUsingTemplateMenu(const objc::Id& menu, const objc::Id& headerItem, const objc::Id& actionTarget,
                                             const std::string& actionSelector,
                                             const std::string& filterByTemplateObjectType) = 0;
};

class VXSDKConnectionServiceForeignAdapter final : public VXSDKConnectionService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  void connect(const ns::UUID& connectionID) override;
  void connectAdHoc(const std::string& connectionString) override;
  void connectAdHoc(const std::string& connectionString, const std::string& name,
                    const ns::UUID& referenceObjectID) override;
  ns::UUID createAdHocConnection(const ns::UUID& parentConnectionID, const ns::UUID& templateConnectionIDForResultingConnection,
                                 const std::string& overwriteName, bool temporaryMode,
                                 bool parentConnectionIsTemporarySoDeleteIt) override;
  void showReadOnlyDocumentFingerprintWarning(const ns::UUID& objectID) override;
  void buildConnectUsingTemplateMenu(const objc::Id& menu, const objc::Id& headerItem, const objc::Id& actionTarget,
                                     const std::string& actionSelector,
                                     const std::string& filterByTemplateObjectType) override;
};
