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

namespace {

constexpr UINT8 kT9English = 1;
UINT8 s_t9[SETTING_SVC_T9_LIST_MAX] = {kT9English};
int s_t9Count = 1;

}  // namespace

void SettingSvcReset() {
  for (INT32& a : s_accountPlusOne) a = 0;
  s_t9[0] = kT9English;
  s_t9Count = 1;
}

int SettingSvcLanguageGetT9List(UINT8* pCodes, int max) {
  if (pCodes == nullptr || max <= 0) return 0;
  const int n = s_t9Count < max ? s_t9Count : max;
  for (int i = 0; i < n; ++i) pCodes[i] = s_t9[i];
  return n;
}

void SettingSvcLanguageSetT9List(const UINT8* pCodes, int count) {
  if (pCodes == nullptr || count < 0) count = 0;
  if (count > SETTING_SVC_T9_LIST_MAX) count = SETTING_SVC_T9_LIST_MAX;
  for (int i = 0; i < count; ++i) s_t9[i] = pCodes[i];
  s_t9Count = count;
}
