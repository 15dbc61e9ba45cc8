/*
 * Makes the script runners' shared errors on demand and offers them to the runtime as class
 * methods. Each accessor keeps its error in a function-local static, which C++ initialises once
 * even when several threads call together, and takes the domain from errorDomain().
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunnerErrors.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXJavaScriptRunnerErrors,
         .classMethods = {
             {"notSupportedOnThisMacOSVersionError", &VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError},
             {"timeoutError", &VXJavaScriptRunnerErrors::timeoutError},
             {"synchronousRunCalledOnMainThreadError", &VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError},
         });

const std::string& VXJavaScriptRunnerErrors::errorDomain() {
  // The function's own address selects the bundle, so the domain follows the binary this code is
  // linked into.
  static const std::string domain = [] {
    const auto bundle = ns::Bundle::containingAddress(reinterpret_cast<const void*>(&VXJavaScriptRunnerErrors::errorDomain));
    return vx_errorDomainOfBundle(bundle.get());
  }();
  return domain;
}

const ns::ErrorRef& VXJavaScriptRunnerErrors::notSupportedOnThisMacOSVersionError() {
  static const ns::ErrorRef error = vx_errorWithDescription("Not supported on this version of macOS.", errorDomain(), 0);
  return error;
}

const ns::ErrorRef& VXJavaScriptRunnerErrors::timeoutError() {
  static const ns::ErrorRef error = vx_errorWithDescription("A timeout has occurred while running a script.", errorDomain(), 0);
  return error;
}

const ns::ErrorRef& VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError() {
  // Shares its domain and code 0 with the other two, so only the description or the object's
  // identity tells them apart.
  static const ns::ErrorRef error = vx_errorWithDescription(
      "VXJavaScriptRunner.synchronousRun may only be called from a background thread.", errorDomain(), 0);
  return error;
}
