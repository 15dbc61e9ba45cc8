#pragma once

#include <string>

#include "Platform/ObjC/Value.h"

namespace ns {

// performSelectorOnMainThread:withObject:waitUntilDone: of every object: sends the one-argument
// selector to the receiver on the main thread. With wait, at once on the main thread and otherwise
// through the main queue, returning after it ran; without, queued on the main queue.
void performSelectorOnMainThread(const objc::Value& receiver, const std::string& selector, const objc::Value& argument,
                                 bool waitUntilDone);

}  // namespace ns
