// Typed access under a data context, on every container.
#include "CorvixNativeUI/Data/VXDataContainer.h"

// Runs one write step under the context and folds three sources of failure into one result, in
// this order: the container refusing the context, a step that failed, and an action that was not
// run.
ns::Result<void> VXDataContainer::writeWithinContext(const objc::Ref<VXDataContext>& context, WriteStep step) {
  // The action owns its slots, so a container that runs it late writes into them harmlessly.
  struct Slots {
    // Guards the two fields below, because a container may run the action on another thread, even
    // while this call is reading them.
    std::mutex mutex;
    bool ran = false;
    ns::ErrorRef error;
  };
  const auto slots = std::make_shared<Slots>();
  // The action shares ownership of the slots and holds its own step, so it refers to nothing on
  // this call's stack.
  const Action action = [slots, step = std::move(step)](const objc::Ref<VXDataContainer>& container) {
    // A null container counts as a failed write, and the step is then not called, as it needs a
    // container to refer to.
    ns::Result<void> written = container ? step(*container) : ns::failure(VXDataContainerErrors::missingError());
    // The lock is taken after the step, so container code does not run while it is held.
    const std::lock_guard lock(slots->mutex);
    slots->ran = true;
    // Success does not clear an earlier error: failing on the first container and writing to the
    // second still reports the first error. If two runs fail, the later error stays. A null error
    // is replaced because the check below treats a null slot as no failure.
    if (!written) slots->error = VXDataContainerErrors::orMissing(std::move(written.error()));
  };
  // A refusal is reported at once, whatever the action may have recorded.
  if (auto granted = withinContext(context, action); !granted)
    return ns::failure(VXDataContainerErrors::orMissing(std::move(granted.error())));
  const std::lock_guard lock(slots->mutex);
  // The error is copied out, so a late run still finds the slots intact.
  if (slots->error) return ns::failure(slots->error);
  // Nothing was written: reporting success would hide the loss.
  if (!slots->ran) return ns::failure(unknownError());
  // Reached only when the action ran at least once and no run recorded an error.
  return {};
}

ns::Result<std::string> VXDataContainer::stringWithinContext(const std::string& key,
                                                             const objc::Ref<VXDataContext>& context) {
  // The key is captured by value: the action may run after this call has returned, when the
  // caller's string could be gone. The getters below do the same.
  return readWithinContext<std::string>(context, [key](VXDataContainer& c) { return c.string(key); });
}

ns::Result<void> VXDataContainer::setStringWithinContext(const std::string& value, const std::string& key,
                                                         const objc::Ref<VXDataContext>& context) {
  // Value and key are both copied into the step for the same reason. The step calls the setter on
  // the container it is given, which need not be this one.
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setString(value, key); });
}

ns::Result<ns::UUID> VXDataContainer::uuidWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context) {
  return readWithinContext<ns::UUID>(context, [key](VXDataContainer& c) { return c.uuid(key); });
}

ns::Result<void> VXDataContainer::setUUIDWithinContext(const ns::UUID& value, const std::string& key,
                                                       const objc::Ref<VXDataContext>& context) {
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setUUID(value, key); });
}

ns::Result<ns::Date> VXDataContainer::dateWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context) {
  // The template argument fixes the type of the result, which has to match what the plain getter
  // returns.
  return readWithinContext<ns::Date>(context, [key](VXDataContainer& c) { return c.date(key); });
}

ns::Result<void> VXDataContainer::setDateWithinContext(const ns::Date& value, const std::string& key,
                                                       const objc::Ref<VXDataContext>& context) {
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setDate(value, key); });
}

ns::Result<std::vector<std::string>> VXDataContainer::stringArrayWithinContext(const std::string& key,
                                                                               const objc::Ref<VXDataContext>& context) {
  return readWithinContext<std::vector<std::string>>(context, [key](VXDataContainer& c) { return c.stringArray(key); });
}

ns::Result<void> VXDataContainer::setStringArrayWithinContext(const std::vector<std::string>& value,
                                                              const std::string& key,
                                                              const objc::Ref<VXDataContext>& context) {
  // The whole vector is copied into the step, so changes the caller makes afterwards do not reach
  // a late write.
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setStringArray(value, key); });
}

ns::Result<ns::Data> VXDataContainer::dataWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context) {
  return readWithinContext<ns::Data>(context, [key](VXDataContainer& c) { return c.data(key); });
}

ns::Result<void> VXDataContainer::setDataWithinContext(const ns::Data& value, const std::string& key,
                                                       const objc::Ref<VXDataContext>& context) {
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setData(value, key); });
}

ns::Result<bool> VXDataContainer::boolWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context) {
  // The conversion to bool is left to boolValue on the granted container, so a stored number reads
  // the same with and without a context.
  return readWithinContext<bool>(context, [key](VXDataContainer& c) { return c.boolValue(key); });
}

ns::Result<void> VXDataContainer::setBoolWithinContext(bool value, const std::string& key,
                                                       const objc::Ref<VXDataContext>& context) {
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setBool(value, key); });
}

ns::Result<std::int32_t> VXDataContainer::int32WithinContext(const std::string& key,
                                                             const objc::Ref<VXDataContext>& context) {
  // A failed conversion inside the action surfaces as the error of this call, just as a failed
  // lookup does.
  return readWithinContext<std::int32_t>(context, [key](VXDataContainer& c) { return c.int32Value(key); });
}

ns::Result<void> VXDataContainer::setInt32WithinContext(std::int32_t value, const std::string& key,
                                                        const objc::Ref<VXDataContext>& context) {
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setInt32(value, key); });
}

ns::Result<std::int64_t> VXDataContainer::int64WithinContext(const std::string& key,
                                                             const objc::Ref<VXDataContext>& context) {
  return readWithinContext<std::int64_t>(context, [key](VXDataContainer& c) { return c.int64Value(key); });
}

ns::Result<void> VXDataContainer::setInt64WithinContext(std::int64_t value, const std::string& key,
                                                        const objc::Ref<VXDataContext>& context) {
  // Overloads are not relied on: the width is chosen by calling setInt64 by name, so the value is
  // not narrowed.
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setInt64(value, key); });
}

ns::Result<double> VXDataContainer::doubleWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context) {
  return readWithinContext<double>(context, [key](VXDataContainer& c) { return c.doubleValue(key); });
}

ns::Result<void> VXDataContainer::setDoubleWithinContext(double value, const std::string& key,
                                                         const objc::Ref<VXDataContext>& context) {
  // The step's own result goes back to writeWithinContext, which is how a refused write becomes
  // this call's failure.
  return writeWithinContext(context, [value, key](VXDataContainer& c) { return c.setDouble(value, key); });
}
