#include "CorvixNativeUI/Data/VXDataContainer.h"

#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{
    .name = "VXDataContainer",
    .selectors = {"id",
                  "dataKind",
                  "dataType",
                  "dataStore",
                  "canHaveChildren",
                  "parentWithError:",
                  "rootWithError:",
                  "childrenWithError:",
                  "withinContext:action:error:",
                  "stringForKey:error:",
                  "setString:forKey:error:",
                  "uuidForKey:error:",
                  "setUUID:forKey:error:",
                  "dateForKey:error:",
                  "setDate:forKey:error:",
                  "stringArrayForKey:error:",
                  "setStringArray:forKey:error:",
                  "dataForKey:error:",
                  "setData:forKey:error:",
                  "boolNumberForKey:error:",
                  "setBool:forKey:error:",
                  "int32NumberForKey:error:",
                  "setInt32:forKey:error:",
                  "int64NumberForKey:error:",
                  "setInt64:forKey:error:",
                  "doubleNumberForKey:error:",
                  "setDouble:forKey:error:"},
}};
const objc::AdapterRegistration<VXDataContainer, VXDataContainerForeignAdapter> adapter{"VXDataContainer"};

// The number that a scalar getter answered, else the container's error (or the generic one).
ns::Result<objc::Value> numberOf(ns::Result<objc::Value> answer) {
  if (!answer) return ns::failure(VXDataContainerErrors::orMissing(std::move(answer.error())));
  if (!answer->isNumber()) return ns::failure(VXDataContainerErrors::missingError());
  return answer;
}

template <class T, class... A>
ns::Result<T> get(objc::ForeignObject& foreign, const objc::Selector& selector, A&&... args) {
  ns::ErrorRef error;
  const objc::Value answer = objc::sendWithError(foreign.self(), selector, error, std::forward<A>(args)...);
  return VXDataForeignAnswers::value<T>(answer, error);
}

ns::Result<objc::Value> getNumber(objc::ForeignObject& foreign, const objc::Selector& selector, const std::string& key) {
  ns::ErrorRef error;
  const objc::Value answer = objc::sendWithError(foreign.self(), selector, error, key);
  return VXDataForeignAnswers::number(answer, error);
}

template <class... A>
ns::Result<void> put(objc::ForeignObject& foreign, const objc::Selector& selector, A&&... args) {
  ns::ErrorRef error;
  const objc::Value answer = objc::sendWithError(foreign.self(), selector, error, std::forward<A>(args)...);
  return VXDataForeignAnswers::success(answer, error);
}

}  // namespace

std::vector<objc::MethodDef> VXDataContainer::methods() {
  return {
      {"id", &VXDataContainer::id},
      {"dataKind", &VXDataContainer::dataKind},
      {"dataType", &VXDataContainer::dataType},
      {"dataStore", &VXDataContainer::dataStore},
      {"canHaveChildren", &VXDataContainer::canHaveChildren},
      {"parentWithError:", &VXDataContainer::parent},
      {"rootWithError:", &VXDataContainer::root},
      {"childrenWithError:", &VXDataContainer::children},
      {"withinContext:action:error:", &VXDataContainer::withinContext},
      {"stringForKey:error:", &VXDataContainer::string},
      {"setString:forKey:error:", &VXDataContainer::setString},
      {"uuidForKey:error:", &VXDataContainer::uuid},
      {"setUUID:forKey:error:", &VXDataContainer::setUUID},
      {"dateForKey:error:", &VXDataContainer::date},
      {"setDate:forKey:error:", &VXDataContainer::setDate},
      {"stringArrayForKey:error:", &VXDataContainer::stringArray},
      {"setStringArray:forKey:error:", &VXDataContainer::setStringArray},
      {"dataForKey:error:", &VXDataContainer::data},
      {"setData:forKey:error:", &VXDataContainer::setData},
      {"boolNumberForKey:error:", &VXDataContainer::boolNumber},
      {"setBool:forKey:error:", &VXDataContainer::setBool},
      {"int32NumberForKey:error:", &VXDataContainer::int32Number},
      {"setInt32:forKey:error:", &VXDataContainer::setInt32},
      {"int64NumberForKey:error:", &VXDataContainer::int64Number},
      {"setInt64:forKey:error:", &VXDataContainer::setInt64},
      {"doubleNumberForKey:error:", &VXDataContainer::doubleNumber},
      {"setDouble:forKey:error:", &VXDataContainer::setDouble},
  };
}

ns::Result<bool> VXDataContainer::boolValue(const std::string& key) {
  const auto number = numberOf(boolNumber(key));
  if (!number) return ns::failure(number.error());
  return number->boolValue();
}

ns::Result<std::int32_t> VXDataContainer::int32Value(const std::string& key) {
  const auto number = numberOf(int32Number(key));
  if (!number) return ns::failure(number.error());
  return static_cast<std::int32_t>(number->int64Value());
}

ns::Result<std::int64_t> VXDataContainer::int64Value(const std::string& key) {
  const auto number = numberOf(int64Number(key));
  if (!number) return ns::failure(number.error());
  return number->int64Value();
}

ns::Result<double> VXDataContainer::doubleValue(const std::string& key) {
  const auto number = numberOf(doubleNumber(key));
  if (!number) return ns::failure(number.error());
  return number->doubleValue();
}

ns::ErrorRef VXDataContainer::unknownError() { return vx_errorWithDescription("Unknown Error"); }

ns::UUID VXDataContainerForeignAdapter::id() {
  static const objc::Selector s("id");
  return VXDataForeignAnswers::property<ns::UUID>(objc::send(foreign().self(), s), "VXDataContainer id");
}

objc::Ref<VXDataKind> VXDataContainerForeignAdapter::dataKind() {
  static const objc::Selector s("dataKind");
  return VXDataForeignAnswers::property<objc::Ref<VXDataKind>>(objc::send(foreign().self(), s),
                                                                "VXDataContainer dataKind");
}

objc::Ref<VXDataType> VXDataContainerForeignAdapter::dataType() {
  static const objc::Selector s("dataType");
  return VXDataForeignAnswers::property<objc::Ref<VXDataType>>(objc::send(foreign().self(), s),
                                                                "VXDataContainer dataType");
}

objc::Ref<VXDataStore> VXDataContainerForeignAdapter::dataStore() {
  static const objc::Selector s("dataStore");
  return VXDataForeignAnswers::property<objc::Ref<VXDataStore>>(objc::send(foreign().self(), s),
                                                                 "VXDataContainer dataStore", true);
}

bool VXDataContainerForeignAdapter::canHaveChildren() {
  static const objc::Selector s("canHaveChildren");
  return VXDataForeignAnswers::property<bool>(objc::send(foreign().self(), s), "VXDataContainer canHaveChildren", true);
}

ns::Result<objc::Ref<VXDataContainer>> VXDataContainerForeignAdapter::parent() {
  static const objc::Selector s("parentWithError:");
  return get<objc::Ref<VXDataContainer>>(foreign(), s);
}

ns::Result<objc::Ref<VXDataContainer>> VXDataContainerForeignAdapter::root() {
  static const objc::Selector s("rootWithError:");
  return get<objc::Ref<VXDataContainer>>(foreign(), s);
}

ns::Result<std::vector<objc::Ref<VXDataContainer>>> VXDataContainerForeignAdapter::children() {
  static const objc::Selector s("childrenWithError:");
  return get<std::vector<objc::Ref<VXDataContainer>>>(foreign(), s);
}

ns::Result<void> VXDataContainerForeignAdapter::withinContext(const objc::Ref<VXDataContext>& context,
                                                              const Action& action) {
  static const objc::Selector s("withinContext:action:error:");
  return put(foreign(), s, context, action);
}

ns::Result<std::string> VXDataContainerForeignAdapter::string(const std::string& key) {
  static const objc::Selector s("stringForKey:error:");
  return get<std::string>(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setString(const std::string& value, const std::string& key) {
  static const objc::Selector s("setString:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<ns::UUID> VXDataContainerForeignAdapter::uuid(const std::string& key) {
  static const objc::Selector s("uuidForKey:error:");
  return get<ns::UUID>(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setUUID(const ns::UUID& value, const std::string& key) {
  static const objc::Selector s("setUUID:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<ns::Date> VXDataContainerForeignAdapter::date(const std::string& key) {
  static const objc::Selector s("dateForKey:error:");
  return get<ns::Date>(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setDate(const ns::Date& value, const std::string& key) {
  static const objc::Selector s("setDate:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<std::vector<std::string>> VXDataContainerForeignAdapter::stringArray(const std::string& key) {
  static const objc::Selector s("stringArrayForKey:error:");
  return get<std::vector<std::string>>(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setStringArray(const std::vector<std::string>& value,
                                                               const std::string& key) {
  static const objc::Selector s("setStringArray:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<ns::Data> VXDataContainerForeignAdapter::data(const std::string& key) {
  static const objc::Selector s("dataForKey:error:");
  return get<ns::Data>(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setData(const ns::Data& value, const std::string& key) {
  static const objc::Selector s("setData:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<objc::Value> VXDataContainerForeignAdapter::boolNumber(const std::string& key) {
  static const objc::Selector s("boolNumberForKey:error:");
  return getNumber(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setBool(bool value, const std::string& key) {
  static const objc::Selector s("setBool:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<objc::Value> VXDataContainerForeignAdapter::int32Number(const std::string& key) {
  static const objc::Selector s("int32NumberForKey:error:");
  return getNumber(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setInt32(std::int32_t value, const std::string& key) {
  static const objc::Selector s("setInt32:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<objc::Value> VXDataContainerForeignAdapter::int64Number(const std::string& key) {
  static const objc::Selector s("int64NumberForKey:error:");
  return getNumber(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setInt64(std::int64_t value, const std::string& key) {
  static const objc::Selector s("setInt64:forKey:error:");
  return put(foreign(), s, value, key);
}

ns::Result<objc::Value> VXDataContainerForeignAdapter::doubleNumber(const std::string& key) {
  static const objc::Selector s("doubleNumberForKey:error:");
  return getNumber(foreign(), s, key);
}

ns::Result<void> VXDataContainerForeignAdapter::setDouble(double value, const std::string& key) {
  static const objc::Selector s("setDouble:forKey:error:");
  return put(foreign(), s, value, key);
}
