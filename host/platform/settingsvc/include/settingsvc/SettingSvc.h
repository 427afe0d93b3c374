// The settings service (a demand-paged service on the target) as the
// network applications call it: the data account (a protocol manager
// account handle) that the user chose for each application's access-point
// entry, the settings application's request record for choosing one, the
// blog client's gateway server, and the languages of the predictive text.
//
// The choices and the gateway are kept on the phone's flash in the
// registry file SETTING_SVC_FILE (section "AccessPoint", keys "App<n>";
// section "Blog", key "Gateway"), read once when first asked for and
// written back at every change; the registry writes the file aside and
// replaces it, so a power cut leaves the old choices or the new ones. A
// run without the file system (a test of a client alone) keeps them in
// memory only. The settings application (SettingApp.h), which lets the
// user choose, sets them through SettingSvcAccessPointSetAccountHandle. An
// entry never chosen has none.
//
// The host network: on this host the one way out of the phone is the
// loopback TCP/IP stack, carried by the simulated network's packet data
// connection. SettingSvcHostNetworkAccount gives the data account of it,
// made in the protocol manager's user accounts when it is missing.
//
// Relies on the system base (types, debug print), the registry files, the
// file manager (the registry folder) and the protocol manager (accounts).
#pragma once

#include "DllModuleIds.h"
#include "SysTypes.h"

// The file of the settings the service keeps.
constexpr const char* SETTING_SVC_FILE = "/Registry/SettingSvc.ini";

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
// Records the choice (-1 clears it) and writes it to flash; FALSE for an
// entry outside the table (a choice that cannot be written stays for the
// run, with a log line).
BOOL SettingSvcAccessPointSetAccountHandle(int app, INT32 hAccount);
// The access-point entry (SettingSvcAccessPointApp) of a choice request's
// application (SettingAccessPointDispatchApp); -1 for one the service does
// not know.
int SettingSvcAccessPointEntryOf(int dispatchApp);
// Forgets every choice and the gateway in memory (the file stays; it is
// read again when next asked for), and sets the language list back.
void SettingSvcReset();

// ---- The host network ----
// The name of the data account of the host network.
constexpr const char* SETTING_SVC_HOST_NETWORK_NAME = "Host network";
// Its access point name on the simulated network.
constexpr const char* SETTING_SVC_HOST_NETWORK_APN = "host";
// The handle of that account, made when the protocol manager has none of
// that name; -1 when it can be neither found nor made.
INT32 SettingSvcHostNetworkAccount();

// ---- The blog client's gateway ----
// Host name or address of the blog gateway with ":" and its port
// ("localhost:8443"), the way the blog client puts it into its requests.
constexpr int SETTING_SVC_BLOG_GATEWAY_MAX = 127;
// The gateway into buf (size bytes, terminated); FALSE and "" when none is
// set.
BOOL SettingSvcBlogGetGateway(char* buf, int size);
// Records the gateway ("" or NULL clears it) and writes it to flash; FALSE
// for one longer than SETTING_SVC_BLOG_GATEWAY_MAX or holding a character
// outside printable ASCII or a blank.
BOOL SettingSvcBlogSetGateway(const char* szGateway);
// The gateway given to this run before the file system is up (the handset
// program's command line): it takes effect, and is written to flash, when
// the service first reads its file. FALSE as for SettingSvcBlogSetGateway.
BOOL SettingSvcBlogSetGatewayAtStart(const char* szGateway);

// The languages the predictive-text input offers, as language code bytes
// in the order of the settings (at most SETTING_SVC_T9_LIST_MAX); the
// count written. The host offers English only until the list is set.
constexpr int SETTING_SVC_T9_LIST_MAX = 52;
int SettingSvcLanguageGetT9List(UINT8* pCodes, int max);
// The settings' side: the list (count codes, cut to the maximum).
void SettingSvcLanguageSetT9List(const UINT8* pCodes, int count);
