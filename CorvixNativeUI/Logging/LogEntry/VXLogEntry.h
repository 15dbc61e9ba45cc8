#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogLevel.h"
#include "CorvixNativeUI/Logging/LogEntry/VXLogViewerViewControllerResources.h"
#include "Platform/AppKit/Color.h"
#include "Platform/Base/Date.h"

// One record of the application log, as the managed program's log store hands it out: immutable,
// shared by reference, equal only to itself. Besides its fields it offers what the log viewer
// shows: the level as a word, a colour and an icon, two timestamp texts, an anonymised copy and a
// plain-text report. Any thread may read it.
class VXLogEntry final : public objc::Object {
 public:
  using Text = std::optional<std::string>;
  struct Fields {
    std::string entryID;
    ns::Date timeStamp;
    VXLogLevel severity = VXLogLevel::verbose;
    std::string localHost;
    std::string localUser;
    Text remoteURI;
    Text remoteUser;
    std::int64_t duration = 0;
    Text objectID;
    Text objectDisplayName;
    Text objectType;
    std::array<Text, 10> customFields;
    Text action;
    Text message;
    Text details;
    Text pluginID;
    Text pluginName;
    Text pluginVersion;
    Text userComment;
  };

  VXLogEntry() = default;
  static objc::Ref<VXLogEntry> make(Fields fields);
  OBJC_OBJECT

  // Set once, by the one initialiser.
  void initWithFields(Fields fields) { fields_ = std::move(fields); }
  const Fields& fields() const { return fields_; }

  const std::string& entryID() const { return fields_.entryID; }
  const ns::Date& timeStamp() const { return fields_.timeStamp; }
  VXLogLevel severity() const { return fields_.severity; }
  const std::string& localHost() const { return fields_.localHost; }
  const std::string& localUser() const { return fields_.localUser; }
  const Text& remoteURI() const { return fields_.remoteURI; }
  const Text& remoteUser() const { return fields_.remoteUser; }
  std::int64_t duration() const { return fields_.duration; }
  const Text& objectID() const { return fields_.objectID; }
  const Text& objectDisplayName() const { return fields_.objectDisplayName; }
  const Text& objectType() const { return fields_.objectType; }
  // Numbered 1 to 10.
  const Text& customField(std::size_t number) const { return fields_.customFields.at(number - 1); }
  const Text& action() const { return fields_.action; }
  const Text& message() const { return fields_.message; }
  const Text& details() const { return fields_.details; }
  const Text& pluginID() const { return fields_.pluginID; }
  const Text& pluginName() const { return fields_.pluginName; }
  const Text& pluginVersion() const { return fields_.pluginVersion; }
  const Text& userComment() const { return fields_.userComment; }

  std::string severityLabel() const;
  std::string localizedSeverityLabel(const VXLocalizer& localizer) const;
  // Calibrated RGB, one constant per level.
  const objc::Ref<ns::Color>& severityColor() const;
  const objc::Ref<ns::Image>& severityIcon(const VXLogViewerViewControllerResources& resources) const;
  // In the user's locale and time zone, with a formatter of their own: short date, medium time;
  // medium date, medium time.
  std::string shortTimestampString() const;
  std::string mediumTimestampString() const;
  // A new entry with the host, the users, the URI and the object's identity blanked (present and empty).
  objc::Ref<VXLogEntry> anonymized() const;
  // The report copied to the clipboard: version, system information, the labelled fields, details.
  std::string plainTextDescription() const;

 private:
  Fields fields_;
};
