/*
 * Imitates a managed object towards native code by answering selectors from a small graph of
 * nodes. A node stands for the object, a type, a property or a value, and is the context of one
 * foreign object; answer() records each selector and dispatches on the node's role. The state owns
 * the nodes, so the fake must outlive any use of its handles. To get a proxy, a handle is sent to
 * a registered receiver class, which leaves the converted value in a shared variable for
 * received() to collect.
 */
#include "testsupport/FakeDotNETObject.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Filled by take: and emptied by received(). It is shared by all fakes, so one hand-over must
// finish before the next begins.
objc::Value lastReceived;

// The way in for handles: the managed program hands objects to native code by sending them.
const objc::ClassRegistration receiver{{
    .name = "TestDotNETReceiver",
    .classMethods = {{"take:", [](const objc::Value& value) { lastReceived = value; }}},
}};

// Decides which selectors a node answers; others get null.
enum class Role { object, type, property, value };

// The pointers self, value and error each hold one reference, which the fake's destructor
// releases. The state pointer is a plain way back to the owner.
struct Node {
  Role role;
  FakeDotNETObject::State* state;
  std::string name;
  vx_value* self = nullptr;
  vx_value* value = nullptr;  // a property's value object, a value object's platform value
  vx_value* error = nullptr;  // the error of a failing read
  // While set, a read returns the error in place of the value, and canRead answers false.
  bool failing = false;
  bool writable = true;
};

vx_value* answer(void* context, const char* selector, vx_value* const* args, size_t nargs);

}  // namespace

struct FakeDotNETObject::State {
  std::string typeName;
  std::string fullName;
  bool hasType = true;
  // Held by pointer because each node's address is the context of its foreign object and must not
  // change when the vector grows.
  std::vector<std::unique_ptr<Node>> nodes;
  // In the order they were added, which is also the order in which the type reports them.
  std::vector<Node*> properties;
  Node* object = nullptr;
  Node* type = nullptr;
  // The declared type of every property, and the type of any value that is not text.
  Node* valueType = nullptr;
  Node* stringType = nullptr;
  // Selectors sent to any node of this fake, in order, including those that got no answer.
  std::vector<std::string> calls;

  // The foreign object receives the node's address before ownership moves into the vector; the
  // move leaves that address unchanged.
  Node* add(Role role, std::string name, const char* protocol) {
    auto node = std::make_unique<Node>(Node{.role = role, .state = this, .name = std::move(name)});
    const char* const protocols[] = {protocol};
    node->self = vx_foreign_object(protocols, 1, answer, node.get());
    nodes.push_back(std::move(node));
    return nodes.back().get();
  }

  // An unknown name throws, so a misspelt property in a test does not go unnoticed.
  Node* property(const std::string& name) {
    for (Node* p : properties)
      if (p->name == name) return p;
    throw std::invalid_argument("FakeDotNETObject: no property " + name);
  }

  Node* addProperty(const std::string& name) {
    Node* p = add(Role::property, name, "VXDotNETPropertyProtocol");
    properties.push_back(p);
    return p;
  }
};

namespace {

vx_value* stringArray(const std::vector<std::string>& texts) {
  std::vector<vx_value*> items;
  for (const auto& t : texts) items.push_back(vx_string(t.c_str()));
  vx_value* array = vx_array(items.data(), items.size());
  // The array keeps references of its own, so the ones from vx_string() are given up here. The
  // caller owns the array.
  for (vx_value* item : items) vx_release(item);
  return array;
}

// Serves three type nodes, told apart by address: the fake's own type, the one for text and the
// general one. Only the first lists properties; the others answer with empty arrays.
vx_value* answerType(Node& node, const char* selector) {
  const FakeDotNETObject::State& state = *node.state;
  const bool own = &node == state.type;
  const bool text = &node == state.stringType;
  if (std::strcmp(selector, "name") == 0) return vx_string(own ? state.typeName.c_str() : text ? "String" : "Object");
  if (std::strcmp(selector, "fullName") == 0)
    return vx_string(own ? state.fullName.c_str() : text ? "System.String" : "System.Object");
  if (std::strcmp(selector, "propertyNames") == 0) {
    std::vector<std::string> names;
    if (own)
      for (const Node* p : state.properties) names.push_back(p->name);
    return stringArray(names);
  }
  if (std::strcmp(selector, "properties") == 0) {
    std::vector<vx_value*> items;
    // Handles are lent to the array without an extra retain, since it takes its own references.
    if (own)
      for (const Node* p : state.properties) items.push_back(p->self);
    return vx_array(items.data(), items.size());
  }
  return nullptr;
}

vx_value* answerProperty(Node& node, const char* selector, vx_value* const* args) {
  if (std::strcmp(selector, "name") == 0) return vx_string(node.name.c_str());
  // Answers pass a reference to the caller, so a stored handle is retained first, while a newly
  // made string is returned directly.
  if (std::strcmp(selector, "type") == 0) return vx_retain(node.state->valueType->self);
  if (std::strcmp(selector, "canRead") == 0) return vx_bool(!node.failing);
  if (std::strcmp(selector, "canWrite") == 0) return vx_bool(node.writable);
  if (std::strcmp(selector, "getWithTargetObject:error:") == 0) {
    // A property belongs to this fake's object alone. Any other target gets an error object as the
    // result.
    if (!vx_identical(args[0], node.state->object->self))
      return FakeDotNETObject::makeError("FakeDotNETObject", 2, "Not a property of that object");
    return vx_retain(node.failing ? node.error : node.value);
  }
  if (std::strcmp(selector, "set:withTargetObject:error:") == 0) {
    if (!node.writable || !vx_identical(args[1], node.state->object->self))
      return FakeDotNETObject::makeError("FakeDotNETObject", 1, "The property cannot be written");
    vx_release(node.value);
    node.value = vx_retain(args[0]);
    // A successful write ends the failing state: later reads give the new value and canRead
    // answers true.
    node.failing = false;
    return vx_bool(1);
  }
  return nullptr;
}

vx_value* answer(void* context, const char* selector, vx_value* const* args, size_t) {
  Node& node = *static_cast<Node*>(context);
  // Recorded before dispatch, so a selector that no role knows still appears in calls().
  node.state->calls.emplace_back(selector);
  switch (node.role) {
    case Role::object:
      if (std::strcmp(selector, "type") == 0) return node.state->hasType ? vx_retain(node.state->type->self) : nullptr;
      if (std::strcmp(selector, "objcValueWithError:") == 0) return vx_retain(node.value);
      return nullptr;
    case Role::value:
      if (std::strcmp(selector, "objcValueWithError:") == 0) return vx_retain(node.value);
      // A value's managed type: System.String for text, System.Object for anything else.
      if (std::strcmp(selector, "type") == 0)
        return vx_retain(vx_kind_of(node.value) == VX_STRING ? node.state->stringType->self : node.state->valueType->self);
      return nullptr;
    case Role::type: return answerType(node, selector);
    case Role::property: return answerProperty(node, selector, args);
  }
  return nullptr;
}

}  // namespace

FakeDotNETObject::FakeDotNETObject(std::string typeName, std::string fullName) : state_(std::make_unique<State>()) {
  state_->typeName = std::move(typeName);
  state_->fullName = std::move(fullName);
  state_->object = state_->add(Role::object, "", "VXDotNETObjectProtocol");
  state_->type = state_->add(Role::type, "", "VXDotNETTypeProtocol");
  state_->valueType = state_->add(Role::type, "", "VXDotNETTypeProtocol");
  state_->stringType = state_->add(Role::type, "", "VXDotNETTypeProtocol");
}

// A value object made by addProperty() is released twice, matching its two references: one as its
// own node's self and one as the property's value.
FakeDotNETObject::~FakeDotNETObject() {
  for (const auto& node : state_->nodes) {
    vx_release(node->self);
    vx_release(node->value);
    vx_release(node->error);
  }
}

// makeValue() only lends its handle, so the property retains it. The caller's reference to
// objcValue passes to the value node.
void FakeDotNETObject::addProperty(const std::string& name, vx_value* objcValue) {
  state_->addProperty(name)->value = vx_retain(makeValue(objcValue));
}

void FakeDotNETObject::addNullProperty(const std::string& name) {
  vx_value* nullClass = vx_class("VXDotNETNullObject");
  // The send returns a reference that belongs to the caller, so it is stored without another
  // retain.
  state_->addProperty(name)->value = vx_send(nullClass, "null", nullptr, 0, nullptr);
  vx_release(nullClass);
}

// Takes over the caller's reference, unlike addProperty(), which retains the value object it
// makes.
void FakeDotNETObject::addObjectProperty(const std::string& name, vx_value* object) {
  state_->addProperty(name)->value = object;
}

// Takes over the caller's reference to the error; each failing read hands out a further one.
void FakeDotNETObject::addFailingProperty(const std::string& name, vx_value* error) {
  Node* p = state_->addProperty(name);
  p->failing = true;
  p->error = error;
}

// From then on canWrite answers false and a write returns an error, leaving the value as it was.
void FakeDotNETObject::makeReadOnly(const std::string& name) { state_->property(name)->writable = false; }

// The object then answers null when asked for its type. The type node itself remains until
// destruction.
void FakeDotNETObject::removeType() { state_->hasType = false; }

// Takes over the reference to objcValue and returns a borrowed handle, valid as long as this fake
// and not to be released by the caller.
vx_value* FakeDotNETObject::makeValue(vx_value* objcValue) {
  Node* v = state_->add(Role::value, "", "VXDotNETObjectProtocol");
  v->value = objcValue;
  return v->self;
}

vx_value* FakeDotNETObject::handle() const { return state_->object->self; }

objc::Ref<VXDotNETObjectProtocol> FakeDotNETObject::proxy() const { return proxyOf(handle()); }

objc::Ref<VXDotNETObjectProtocol> FakeDotNETObject::proxyOf(vx_value* handle) {
  return objc::from<objc::Ref<VXDotNETObjectProtocol>>(received(handle));
}

std::vector<std::string> FakeDotNETObject::calls() const { return state_->calls; }

// The send has run take: by the time it returns, so the value is ready. Exchanging it for an empty
// one keeps the shared variable from holding the object any longer.
objc::Value FakeDotNETObject::received(vx_value* handle) {
  vx_value* cls = vx_class("TestDotNETReceiver");
  vx_value* const args[] = {handle};
  vx_release(vx_send(cls, "take:", args, 1, nullptr));
  vx_release(cls);
  return std::exchange(lastReceived, objc::Value());
}

// The caller owns the error returned. The arguments, the text and the class are released here once
// the error has been made.
vx_value* FakeDotNETObject::makeError(const char* domain, int64_t code, const char* description) {
  vx_value* cls = vx_class("NSError");
  const char* const keys[] = {"NSLocalizedDescription"};
  vx_value* text = vx_string(description);
  vx_value* info = vx_dictionary(keys, &text, 1);
  vx_value* const args[] = {vx_string(domain), vx_int(code), info};
  vx_value* error = vx_send(cls, "errorWithDomain:code:userInfo:", args, 3, nullptr);
  for (vx_value* a : args) vx_release(a);
  vx_release(text);
  vx_release(cls);
  return error;
}
