/*
 * Provides fake classes and objects that record each scripted send and reply from a table of
 * answers. A class must be registered before make() can create objects of it. Sends to an object
 * reach its own respond(), while sends to a class reach a script kept under the class name.
 * Optional selectors are modelled by subclasses made on demand, so that respondsToSelector tells
 * the truth for each object. One mutex guards the class tables, and each object has another for
 * its own answers and calls.
 */
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordObject.h"

#include <algorithm>
#include <list>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

struct ClassScript {
  std::map<std::string, FakeOnePasswordObject::Answer, std::less<>> answers;
  std::vector<FakeOnePasswordObject::Call> calls;
};

// The process-wide tables. variants maps a class name, with any options appended, to its runtime
// class. The registrations sit in a list because it does not move its elements as it grows, while
// variants keeps pointers taken from them.
struct Fakes {
  std::mutex mutex;
  std::map<std::string, FakeClassDef, std::less<>> definitions;
  std::map<std::string, const objc::Class*, std::less<>> variants;
  std::map<std::string, ClassScript, std::less<>> classScripts;
  std::list<objc::ClassRegistration> registrations;
};

// Built on first use, so it is ready for fake frameworks that register classes from static
// initializers while they load.
Fakes& fakes() {
  static Fakes instance;
  return instance;
}

objc::Value answerInstance(const objc::Method& method, const objc::Value& self, std::span<const objc::Value> args,
                           ns::ErrorRef* error) {
  // The cast holds because this function is installed only on classes registered here, whose
  // objects make() creates as FakeOnePasswordObject.
  return static_cast<FakeOnePasswordObject&>(**self.object()).respond(method.selector, args, error);
}

objc::Value answerClass(const objc::Method& method, const objc::Value& self, std::span<const objc::Value> args,
                        ns::ErrorRef* error) {
  return FakeOnePasswordClass::respond(self.cls()->name(), method.selector, args, error);
}

objc::Value makeInstance(const objc::Value& self, std::span<const objc::Value>, ns::ErrorRef*) {
  return objc::Value(FakeOnePasswordObject::make(self.cls()->name()));
}

// makeInstance only gives the definition a function to be built from; the next line puts the given
// imp in its place.
objc::MethodDef scripted(const std::string& selector, objc::Imp imp) {
  objc::MethodDef def(objc::Selector(selector), &makeInstance);
  def.method.imp = imp;
  return def;
}

std::vector<objc::MethodDef> instanceMethods(const std::vector<std::string>& selectors) {
  std::vector<objc::MethodDef> methods;
  for (const auto& selector : selectors) methods.push_back(scripted(selector, &answerInstance));
  return methods;
}

}  // namespace

void registerFakeClass(const FakeClassDef& def) {
  Fakes& f = fakes();
  std::lock_guard lock(f.mutex);
  // A repeated registration is ignored and the first definition stays in force.
  if (f.definitions.contains(def.name)) return;
  f.definitions.emplace(def.name, def);
  std::vector<objc::ClassMethodDef> classMethods{{objc::Selector("new"), &makeInstance}};
  for (const auto& selector : def.classSelectors) {
    objc::ClassMethodDef method(objc::Selector(selector), &makeInstance);
    method.method.imp = &answerClass;
    classMethods.push_back(std::move(method));
  }
  const auto& registration = f.registrations.emplace_back(objc::ClassDef{
      .name = def.name, .instanceMethods = instanceMethods(def.selectors), .classMethods = std::move(classMethods)});
  // The class without options is stored under its plain name, so make() finds it without creating
  // a subclass.
  f.variants.emplace(def.name, &registration.cls());
}

objc::Ref<FakeOnePasswordObject> FakeOnePasswordObject::make(std::string_view className,
                                                             const std::vector<std::string>& optional) {
  Fakes& f = fakes();
  std::lock_guard lock(f.mutex);
  const auto definition = f.definitions.find(className);
  if (definition == f.definitions.end()) ns::fatal("no loaded fake framework registered " + std::string(className));
  std::vector<std::string> options = optional;
  // Sorting makes the variant's name independent of the caller's order: "queue" with
  // "dbOperationQueue" gives "OP4Database+dbOperationQueue+queue" either way, and so one class.
  std::ranges::sort(options);
  std::string name(className);
  for (const auto& option : options) {
    // An option the class did not register ends the process, so a misspelled selector in a test
    // cannot pass unnoticed.
    if (std::ranges::find(definition->second.optionalSelectors, option) == definition->second.optionalSelectors.end())
      ns::fatal(std::string(className) + " has no optional selector " + option);
    name += "+" + option;
  }
  auto variant = f.variants.find(name);
  if (variant == f.variants.end()) {
    // The subclass adds only the optional selectors and inherits the rest from the registered
    // class.
    const auto& registration = f.registrations.emplace_back(
        objc::ClassDef{.name = name, .superclass = std::string(className), .instanceMethods = instanceMethods(options)});
    variant = f.variants.emplace(name, &registration.cls()).first;
  }
  return std::make_shared<FakeOnePasswordObject>(*variant->second);
}

void FakeOnePasswordObject::answer(const std::string& selector, objc::Value value) {
  answer(selector, [value = std::move(value)](std::span<const objc::Value>, ns::ErrorRef*) { return value; });
}

// A later script for the same selector replaces the earlier one. It does not make the object
// respond to a selector its class lacks.
void FakeOnePasswordObject::answer(const std::string& selector, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[selector] = std::move(answer);
}

// Returns a copy, so the caller can read it while other threads go on sending.
std::vector<FakeOnePasswordObject::Call> FakeOnePasswordObject::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> FakeOnePasswordObject::selectorsCalled() const {
  std::vector<std::string> selectors;
  for (const auto& call : calls()) selectors.push_back(call.selector);
  return selectors;
}

// Clears only the record; the scripted answers stay.
void FakeOnePasswordObject::forgetCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// Records the send even when no answer is scripted, in which case the reply is nil.
objc::Value FakeOnePasswordObject::respond(objc::Selector selector, std::span<const objc::Value> args,
                                           ns::ErrorRef* error) {
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({selector.name(), {args.begin(), args.end()}});
    // The answer is copied under the lock and run after it is released, so a script may itself use
    // this object.
    if (const auto it = answers_.find(selector.name()); it != answers_.end()) answer = it->second;
  }
  return answer ? answer(args, error) : objc::Value();
}

// Takes effect for sends only if the selector is among the class's registered classSelectors.
void FakeOnePasswordClass::answer(const std::string& className, const std::string& selector,
                                  FakeOnePasswordObject::Answer answer) {
  Fakes& f = fakes();
  std::lock_guard lock(f.mutex);
  f.classScripts[className].answers[selector] = std::move(answer);
}

std::vector<FakeOnePasswordObject::Call> FakeOnePasswordClass::calls(const std::string& className) {
  Fakes& f = fakes();
  std::lock_guard lock(f.mutex);
  // A class that was never sent anything gets an empty script here, so the result is an empty
  // list.
  return f.classScripts[className].calls;
}

objc::Value FakeOnePasswordClass::respond(const std::string& className, objc::Selector selector,
                                          std::span<const objc::Value> args, ns::ErrorRef* error) {
  FakeOnePasswordObject::Answer answer;
  {
    Fakes& f = fakes();
    std::lock_guard lock(f.mutex);
    auto& script = f.classScripts[className];
    script.calls.push_back({selector.name(), {args.begin(), args.end()}});
    if (const auto it = script.answers.find(selector.name()); it != script.answers.end()) answer = it->second;
  }
  // Must run outside the lock: the initWithURL: script calls make(), which takes the same
  // non-recursive mutex and would otherwise deadlock.
  return answer ? answer(args, error) : objc::Value();
}
