#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Data/VXDataContainer.h"

// A data container that keeps its values in memory, records every call and can be told how to answer:
// a key can fail with a given error, and a context can be refused, granted without running the
// action, granted with the action run on other containers, or granted with the action run later.
class InMemoryDataContainer final : public objc::Object, public VXDataContainer {
 public:
  InMemoryDataContainer() : InMemoryDataContainer(ns::UUID::random()) {}
  explicit InMemoryDataContainer(ns::UUID id) : id_(id) {}
  static objc::Ref<InMemoryDataContainer> make(ns::UUID id = ns::UUID::random()) {
    return std::make_shared<InMemoryDataContainer>(id);
  }
  OBJC_OBJECT

  // The stored values, of any kind, as the setters store them.
  void put(const std::string& key, objc::Value value);
  std::optional<objc::Value> stored(const std::string& key) const;
  // Every getter and setter of the key fails with this error from now on.
  void failKey(const std::string& key, ns::ErrorRef error);

  void setDataKind(objc::Ref<VXDataKind> kind);
  void setDataType(objc::Ref<VXDataType> type);
  void setCanHaveChildren(bool canHaveChildren);
  // Makes this container the child's parent; the child joins this container's store.
  void addChild(const objc::Ref<InMemoryDataContainer>& child);
  std::vector<objc::Ref<InMemoryDataContainer>> childContainers() const;
  void setDataStore(const objc::Ref<VXDataStore>& store);

  // How withinContext:action:error: answers. By default it grants the access and runs the action once
  // with this container.
  void refuseContexts(ns::ErrorRef error);
  // Grants the access and runs the action once with each container in turn; none: never runs it.
  void runActionWith(std::vector<objc::Ref<VXDataContainer>> containers);
  // Grants the access but keeps the action, to be run on this container by runDeferredActions().
  void deferActions();
  // Judges each context by its type and data: one the rule rejects is refused with the error; one
  // it accepts is answered as set above.
  void grantContextsWhen(std::function<bool(VXDataContext& context)> rule, ns::ErrorRef refusal);
  // The parent and the children are refused with this error from now on.
  void failTree(ns::ErrorRef error);
  void runDeferredActions();
  objc::Ref<VXDataContext> lastContext() const;

  // The calls so far: the selector and, after a space, the key or the context's type.
  std::vector<std::string> calls() const;

  ns::UUID id() override;
  objc::Ref<VXDataKind> dataKind() override;
  objc::Ref<VXDataType> dataType() override;
  objc::Ref<VXDataStore> dataStore() override;
  bool canHaveChildren() override;
  ns::Result<objc::Ref<VXDataContainer>> parent() override;
  ns::Result<objc::Ref<VXDataContainer>> root() override;
  ns::Result<std::vector<objc::Ref<VXDataContainer>>> children() override;
  ns::Result<void> withinContext(const objc::Ref<VXDataContext>& context, const Action& action) override;

  ns::Result<std::string> string(const std::string& key) override;
  ns::Result<void> setString(const std::string& value, const std::string& key) override;
  ns::Result<ns::UUID> uuid(const std::string& key) override;
  ns::Result<void> setUUID(const ns::UUID& value, const std::string& key) override;
  ns::Result<ns::Date> date(const std::string& key) override;
  ns::Result<void> setDate(const ns::Date& value, const std::string& key) override;
  ns::Result<std::vector<std::string>> stringArray(const std::string& key) override;
  ns::Result<void> setStringArray(const std::vector<std::string>& value, const std::string& key) override;
  ns::Result<ns::Data> data(const std::string& key) override;
  ns::Result<void> setData(const ns::Data& value, const std::string& key) override;
  ns::Result<objc::Value> boolNumber(const std::string& key) override;
  ns::Result<void> setBool(bool value, const std::string& key) override;
  ns::Result<objc::Value> int32Number(const std::string& key) override;
  ns::Result<void> setInt32(std::int32_t value, const std::string& key) override;
  ns::Result<objc::Value> int64Number(const std::string& key) override;
  ns::Result<void> setInt64(std::int64_t value, const std::string& key) override;
  ns::Result<objc::Value> doubleNumber(const std::string& key) override;
  ns::Result<void> setDouble(double value, const std::string& key) override;

 private:
  enum class ContextAnswer { runOnSelf, runOnOthers, defer, refuse };

  template <class T>
  ns::Result<T> read(const char* selector, const std::string& key);
  ns::Result<objc::Value> readNumber(const char* selector, const std::string& key);
  ns::Result<void> write(const char* selector, const std::string& key, objc::Value value);
  void record(const char* selector, const std::string& argument);

  mutable std::mutex mutex_;
  const ns::UUID id_;
  objc::Ref<VXDataKind> dataKind_ = VXDataKind::none();
  objc::Ref<VXDataType> dataType_ = VXDataType::none();
  bool canHaveChildren_ = false;
  objc::Weak<VXDataStore> dataStore_;
  objc::Weak<InMemoryDataContainer> parent_;
  std::vector<objc::Ref<InMemoryDataContainer>> children_;
  std::map<std::string, objc::Value, std::less<>> values_;
  std::map<std::string, ns::ErrorRef, std::less<>> failures_;
  ContextAnswer contextAnswer_ = ContextAnswer::runOnSelf;
  ns::ErrorRef contextError_;
  std::vector<objc::Ref<VXDataContainer>> actionContainers_;
  std::vector<Action> deferred_;
  objc::Ref<VXDataContext> lastContext_;
  std::function<bool(VXDataContext&)> contextRule_;
  ns::ErrorRef ruleRefusal_;
  ns::ErrorRef treeError_;
  std::vector<std::string> calls_;
};
