// The settings service's choices, the host network and the gateway
// (SettingSvc.h).
//
// Relies on the registry files, the file manager, the protocol manager and
// the system base.
#include "settingsvc/SettingSvc.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "ProtoMgr.h"
#include "Registry.h"
#include "SysBase.h"

namespace {

constexpr UINT32 SETTING_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_SETTING);
constexpr const char* kFolder = "/Registry";
constexpr const char* kSecAccessPoint = "AccessPoint";
constexpr const char* kSecBlog = "Blog";
constexpr const char* kKeyGateway = "Gateway";

// Stored as the account + 1, so that the zero-filled table means "none".
INT32 s_accountPlusOne[SETTING_SVC_AP_APP_MAX];
char s_gateway[SETTING_SVC_BLOG_GATEWAY_MAX + 1];
// The gateway of the command line, waiting for the file to be read.
char s_gatewayAtStart[SETTING_SVC_BLOG_GATEWAY_MAX + 1];
BOOL s_bGatewayAtStart = FALSE;
// The file was read (or found absent) in this run.
BOOL s_bLoaded = FALSE;

bool ValidApp(int app) { return app >= 0 && app < SETTING_SVC_AP_APP_MAX; }

void AppKey(int app, char (&key)[16]) { std::snprintf(key, sizeof key, "App%d", app); }

bool ValidGateway(const char* s) {
  if (s == nullptr) return true;
  const size_t n = std::strlen(s);
  if (n > (size_t)SETTING_SVC_BLOG_GATEWAY_MAX) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] <= ' ' || s[i] > '~') return false;
  return true;
}

void CopyGateway(char (&dst)[SETTING_SVC_BLOG_GATEWAY_MAX + 1], const char* src) {
  std::snprintf(dst, sizeof dst, "%s", src != nullptr ? src : "");
}

// Writes one change: the file is loaded for writing, changed and flushed
// (the registry replaces it whole). FALSE, with a log line, when the file
// system or the registry cannot take it; the value stays in memory.
template <class Change>
BOOL Store(const char* what, Change change) {
  FmCreateDir(kFolder);  // made at the first write; already there is no error
  const HReg h = RegLoad(SETTING_SVC_FILE, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(SETTING_DBG, "SettingSvc: %s kept for this run only (error 0x%x)\n", what,
                   (unsigned)SysGetLastError());
    return FALSE;
  }
  const BOOL ok = change(h) && RegFlush(h);
  RegUnload(h);
  if (!ok)
    SysDebugPrintf(SETTING_DBG, "SettingSvc: %s could not be written (error 0x%x)\n", what,
                   (unsigned)SysGetLastError());
  return ok;
}

BOOL StoreGateway() {
  return Store("the gateway", [](HReg h) {
    return s_gateway[0] != '\0' ? RegSetString(h, kSecBlog, kKeyGateway, s_gateway)
                                : (RegDeleteKey(h, kSecBlog, kKeyGateway) || TRUE);
  });
}

// Reads the file once per run. A file that is absent reads as no choices;
// one that cannot be read now (no file system yet) is tried again at the
// next question.
void Load() {
  if (s_bLoaded) return;
  const HReg h = RegLoad(SETTING_SVC_FILE, REG_LOAD_READ);
  if (h == INVALID_HOBJ) {
    if (SysGetLastError() != REGERR_FILE_NOT_FOUND) return;
  } else {
    for (int app = 0; app < SETTING_SVC_AP_APP_MAX; ++app) {
      char key[16];
      AppKey(app, key);
      INT32 v = -1;
      // Only a choice the run has not made since counts.
      if (s_accountPlusOne[app] == 0 && RegGetInt(h, kSecAccessPoint, key, &v) && v >= 0)
        s_accountPlusOne[app] = v + 1;
    }
    char value[REG_VALUE_LEN_MAX];
    if (s_gateway[0] == '\0' && RegGetString(h, kSecBlog, kKeyGateway, value, sizeof value) &&
        ValidGateway(value))
      CopyGateway(s_gateway, value);
    RegUnload(h);
  }
  s_bLoaded = TRUE;
  if (s_bGatewayAtStart) {
    s_bGatewayAtStart = FALSE;
    CopyGateway(s_gateway, s_gatewayAtStart);
    StoreGateway();
  }
}

}  // namespace

BOOL SettingSvcAccessPointGetAccountHandle(int app, INT32* phAccount) {
  if (phAccount != nullptr) *phAccount = -1;
  if (!ValidApp(app) || phAccount == nullptr) return FALSE;
  Load();
  if (s_accountPlusOne[app] == 0) return FALSE;
  *phAccount = s_accountPlusOne[app] - 1;
  return TRUE;
}

BOOL SettingSvcAccessPointSetAccountHandle(int app, INT32 hAccount) {
  if (!ValidApp(app)) return FALSE;
  Load();
  s_accountPlusOne[app] = hAccount < 0 ? 0 : hAccount + 1;
  char key[16];
  AppKey(app, key);
  Store("the access point", [&](HReg h) {
    return hAccount < 0 ? (RegDeleteKey(h, kSecAccessPoint, key) || TRUE)
                        : RegSetInt(h, kSecAccessPoint, key, hAccount);
  });
  return TRUE;
}

int SettingSvcAccessPointEntryOf(int dispatchApp) {
  return dispatchApp == SETTING_AP_DISPATCH_APP_MY_BLOG ? SETTING_SVC_AP_APP_MY_BLOG : -1;
}

// ---- The host network ----------------------------------------------------------------------

INT32 SettingSvcHostNetworkAccount() {
  HProtoAccount h = PROTO_ACCOUNT_HANDLE_INVALID;
  ProtoNetInfo info;
  if (ProtoGetAccountHandleByName(&h, SETTING_SVC_HOST_NETWORK_NAME) && h >= 0 &&
      ProtoGetAccount(h, &info))
    return h;
  // A packet data account of the simulated network, whose connection
  // carries the loopback TCP/IP stack; no proxy, no WAP gateway.
  std::memset(&info, 0, sizeof info);
  info.opMode = OP_MODE_PS;
  info.protoType = PROTO_TYPE_IP;
  info.hBearerAccount = -1;
  std::snprintf(reinterpret_cast<char*>(info.napAddr.apn), sizeof info.napAddr.apn, "%s",
                SETTING_SVC_HOST_NETWORK_APN);
  std::snprintf(info.szAccountName, sizeof info.szAccountName, "%s", SETTING_SVC_HOST_NETWORK_NAME);
  h = ProtoCreateAccount(&info);
  if (h == PROTO_ACCOUNT_HANDLE_INVALID)
    SysDebugPrintf(SETTING_DBG, "SettingSvc: the host network account cannot be made (0x%x)\n",
                   (unsigned)SysGetLastError());
  return h;
}

// ---- The blog client's gateway ---------------------------------------------------------------

BOOL SettingSvcBlogGetGateway(char* buf, int size) {
  if (buf == nullptr || size <= 0) return FALSE;
  Load();
  std::snprintf(buf, (size_t)size, "%s", s_gateway);
  return s_gateway[0] != '\0';
}

BOOL SettingSvcBlogSetGateway(const char* szGateway) {
  if (!ValidGateway(szGateway)) return FALSE;
  Load();
  CopyGateway(s_gateway, szGateway);
  StoreGateway();
  return TRUE;
}

BOOL SettingSvcBlogSetGatewayAtStart(const char* szGateway) {
  if (!ValidGateway(szGateway)) return FALSE;
  CopyGateway(s_gatewayAtStart, szGateway);
  s_bGatewayAtStart = TRUE;
  s_bLoaded = FALSE;
  return TRUE;
}

// ---- Languages ----------------------------------------------------------------------------

namespace {

constexpr UINT8 kT9English = 1;
UINT8 s_t9[SETTING_SVC_T9_LIST_MAX] = {kT9English};
int s_t9Count = 1;

}  // namespace

void SettingSvcReset() {
  for (INT32& a : s_accountPlusOne) a = 0;
  s_gateway[0] = '\0';
  s_bGatewayAtStart = FALSE;
  s_bLoaded = FALSE;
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
