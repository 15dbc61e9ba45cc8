#pragma once

#include <string>

#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessResult.h"
#include "Platform/ObjC/Error.h"

// How the disk-image and archive tools judge a finished run, the first that applies: a start error
// is passed on unchanged; a non-zero exit code fails with "<prefix> Exit Code: <code>" in the
// domain, the code as the error's, and the standard-error text (or "N/A") as the underlying
// error; a run that reached its time-out fails with "<prefix> <timeoutSentence>", code 0.
ns::Result<void> checkToolRun(const VXSynchronousProcessResult& result, const std::string& prefix,
                              const std::string& domain, const std::string& timeoutSentence);
