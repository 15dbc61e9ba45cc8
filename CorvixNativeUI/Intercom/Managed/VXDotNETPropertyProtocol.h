#pragma once

#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/ForeignObject.h"

class VXDotNETObjectProtocol;
class VXDotNETTypeProtocol;

// A proxy of one property of a managed type, implemented by the managed program.
class VXDotNETPropertyProtocol {
 public:
  virtual ~VXDotNETPropertyProtocol() = default;

  virtual std::string name() = 0;
  virtual objc::Ref<VXDotNETTypeProtocol> type() = 0;
  virtual bool canRead() = 0;
  virtual bool canWrite() = 0;
  // The selector forms: the value on the target (nullptr with `error` filled), and writing it (false
  // with `error` filled).
  virtual objc::Ref<VXDotNETObjectProtocol> getWithTargetObject(const objc::Ref<VXDotNETObjectProtocol>& target,
                                                                ns::ErrorRef& error) = 0;
  virtual bool set(const objc::Ref<VXDotNETObjectProtocol>& value, const objc::Ref<VXDotNETObjectProtocol>& target,
                   ns::ErrorRef& error) = 0;

  // The value on the target, nullptr for the managed null (the shared VXDotNETNullObject.null); a
  // read that fails passes the managed program's error on.
  ns::Result<objc::Ref<VXDotNETObjectProtocol>> get(const objc::Ref<VXDotNETObjectProtocol>& target);
};

class VXDotNETPropertyProtocolForeignAdapter final : public VXDotNETPropertyProtocol, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  std::string name() override;
  objc::Ref<VXDotNETTypeProtocol> type() override;
  bool canRead() override;
  bool canWrite() override;
  objc::Ref<VXDotNETObjectProtocol> getWithTargetObject(const objc::Ref<VXDotNETObjectProtocol>& target,
                                                        ns::ErrorRef& error) override;
  bool set(const objc::Ref<VXDotNETObjectProtocol>& value, const objc::Ref<VXDotNETObjectProtocol>& target,
           ns::ErrorRef& error) override;
};
