// The AV call manager's caller records (avmgr/AvCaller.h).
#include "avmgr/AvCaller.h"

AvCallerInfo avCallerInfo[AV_CALLER_MAX];

AvCallerInfo* AvMgrCaller(HAvCaller h) {
  if (h < 0 || h >= AV_CALLER_MAX) return nullptr;
  return &avCallerInfo[h];
}
