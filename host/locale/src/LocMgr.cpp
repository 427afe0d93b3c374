// The locale manager's current language and time format (see LocMgr.h).
#include "locale/LocMgr.h"

#include "NvItemIds.h"
#include "NvMgr.h"

INT32 LocGetLocale() { return NvGetInt(NV_SI_LOCALE_LANGUAGE); }

LocTimeFormat LocGetDefaultTimeFormat() {
  switch (NvGetInt(NV_SI_LOCALE_TIME_FORMAT)) {
    case LOC_TF_2h2m2T:
      return LOC_TF_2h2m2T;
    case LOC_TF_2h2mT:
      return LOC_TF_2h2mT;
    case LOC_TF_h2m2T:
      return LOC_TF_h2m2T;
    case LOC_TF_h2mT:
      return LOC_TF_h2mT;
    default:
      return LOC_TF_2H2m;
  }
}
