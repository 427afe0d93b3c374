// The locale manager's current language (see LocMgr.h).
#include "locale/LocMgr.h"

#include "NvItemIds.h"
#include "NvMgr.h"

INT32 LocGetLocale() { return NvGetInt(NV_SI_LOCALE_LANGUAGE); }
