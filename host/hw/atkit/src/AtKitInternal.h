// Internals shared by the interpreter and the AT command task of the kit's
// AT stand-in (AtKit.h).
#pragma once

#include "atkit/AtKit.h"

// Forgets the task's message handler and route (ATC_Reset).
void AtTaskReset();
