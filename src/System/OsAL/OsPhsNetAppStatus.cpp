// Extended status bytes of the network applications, kept for the soft-timer
// restart until the device manager's phone status provides them.
//
// Relies only on the system base's assertion report.
#include "OsPhsNetAppStatus.h"

static UINT8 gNetAppExStatus[PHS_NET_APP_MAX];

UINT8 PhsGetNetAppExStatus(int appId) {
  if (!ASSERT(appId < PHS_NET_APP_MAX)) return 0;
  if (appId < 0) return 0;
  return gNetAppExStatus[appId];
}

void PhsSetNetAppExStatus(int appId, UINT8 status) {
  if (!ASSERT(appId < PHS_NET_APP_MAX)) return;
  if (appId < 0) return;
  gNetAppExStatus[appId] = status;
}
