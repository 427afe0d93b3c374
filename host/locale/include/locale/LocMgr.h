// The locale manager's answers the resource manager needs: the current
// language id, the id the string files carry for their language blocks.
// A demand-paged service on the target; here the least of it: the phone's
// language NV item (NV_SI_LOCALE_LANGUAGE).
//
// Relies on the NV manager.
#pragma once

#include "SysTypes.h"

// Language ids of the string files.
constexpr INT32 LOC_LANGUAGE_KOREAN = 0;
constexpr INT32 LOC_LANGUAGE_ENGLISH = 1;

// The current language id.
INT32 LocGetLocale();
