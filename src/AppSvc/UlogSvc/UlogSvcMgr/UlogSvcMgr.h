// The unified log's service manager (CUlogSvcMgr): brings the log's parts
// up in order at the service's start (the database manager, the distinct
// and duplicate managers, the counters, the contact-change callback) and
// stops the counters at its end. A singleton made on first use under the
// service lock.
//
// Relies on the database manager, the two log managers, the counters and
// the contacts service's callback registry.
#pragma once

#include "UlogTypes.h"

class CUlogSvcMgr : public CUlogObject {
 public:
  static CUlogSvcMgr* Instance();
  // Each step stops with a REQUIRE report and FALSE when its object is
  // missing; the earlier steps stay done.
  BOOL Init();
  BOOL Exit();
};
