/*
 * Runs the helper from start to exit status: prepare the process, check the argument, find and
 * load the 1Password frameworks, then enter the application's loop with a delegate made from the
 * server name. Each failure before the loop is told apart by its status: 1 for a missing name, 51
 * for no application found, 52 for frameworks that did not load.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividMain.h"

#include <string>

#include "DovAvuvirerErivid/DovAvuvirerErividIPCAppDelegate.h"
#include "DovAvuvirerErivid/DovAvuvirerErividStartUp.h"
#include "OnePasswordKit/Loader/OPKLoader.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/SystemLog.h"

int helperMain(int argc, char** argv) {
  // Comes first because the parent must be recorded while it is still the process that started the
  // helper.
  prepareHelperProcess();
  const auto& application = ns::Application::shared();
  if (argc < 2) {
    ns::logLine("Corvix_DovAvuvirerErivid: IPC Server Name not specified.");
    return 1;
  }
  const auto& loader = OPKLoader::sharedLoader();
  const auto bundle = loader->validOnePasswordAppBundleURL();
  if (!bundle) {
    ns::logLine("Corvix_DovAvuvirerErivid: Failed to locate 1Password application.)");
    return 51;
  }
  ns::ErrorRef error;
  if (!loader->loadOnePasswordFrameworks(bundle, &error)) {
    // The log line depends on a description being present; the status is 52 either way.
    if (error && !error->localizedDescription().empty())
      ns::logLine("Corvix_DovAvuvirerErivid: Failed to load 1Password frameworks. " + error->localizedDescription());
    return 52;
  }
  // The application holds its delegate weakly.
  const auto delegate = DovAvuvirerErividIPCAppDelegate::make(argv[1]);
  // The local delegate reference stays in scope until run returns, which keeps the delegate alive
  // for the whole loop.
  application->setDelegate(delegate);
  application->run();
  return 0;
}
