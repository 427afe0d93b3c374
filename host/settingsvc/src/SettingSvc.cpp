// The settings service's access-point choices (SettingSvc.h).
#include "settingsvc/SettingSvc.h"

namespace {

// Stored as the account + 1, so that the zero-filled table means "none".
INT32 s_accountPlusOne[SETTING_SVC_AP_APP_MAX];

bool ValidApp(int app) { return app >= 0 && app < SETTING_SVC_AP_APP_MAX; }

}  // namespace

BOOL SettingSvcAccessPointGetAccountHandle(int app, INT32* phAccount) {
  if (phAccount != nullptr) *phAccount = -1;
  if (!ValidApp(app) || phAccount == nullptr || s_accountPlusOne[app] == 0) return FALSE;
  *phAccount = s_accountPlusOne[app] - 1;
  return TRUE;
}

BOOL SettingSvcAccessPointSetAccountHandle(int app, INT32 hAccount) {
  if (!ValidApp(app)) return FALSE;
  s_accountPlusOne[app] = hAccount < 0 ? 0 : hAccount + 1;
  return TRUE;
}

void SettingSvcReset() {
  for (INT32& a : s_accountPlusOne) a = 0;
}
