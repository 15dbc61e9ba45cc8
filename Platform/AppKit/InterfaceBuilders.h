#pragma once

#include <functional>
#include <string>

#include "Platform/AppKit/Window.h"

namespace ns {

// What stands in for interface files: code that builds a file's window, registered under the
// file's name. A builder connects the owner's outlets by their setters and targets actions at it.
namespace InterfaceBuilders {

using Builder = std::function<objc::Ref<Window>(const objc::Id& owner)>;
using ViewBuilder = std::function<objc::Ref<View>(const objc::Id& owner)>;

// Registers at start-up; a second builder for one name stops the program.
bool add(const std::string& name, Builder builder);
// The same for a file that holds a view (a view controller's).
bool addView(const std::string& name, ViewBuilder builder);
// The window the named file holds, built for the owner; nothing when no builder has the name.
objc::Ref<Window> build(const std::string& name, const objc::Id& owner);
// The view the named file holds, built for the owner; nothing when no view builder has the name.
objc::Ref<View> buildView(const std::string& name, const objc::Id& owner);

}  // namespace InterfaceBuilders
}  // namespace ns
