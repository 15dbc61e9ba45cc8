#pragma once

#include <functional>

namespace ns {

// The one sleep of scripted typing and of polling a scripted application, so that tests can see
// the pauses asked for without waiting for them.
using ScriptingSleepFunction = std::function<void(double seconds)>;

// Sleeps the calling thread (nothing for a duration of 0 or less), or calls the replacement.
void scriptingSleep(double seconds);

// Replaces the sleep; an empty function restores the real one. Answers the previous replacement.
ScriptingSleepFunction setScriptingSleep(ScriptingSleepFunction replacement);

}  // namespace ns
