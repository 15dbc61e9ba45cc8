#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// A scripted stand-in for one of 1Password's objects, for tests only. Its class is registered by
// the fake framework that holds it (registerFakeClass), so it exists only once that framework is
// loaded. Every call is recorded; a selector without a scripted answer answers nil.
class FakeOnePasswordObject final : public objc::Object {
 public:
  using Answer = std::function<objc::Value(std::span<const objc::Value> args, ns::ErrorRef* error)>;
  struct Call {
    std::string selector;
    std::vector<objc::Value> args;
  };

  // An object of the registered fake class that also answers the listed optional selectors; a
  // programming error when no loaded framework registered the class or it has no such option.
  static objc::Ref<FakeOnePasswordObject> make(std::string_view className, const std::vector<std::string>& optional = {});

  const objc::Class& objcClass() const override { return *class_; }
  explicit FakeOnePasswordObject(const objc::Class& cls) : class_(&cls) {}

  void answer(const std::string& selector, objc::Value value);
  void answer(const std::string& selector, Answer answer);
  std::vector<Call> calls() const;
  std::vector<std::string> selectorsCalled() const;
  void forgetCalls();

  objc::Value respond(objc::Selector selector, std::span<const objc::Value> args, ns::ErrorRef* error);

 private:
  const objc::Class* class_;
  mutable std::mutex mutex_;
  std::map<std::string, Answer, std::less<>> answers_;
  std::vector<Call> calls_;
};

// The class side of a fake class: scripted answers and recorded calls of its class selectors.
class FakeOnePasswordClass {
 public:
  static void answer(const std::string& className, const std::string& selector, FakeOnePasswordObject::Answer answer);
  static std::vector<FakeOnePasswordObject::Call> calls(const std::string& className);
  static objc::Value respond(const std::string& className, objc::Selector selector, std::span<const objc::Value> args,
                             ns::ErrorRef* error);
};

// What a fake framework registers when it is loaded: the class with its instance selectors, the
// selectors only some of its objects answer, and its class selectors. Instances are made by the
// class selector "new" (so also from C). A second copy of a framework registers nothing again.
struct FakeClassDef {
  std::string name;
  std::vector<std::string> selectors;
  std::vector<std::string> optionalSelectors = {};
  std::vector<std::string> classSelectors = {};
};
void registerFakeClass(const FakeClassDef& def);
