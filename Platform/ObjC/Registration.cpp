/*
 * Turns the declarative tables into entries of the runtime's registry, and words the errors for
 * calls that do not fit their method. Each registration constructor hands its definition to
 * Registry, the class first, because methods are added to the Class that call returns. Native
 * callables have their arity checked when the table entry is built; raw implementations skip that
 * check and get their values unconverted through callRaw.
 */
#include "Platform/ObjC/Registration.h"

#include <fmt/format.h>

#include "Platform/ObjC/Registry.h"
#include "Platform/ObjC/Send.h"

namespace objc {

void conversionFailed(std::string_view expected, const Value& got) {
  throw ConversionError(fmt::format("expected {}, got {}", expected, kindName(got.kind())));
}

// The index counts from zero, the message from one: a failure at index 0 reads "argument 1".
void detail::argumentConversionFailed(std::size_t index, const ConversionError& error) {
  throw ConversionError(fmt::format("argument {}: {}", index + 1, error.what()));
}

Value detail::callRaw(const Method& method, const Value& self, std::span<const Value> args, ns::ErrorRef* error) {
  return target<RawImp>(method)(self, args, error);
}

// An error slot is not counted, so "parse:error:" matches a member with one parameter that returns
// a Result.
void detail::checkArity(Selector selector, std::size_t cppArguments) {
  if (selector.argumentCount() != cppArguments)
    ns::fatal(fmt::format("selector {} takes {} arguments, its implementation {}", selector.name(),
                          selector.argumentCount(), cppArguments));
}

ClassRegistration::ClassRegistration(ClassDef def) {
  Class& cls = Registry::defineClass(def.name, def.superclass, def.alloc, std::move(def.protocols));
  for (auto& m : def.instanceMethods) Registry::addMethod(cls, m.method, false);
  for (auto& m : def.classMethods) Registry::addMethod(cls, m.method, true);
  cls_ = &cls;
}

CategoryRegistration::CategoryRegistration(CategoryDef def) {
  Class& cls = Registry::extendClass(def.className);
  for (auto& m : def.instanceMethods) Registry::addMethod(cls, m.method, false);
  for (auto& m : def.classMethods) Registry::addMethod(cls, m.method, true);
}

ProtocolRegistration::ProtocolRegistration(ProtocolDef def) {
  Protocol protocol{std::move(def.name), std::move(def.inherited), {}};
  for (const auto& s : def.selectors) protocol.selectors.emplace_back(s);
  for (const auto& s : def.initializers) protocol.selectors.emplace_back(s);
  Registry::defineProtocol(std::move(protocol));
}

// A raw implementation gets the receiver as a value, so the message names its runtime class, which
// may be a subclass of the one registered.
MethodDef unavailableInit() {
  return MethodDef(Selector("init"), [](const Value& self, std::span<const Value>, ns::ErrorRef*) -> Value {
    initNotImplemented(self);
  });
}

MethodDef unavailableArchiveInit() {
  return MethodDef(Selector("initWithCoder:"), [](const Value&, std::span<const Value>, ns::ErrorRef*) -> Value {
    ns::fatal("init(coder:) has not been implemented");
  });
}

MethodDef unavailableWindowInit() {
  return MethodDef(Selector("initWithWindow:"), [](const Value& self, std::span<const Value>, ns::ErrorRef*) -> Value {
    const Class* cls = classOf(self);
    ns::fatal(fmt::format("Use of unimplemented initializer 'init(window:)' for class '{}'", cls ? cls->name() : "nil"));
  });
}

void initNotImplemented(const Value& self) {
  const Class* cls = classOf(self);
  ns::fatal(fmt::format("{}: init() has not been implemented", cls ? cls->name() : "nil"));
}

}  // namespace objc
