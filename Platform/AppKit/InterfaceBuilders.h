#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/AppKit/Window.h"

namespace ns {

// What stands in for interface files: code that builds a file's window, registered under the
// file's name. A builder connects the owner's outlets by their setters and targets actions at it.
namespace InterfaceBuilders {

using Builder = std::function<objc::Ref<Window>(const objc::Id& owner)>;
using ViewBuilder = std::function<objc::Ref<View>(const objc::Id& owner)>;
// A file whose top-level objects are neither a window nor a view (view controllers such as a
// collection view's items, touch bars): the objects, in the file's order.
using ObjectsBuilder = std::function<objc::Array(const objc::Id& owner)>;

// Registers at start-up; a second builder for one name stops the program.
bool add(const std::string& name, Builder builder);
// The same for a file that holds a view (a view controller's).
bool addView(const std::string& name, ViewBuilder builder);
// The same for a file of other top-level objects.
bool addObjects(const std::string& name, ObjectsBuilder builder);
// Whether any builder has the name.
bool has(const std::string& name);
// The top-level objects of the named file of any kind, built for the owner: the window, the view
// or the objects; nothing when no builder has the name.
std::optional<objc::Array> buildTopLevelObjects(const std::string& name, const objc::Id& owner);
// The window the named file holds, built for the owner; nothing when no builder has the name.
objc::Ref<Window> build(const std::string& name, const objc::Id& owner);
// The view the named file holds, built for the owner; nothing when no view builder has the name.
objc::Ref<View> buildView(const std::string& name, const objc::Id& owner);

}  // namespace InterfaceBuilders
}  // namespace ns
