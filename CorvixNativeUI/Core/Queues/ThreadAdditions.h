#pragma once

#include <functional>

// The thread class's form of vx_syncOnMain, for the managed program.
void vx_executeSynchronouslyOnMainThread(const std::function<void()>& work);
