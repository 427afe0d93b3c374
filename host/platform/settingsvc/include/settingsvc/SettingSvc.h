// The settings service (a demand-paged service on the target) as the
// network applications call it: the data account (a protocol manager
// account handle) that the user chose for each application's access-point
// entry, and the settings application's request record for choosing one.
//
// Here the choices are kept in memory for the run, one per entry; the
// settings application (which lets the user choose) sets them through
// SettingSvcAccessPointSetAccountHandle. An entry never chosen has none.
//
// Relies on the system base (types) and the module catalogue.
#pragma once

#include "DllModuleIds.h"
#include "SysTypes.h"

// The access-point entries of the applications (SettingSvcAccessPointApp).
constexpr int SETTING_SVC_AP_APP_MAX = 32;
constexpr int SETTING_SVC_AP_APP_MY_BLOG = 23;

// The settings application's module (DID_SETTING) and its access-point
// choice requests (SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT and
// ..._WITH_SEARCH_WIFI) are rows of the module catalogue (DllModuleIds.h).
// The entries of the choice request (SettingAccessPointDispatchApp).
constexpr int SETTING_AP_DISPATCH_APP_MY_BLOG = 22;
constexpr int SETTING_AP_APP_NAME_MAX = 16;

// The block of a choice request: which application asks, its current
// account, the protocol application type and the name of the handler that
// will use the account.
struct SettingAccessPointDispatchInfo {
  int app;
  INT32 hAccount;
  int protoAppType;
  char szProtoAppName[SETTING_AP_APP_NAME_MAX];
};

// The account of the entry in *phAccount; FALSE (and -1) for an entry
// outside 0 to SETTING_SVC_AP_APP_MAX - 1 or one never chosen.
BOOL SettingSvcAccessPointGetAccountHandle(int app, INT32* phAccount);
// Records the choice (-1 clears it); FALSE for an entry outside the table.
BOOL SettingSvcAccessPointSetAccountHandle(int app, INT32 hAccount);
// Forgets every choice (and sets the language list back).
void SettingSvcReset();

// The languages the predictive-text input offers, as language code bytes
// in the order of the settings (at most SETTING_SVC_T9_LIST_MAX); the
// count written. The host offers English only until the list is set.
constexpr int SETTING_SVC_T9_LIST_MAX = 52;
int SettingSvcLanguageGetT9List(UINT8* pCodes, int max);
// The settings' side: the list (count codes, cut to the maximum).
void SettingSvcLanguageSetT9List(const UINT8* pCodes, int count);
