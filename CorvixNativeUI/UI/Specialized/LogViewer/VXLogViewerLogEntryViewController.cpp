/*
 * Shows one log entry, or a cleared pane, in the controls that the interface builder connects.
 * Loading the view applies the localized labels and clears the values; after that each setLogEntry
 * copies the entry into a displayable form and writes it to the outlets. The initializer has to
 * come first, since labels need the localizer and values the resources. All of it belongs to the
 * main thread.
 */
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerLogEntryViewController.h"

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXLogViewerLogEntryViewController;

// What one entry, or none, looks like in the pane.
struct VXDisplayableLogEntry {
  std::string severity;
  objc::Ref<ns::Color> severityColor;
  objc::Ref<ns::Image> severityIcon;
  std::string dateAndTime;
  std::string action;
  std::string objectID;
  std::string objectName;
  std::string objectType;
  std::string localUser;
  std::string localHost;
  std::string remoteUser;
  std::string uri;
  std::string pluginName;
  std::string pluginVersion;
  std::string pluginID;
  std::string message;
  std::string details;

  // Accepts the all-zero identifier with and without braces.
  static bool isZeroIdentifier(const std::string& text) {
    return text == "{00000000-0000-0000-0000-000000000000}" || text == "00000000-0000-0000-0000-000000000000";
  }
  // A missing identifier and an all-zero one both become empty text, so the pane shows a blank
  // instead of a row of zeros.
  static std::string identifier(const VXLogEntry::Text& text) {
    return text && !isZeroIdentifier(*text) ? *text : "";
  }

  // Turns absent texts into empty ones, so show can write every field without checking. Without an
  // entry only the colour needs a value: the strings stay empty and the icon null, which is what
  // clears the pane.
  VXDisplayableLogEntry(const objc::Ref<VXLogEntry>& entry, const VXLogViewerViewControllerResources& resources) {
    if (!entry) {
      severityColor = ns::Color::system("textColor");
      return;
    }
    const auto text = [](const VXLogEntry::Text& value) { return value.value_or(""); };
    severity = entry->severityLabel();
    severityColor = entry->severityColor();
    severityIcon = entry->severityIcon(resources);
    dateAndTime = entry->mediumTimestampString();
    action = text(entry->action());
    objectID = identifier(entry->objectID());
    objectName = text(entry->objectDisplayName());
    objectType = text(entry->objectType());
    localUser = entry->localUser();
    localHost = entry->localHost();
    remoteUser = text(entry->remoteUser());
    uri = text(entry->remoteURI());
    pluginName = text(entry->pluginName());
    pluginVersion = text(entry->pluginVersion());
    pluginID = identifier(entry->pluginID());
    message = text(entry->message());
    details = text(entry->details());
  }
};

// The list is built in a function because the outlet macro appends two entries for each outlet to
// the fixed ones.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithLocalizer:resources:", &C::initWithLocalizer},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXLogViewerLogEntryViewController: init(nibName:bundle:) is not available");
       }},
      {"localizer", &C::localizer},
      {"resources", &C::resources},
      {"logEntry", &C::logEntry},
      {"setLogEntry:", &C::setLogEntry},
      {"viewDidLoad", &C::viewDidLoad},
      {"textViewMessage", &C::textViewMessage},
      {"setTextViewMessage:", &C::setTextViewMessage},
      {"textViewDetails", &C::textViewDetails},
      {"setTextViewDetails:", &C::setTextViewDetails},
  };
// Gives each outlet a getter and a setter selector: textFieldURI yields "textFieldURI" and
// "setTextFieldURI:". The capitalised name is passed separately because the preprocessor cannot
// change case.
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_LOG_VIEWER_LOG_ENTRY_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

}  // namespace

OBJC_CLASS(VXLogViewerLogEntryViewController, "CorvixNativeUI.VXLogViewerLogEntryViewController",
           .alloc = objc::allocate<VXLogViewerLogEntryViewController>, .superclass = "NSViewController",
           .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogViewerViewControllerResources> resources) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer), std::move(resources));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogViewerViewControllerResources> resources) {
  NS_MAIN_THREAD_ONLY();
  // Tested before the moves, so a refused call leaves the controller's fields untouched.
  if (!localizer || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXLogViewerLogEntryViewController initWithLocalizer:resources:]: a localizer and resources "
                        "are required");
  localizer_ = std::move(localizer);
  resources_ = std::move(resources);
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // The selector is registered, so this can be called again from outside; a repeat must not wipe
  // the entry on show.
  if (didLoad_) return;
  // Set before setLogEntry below, which updates the controls only when the flag is true. In the
  // other order the values would not be cleared.
  didLoad_ = true;
  applyLabels();
  setLogEntry(nullptr);
}

void C::applyLabels() {
  const std::pair<const objc::Weak<ns::TextField>*, const char*> labels[] = {
      {&textFieldSeverityLabel_, "Severity"},         {&textFieldDateAndTimeLabel_, "Date and Time"},
      {&textFieldActionLabel_, "Action"},             {&textFieldObjectIDLabel_, "Object ID"},
      {&textFieldObjectNameLabel_, "Object Name"},    {&textFieldObjectTypeLabel_, "Object Type"},
      {&textFieldLocalUserLabel_, "Local User"},      {&textFieldLocalHostLabel_, "Local Host"},
      {&textFieldRemoteUserLabel_, "Remote User"},    {&textFieldURILabel_, "URI"},
      {&textFieldPluginNameLabel_, "Plugin Name"},    {&textFieldPluginVersionLabel_, "Plugin Version"},
      {&textFieldPluginIDLabel_, "Plugin ID"},        {&textFieldMessageLabel_, "Message"},
      {&textFieldDetailsLabel_, "Details"},
  };
  // An outlet that is not connected, or whose control is gone, is skipped. The colon is added
  // after localizing, so the lookup key is the bare text, "Severity" and not "Severity:".
  for (const auto& [outlet, text] : labels)
    if (const auto field = outlet->lock()) field->setStringValue(localizer_->localize(text) + ":");
}

void C::setLogEntry(const objc::Ref<VXLogEntry>& entry) {
  NS_MAIN_THREAD_ONLY();
  // Null is a valid entry and clears the pane.
  logEntry_ = entry;
  if (didLoad_) show();
}

void C::show() {
  // The table below points into this local, so it has to live until the loops are done.
  const VXDisplayableLogEntry shown(logEntry_, *resources_);
  if (const auto field = textFieldSeverity_.lock()) {
    field->setStringValue(shown.severity);
    // The tooltip repeats the value, so text too long for its field can still be read in full.
    field->setToolTip(shown.severity);
    field->setTextColor(shown.severityColor);
  }
  if (const auto icon = imageViewSeverity_.lock()) icon->setImage(shown.severityIcon);
  // Severity is handled apart from these because it also takes the entry's colour; the other
  // fields keep the colour they have.
  const std::pair<const objc::Weak<ns::TextField>*, const std::string*> values[] = {
      {&textFieldDateAndTime_, &shown.dateAndTime}, {&textFieldAction_, &shown.action},
      {&textFieldObjectID_, &shown.objectID},       {&textFieldObjectName_, &shown.objectName},
      {&textFieldObjectType_, &shown.objectType},   {&textFieldLocalUser_, &shown.localUser},
      {&textFieldLocalHost_, &shown.localHost},     {&textFieldRemoteUser_, &shown.remoteUser},
      {&textFieldURI_, &shown.uri},                 {&textFieldPluginName_, &shown.pluginName},
      {&textFieldPluginVersion_, &shown.pluginVersion}, {&textFieldPluginID_, &shown.pluginID},
  };
  for (const auto& [outlet, text] : values)
    if (const auto field = outlet->lock()) {
      field->setStringValue(*text);
      field->setToolTip(*text);
    }
  // The text views read like the value fields.
  const auto dateField = textFieldDateAndTime_.lock();
  // Without a date field, the small system font and the standard label colour are used instead.
  const auto font = dateField ? dateField->font() : ns::Font::systemFont(ns::Font::smallSystemFontSize);
  const auto color = dateField ? dateField->textColor() : ns::Color::system("labelColor");
  // The text views are held strongly, so a plain null test replaces the lock needed for the weak
  // outlets.
  for (const auto& [view, text] : {std::pair{textViewMessage_, &shown.message}, std::pair{textViewDetails_, &shown.details}})
    if (view) {
      view->setString(*text);
      view->setFont(font);
      view->setTextColor(color);
    }
}
