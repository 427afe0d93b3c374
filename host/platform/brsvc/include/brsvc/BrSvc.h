// The browser service's data account, as other services ask it for the
// account to open a bearer with on the browser's behalf (the push service
// does for a session a Session Initiation message asks for).
#pragma once

#include "ProtoDef.h"

// The browser's data account, or -1 when none is set.
HProtoAccount BrSvcGetAccountHandle();
// Sets the browser's data account (-1: none); the settings screens and the
// host's tests do.
void BrSvcSetAccountHandle(HProtoAccount hProtoAccount);
