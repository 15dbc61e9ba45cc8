/*
 * Judges a finished process run for callers that differ only in their wording and error domain.
 */
#include "CorvixNativeUI/Files/HDIUtil/ToolRunCheck.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

ns::Result<void> checkToolRun(const VXSynchronousProcessResult& result, const std::string& prefix,
                              const std::string& domain, const std::string& timeoutSentence) {
  if (result.startError()) return ns::failure(result.startError());
  // Tested before the time-out, so a tool that reached its limit and then left with code 3 reports
  // the 3, not the time-out.
  if (result.exitCode() != 0)
    return ns::failure(vx_errorWithDescription(fmt::format("{} Exit Code: {}", prefix, result.exitCode()), domain,
                                               result.exitCode(),
                                               vx_errorWithDescription(result.standardErrorString().value_or("N/A"))));
  if (result.didRunIntoTimeout()) return ns::failure(vx_errorWithDescription(prefix + " " + timeoutSentence));
  return {};
}
