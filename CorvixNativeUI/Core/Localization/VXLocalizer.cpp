#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXLocalizer", .selectors = {"localize:", "localize:arguments:"}}};
const objc::AdapterRegistration<VXLocalizer, VXLocalizerForeignAdapter> adapter{"VXLocalizer"};

}  // namespace

std::string VXLocalizer::localizeDotNETFormatString(const std::string& key, const std::vector<std::string>& arguments) const {
  const std::vector<objc::Value> values(arguments.begin(), arguments.end());
  auto filled = vx_dotNETFormat(localize(key), values);
  return filled ? std::move(*filled) : key;
}

// A foreign localizer that answers nil is read as having no translation.
std::string VXLocalizerForeignAdapter::localize(const std::string& key) const {
  return objc::send<std::optional<std::string>>(foreign().self(), "localize:", key).value_or(key);
}

std::string VXLocalizerForeignAdapter::localize(const std::string& key, const std::vector<std::string>& arguments) const {
  return objc::send<std::optional<std::string>>(foreign().self(), "localize:arguments:", key, arguments).value_or(key);
}
