// Test environment of the WAP service: the platform up to the event manager
// inside the host kernel, and a task "Orvel" that runs the test body (after
// creating the component when asked).
#pragma once

#include <functional>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "WapDef.h"

namespace waptest {

void RunWap(std::function<void()> body, bool bCreate = true);

}  // namespace waptest
