#include "CorvixNativeUI/Data/VXDataContext.h"

#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXDataContext", .selectors = {"type", "localizedReason", "data"}}};
const objc::AdapterRegistration<VXDataContext, VXDataContextForeignAdapter> adapter{"VXDataContext"};

}  // namespace

std::vector<objc::MethodDef> VXDataContext::methods() {
  return {{"type", &VXDataContext::type}, {"localizedReason", &VXDataContext::localizedReason},
          {"data", &VXDataContext::data}};
}

objc::Ref<VXDataContextType> VXDataContextForeignAdapter::type() {
  static const objc::Selector s("type");
  return VXDataForeignAnswers::property<objc::Ref<VXDataContextType>>(objc::send(foreign().self(), s),
                                                                       "VXDataContext type");
}

std::string VXDataContextForeignAdapter::localizedReason() {
  static const objc::Selector s("localizedReason");
  return VXDataForeignAnswers::property<std::string>(objc::send(foreign().self(), s), "VXDataContext localizedReason");
}

objc::Value VXDataContextForeignAdapter::data() {
  static const objc::Selector s("data");
  return objc::send(foreign().self(), s);
}
