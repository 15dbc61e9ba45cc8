/*
 * Registers the result class with the runtime and holds the two parts of it that need more than a
 * field access. Both shorter initializers go through the full one, so the five fields are always
 * set together. The string getters go through one conversion that gives text or nothing.
 */
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessResult.h"

#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSynchronousProcessResult,
         .instanceMethods = {
              {"startError", &VXSynchronousProcessResult::startError},
              {"exitCode", &VXSynchronousProcessResult::exitCode},
              {"didRunIntoTimeout", &VXSynchronousProcessResult::didRunIntoTimeout},
              {"standardOut", &VXSynchronousProcessResult::standardOut},
              {"standardError", &VXSynchronousProcessResult::standardError},
              {"initWithStartError:exitCode:didRunIntoTimeout:standardOut:standardError:",
               &VXSynchronousProcessResult::initWithStartError},
              {"initWithExitCode:didRunIntoTimeout:standardOut:standardError:",
               [](VXSynchronousProcessResult& self, std::int32_t exitCode, bool didRunIntoTimeout,
                  std::optional<ns::Data> standardOut, std::optional<ns::Data> standardError) {
                 // A null start error is what marks a child that did start.
                 self.initWithStartError(nullptr, exitCode, didRunIntoTimeout, std::move(standardOut),
                                         std::move(standardError));
               }},
              {"initWithStartError:",
               [](VXSynchronousProcessResult& self, ns::ErrorRef startError) {
                 // The 0 here is only a filler: a reader must look at startError before taking
                 // exit code 0 as success.
                 self.initWithStartError(std::move(startError), 0, false, std::nullopt, std::nullopt);
               }},
              objc::unavailableInit(),
              {"standardOutString", &VXSynchronousProcessResult::standardOutString},
              {"standardErrorString", &VXSynchronousProcessResult::standardErrorString},
          });

// Overwrites all five fields, so nothing from an earlier state of the instance remains.
void VXSynchronousProcessResult::initWithStartError(ns::ErrorRef startError, std::int32_t exitCode,
                                                    bool didRunIntoTimeout, std::optional<ns::Data> standardOut,
                                                    std::optional<ns::Data> standardError) {
  startError_ = std::move(startError);
  exitCode_ = exitCode;
  didRunIntoTimeout_ = didRunIntoTimeout;
  standardOut_ = std::move(standardOut);
  standardError_ = std::move(standardError);
}

std::optional<std::string> VXSynchronousProcessResult::text(const std::optional<ns::Data>& data) {
  // A stream without data and an empty one both give none; only the data getter can tell them
  // apart.
  if (!data || data->empty()) return std::nullopt;
  // The size is passed along so that zero bytes inside the output do not cut the text short.
  std::string bytes(reinterpret_cast<const char*>(data->data()), data->size());
  // One invalid byte, such as 0xFF, withholds the whole text; the bytes stay available through the
  // data getter.
  if (!ns::text::isValidUTF8(bytes)) return std::nullopt;
  return bytes;
}
