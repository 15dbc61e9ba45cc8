#pragma once

#include "Platform/AppKit/Menu.h"

// The menu the user has open now (the innermost one), or nothing. Main thread only.
objc::Ref<ns::Menu> vx_activeMenu();
