/*
 * Defines the categories that name the source of a log message: a string wrapper with a list of
 * shared instances. The list is a macro that applies another macro to each entry; it is expanded
 * here to declare the accessors and in the source file to define them, so a new entry gets both.
 * An entry's first item must be a valid C++ identifier, hence the underscore in "export_", as
 * export is a keyword.
 */
#pragma once

#include "CorvixNativeUI/Core/Values/VXStringWrapper.h"

// The shared categories: constant name and text.
#define VX_LOG_CATEGORIES(X)                  \
  X(application, "Application")               \
  X(process, "Process")                       \
  X(connect, "Connect")                       \
  X(disconnect, "Disconnect")                 \
  X(dashboard, "Dashboard")                   \
  X(overview, "Overview")                     \
  X(file, "File")                             \
  X(edit, "Edit")                             \
  X(import, "Import")                         \
  X(export_, "Export")                        \
  X(grouppolicy, "Group Policy")              \
  X(connectionManager, "Connections Manager") \
  X(pluginManager, "Plugin Manager")          \
  X(plugin, "Plugin")                         \
  X(tasksManager, "Tasks Manager")            \
  X(task, "Task")                             \
  X(store, "Store")                           \
  X(language, "Language")                     \
  X(resource, "Resource")                     \
  X(scripting, "Scripting")                   \
  X(eventHub, "Event Hub")                    \
  X(memory, "Memory")                         \
  X(debug, "##### DEBUG #####")               \
  X(corvaneServer, "Corvane Server")          \
  X(secureGateway, "Secure Gateway")

// Names the source of a log message. Any text is a category; the shared ones are made once.
class VXLogCategory final : public VXStringWrapper {
 public:
  using VXStringWrapper::VXStringWrapper;
  // Makes a new object on each call, even for the text of a shared category, so compare categories
  // with isEqual rather than by pointer.
  static objc::Ref<VXLogCategory> make(std::string rawValue) {
    return std::make_shared<VXLogCategory>(std::move(rawValue));
  }

  OBJC_OBJECT

#define VX_DECLARE_CATEGORY(name, text) static const objc::Ref<VXLogCategory>& name();
  VX_LOG_CATEGORIES(VX_DECLARE_CATEGORY)
#undef VX_DECLARE_CATEGORY
};
