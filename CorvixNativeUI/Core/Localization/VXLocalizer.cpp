/*
 * Fills the numbered placeholders of a localized text and registers the localizer protocol with
 * the runtime.
 */
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"

std::string VXLocalizer::localizeDotNETFormatString(const std::string& key, const std::vector<std::string>& arguments) const {
  const std::vector<objc::Value> values(arguments.begin(), arguments.end());
  // localize is virtual, so a subclass or foreign localizer supplies the text to fill.
  auto filled = vx_dotNETFormat(localize(key), values);
  return filled ? std::move(*filled) : key;
}

OBJC_PROTOCOL(VXLocalizer, VX_LOCALIZER_PROTOCOL, VXLocalizerForeignAnswers);
