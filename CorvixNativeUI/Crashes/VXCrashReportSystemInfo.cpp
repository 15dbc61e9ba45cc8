/*
 * Stores three machine strings and exposes them to the Objective-C bridge. Both bridge
 * initialisers and both make overloads end in initWithValues, which sets all three fields
 * together. The getters then hand out what was stored, so an instance does not follow later
 * changes in the system information it was read from.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportSystemInfo.h"

#include "CorvixNativeUI/Crashes/CrashReportArguments.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXCrashReportSystemInfo;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      {"initWithSystemInformation:",
       [](Self& self, const objc::Value& information) {
         // Reading goes through make, so the bridge uses the same reading order as C++ callers.
         // The temporary object's strings are then copied into self.
         const auto from = crashreport::requiredObject<VXSystemInformation>(
             information, "-[VXCrashReportSystemInfo initWithSystemInformation:]");
         const auto read = Self::make(*from);
         self.initWithValues(read->osVersion(), read->modelIdentifier(), read->processorName());
       }},
      {"initWithOSVersion:modelIdentifier:processorName:",
       [](Self& self, const objc::Value& version, const objc::Value& model, const objc::Value& processor) {
         constexpr const char* selector = "-[VXCrashReportSystemInfo initWithOSVersion:modelIdentifier:processorName:]";
         self.initWithValues(crashreport::requiredString(version, selector), crashreport::requiredString(model, selector),
                             crashreport::requiredString(processor, selector));
       }},
      {"osVersion", &Self::osVersion},
      {"modelIdentifier", &Self::modelIdentifier},
      {"processorName", &Self::processorName},
  };
}

}  // namespace

VX_CLASS(VXCrashReportSystemInfo, .instanceMethods = methods(), .classMethods = {{"empty", &Self::empty}});

objc::Ref<Self> Self::make(std::string osVersion, std::string modelIdentifier, std::string processorName) {
  auto info = std::make_shared<Self>();
  info->initWithValues(std::move(osVersion), std::move(modelIdentifier), std::move(processorName));
  return info;
}

objc::Ref<Self> Self::make(const VXSystemInformation& information) {
  // The locals fix the reading order, because C++ leaves the evaluation order of function
  // arguments open. The processor is read only after both exist.
  std::string osVersion = information.osVersion();
  std::string model = information.modelIdentifier();
  return make(std::move(osVersion), std::move(model), information.cpuBrand());
}

const objc::Ref<Self>& Self::empty() {
  // Built on the first call and shared by every caller afterwards, so calling initWithValues on it
  // would change it for all holders.
  static const objc::Ref<Self> instance = make("", "", "");
  return instance;
}

void Self::initWithValues(std::string osVersion, std::string modelIdentifier, std::string processorName) {
  osVersion_ = std::move(osVersion);
  modelIdentifier_ = std::move(modelIdentifier);
  processorName_ = std::move(processorName);
}
