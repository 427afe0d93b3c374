// Whether the stand-ins can write to the unified log: its managers have
// their database only once the log's component is started, which
// registers it (the handset starts it at boot; a test rig may not).
//
// Relies on the system base's class registry and the unified log's
// component.
#pragma once

#include "SysBase.h"
#include "UlogSvc.h"

namespace appslog {

inline bool UnifiedLogStarted() {
  EUlogSvc* svc = static_cast<EUlogSvc*>(SysGetInterface(CID_CALLLOGSVC));
  if (svc == nullptr) return false;
  svc->Release();
  return true;
}

}  // namespace appslog
