// Data accounts of the protocol manager and their two account files.
//
// Both files have one layout: "Version"/"Version", "PreferAccount" with
// "AccountHandle" (the preferred account) and "LastHandle" (the last user
// handle given out), "AutoIPMode"/"bAutoIPEnable", and the 20 sections
// "Account0" to "Account19", each holding one account or, with "Active" 0,
// none. Handles below 30 are looked up in the system file, the others in the
// user file. A file of another version is emptied and built again; a file
// the registry cannot load (damaged, unreadable) is left on flash as it is
// and its accounts stay unavailable.
//
// The account password never reaches the file or the log in clear: it is
// written scrambled with a "PW1:" tag and unscrambled only when an account
// is read; untagged values written earlier are read as they stand.
//
// Every change is flushed at once, and a change is one flush wherever it
// lies in one file: the registry writes a file aside and replaces it, so a
// power cut leaves that file as it was before the flush or after it. The
// one change that spans both files, the automatic-IP switch, is ordered so
// that the user file (the copy that is read) is the point of no return,
// and start-up brings a system file that a cut left behind in line.
//
// An engineering tool also reads and changes the WAP keys of the system
// file directly, one section at a time (the end of this file).
#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "ProtoInternal.h"
#include "Registry.h"

namespace {

constexpr const char* PROTO_ACCOUNT_FILE = "/Registry/ProtoAccount.ini";
constexpr const char* PROTO_ACCOUNT_USER_FILE = "/Registry/ProtoAccountUser.ini";

constexpr const char* SEC_VERSION = "Version";
constexpr const char* SEC_PREFER = "PreferAccount";
constexpr const char* SEC_AUTOIP = "AutoIPMode";
constexpr const char* KEY_VERSION = "Version";
constexpr const char* KEY_PREFER_HANDLE = "AccountHandle";
constexpr const char* KEY_LAST_HANDLE = "LastHandle";
constexpr const char* KEY_AUTOIP = "bAutoIPEnable";

constexpr const char* PASSWD_TAG = "PW1:";
constexpr size_t PASSWD_TAG_LEN = 4;

// ---- Registry access ---------------------------------------------------------------------
INT32 __GetInt(HReg h, const char* szSection, const char* szKey, INT32 def) {
  INT32 v = 0;
  return RegGetInt(h, szSection, szKey, &v) ? v : def;
}

// Reads a text into pBuf, cut to fit; empty when absent.
void __GetText(HReg h, const char* szSection, const char* szKey, char* pBuf, size_t size) {
  char value[REG_VALUE_LEN_MAX];
  if (!RegGetString(h, szSection, szKey, value, sizeof value)) value[0] = '\0';
  std::snprintf(pBuf, size, "%s", value);
}

void __SectionName(int index, char (&szSection)[16]) {
  // Account indexes are small; the bound keeps the name inside its buffer.
  std::snprintf(szSection, sizeof szSection, "Account%u", static_cast<unsigned>(index) % 100000u);
}

// The loaded file of an account handle, -1 (logged) when it is not loaded.
HReg __ProtoAccountFile(HProtoAccount hProtoAccount, const char* szCaller) {
  bool bUser = hProtoAccount >= PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN;
  HReg h = bUser ? pProtoMgr->hRegProtoAccountUser : pProtoMgr->hRegProtoAccount;
  if (h == INVALID_HOBJ)
    SysDebugPrintf(PROTO_DEBUG_ERR, "%s: %s account file is not loaded.\n", szCaller,
                   bUser ? "user" : "system");
  return h;
}

// ---- Password scrambling -------------------------------------------------------------------
// The scramble's key is a product setting, not a constant of the code: the
// key "PasswdKey" (hexadecimal) of the section "Account" of the operator's
// customisation file; a phone without one uses the product default.
constexpr const char* PASSWD_KEY_FILE = "/Settings/QVX/QVX_XMLCustomer.ini";
constexpr UINT32 PASSWD_KEY_DEFAULT = 0x6A09E667u;

UINT32 __PasswdSeed() {
  UINT32 seed = PASSWD_KEY_DEFAULT;
  HReg h = RegLoad(PASSWD_KEY_FILE, REG_LOAD_READ);
  if (h == INVALID_HOBJ) return seed;
  char value[REG_VALUE_LEN_MAX];
  if (RegGetString(h, "Account", "PasswdKey", value, sizeof value)) {
    char* end = nullptr;
    unsigned long v = std::strtoul(value, &end, 16);
    if (end != value && *end == '\0' && v <= 0xFFFFFFFFul) seed = (UINT32)v;
  }
  RegUnload(h);
  return seed;
}

BYTE __PasswdKey(UINT32 seed, size_t i) {
  UINT32 x = seed ^ (UINT32)(i * 0x9E3779B9u);
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return (BYTE)(x >> 8);
}

void __ProtectPasswd(const char* szPlain, char* pOut, size_t size) {
  static const char hex[] = "0123456789ABCDEF";
  size_t n = std::snprintf(pOut, size, "%s", PASSWD_TAG);
  const UINT32 seed = __PasswdSeed();
  for (size_t i = 0; szPlain[i] != '\0' && n + 2 < size; ++i) {
    BYTE b = (BYTE)szPlain[i] ^ __PasswdKey(seed, i);
    pOut[n++] = hex[b >> 4];
    pOut[n++] = hex[b & 0xF];
  }
  pOut[n] = '\0';
}

int __HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Turns a stored value back into the password: a tagged value is
// unscrambled, any other value is a plain password of an older file or of
// the customisation file.
void __RevealPasswd(const char* szStored, char* pOut, size_t size) {
  size_t len = std::strlen(szStored);
  bool bTagged =
      std::strncmp(szStored, PASSWD_TAG, PASSWD_TAG_LEN) == 0 && (len - PASSWD_TAG_LEN) % 2 == 0;
  for (size_t i = PASSWD_TAG_LEN; bTagged && i < len; ++i)
    if (__HexDigit(szStored[i]) < 0) bTagged = false;
  if (!bTagged) {
    size_t n = size == 0 ? 0 : strnlen(szStored, size - 1);
    if (size != 0) {
      std::memcpy(pOut, szStored, n);
      pOut[n] = '\0';
    }
    return;
  }
  size_t n = 0;
  const UINT32 seed = __PasswdSeed();
  for (size_t i = PASSWD_TAG_LEN; i < len && n + 1 < size; i += 2, ++n) {
    BYTE b = (BYTE)((__HexDigit(szStored[i]) << 4) | __HexDigit(szStored[i + 1]));
    pOut[n] = (char)(b ^ __PasswdKey(seed, n));
  }
  pOut[n] = '\0';
}

// ---- Sections ---------------------------------------------------------------------------------
UINT32 __QosWord(const ProtoNetQosInfo& qos, int word) {
  UINT32 v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&qos.qosInfoUnion) + word * sizeof(UINT32),
              sizeof v);
  return v;
}

void __SetQosWord(ProtoNetQosInfo& qos, int word, UINT32 v) {
  std::memcpy(reinterpret_cast<BYTE*>(&qos.qosInfoUnion) + word * sizeof(UINT32), &v, sizeof v);
}

// Reads one section; a free section reads as all zero.
void __ReadSection(HReg h, int index, ProtoAccountInfoEx* pEx) {
  std::memset(pEx, 0, sizeof *pEx);
  char sec[16];
  __SectionName(index, sec);
  pEx->bActive = __GetInt(h, sec, "Active", 0);
  if (!pEx->bActive) return;
  ProtoAccountInfo& a = pEx->accountInfo;
  ProtoNetInfo& n = pEx->netInfo;
  a.bDefault = __GetInt(h, sec, "Default", 0);
  a.bChargeFree = __GetInt(h, sec, "BChargeFree", 0);
  a.bVisible = __GetInt(h, sec, "Visible", 0);
  a.hProtoAccount = __GetInt(h, sec, "AccountHandle", -1);
  __GetText(h, sec, "AccountName", a.szAccountName, sizeof a.szAccountName);
  n.opMode = (ProtoOpMode)__GetInt(h, sec, "OpMode", 0);
  n.protoType = (ProtoType)__GetInt(h, sec, "ProtoType", 0);
  n.nbaType = (ProtoNBA)__GetInt(h, sec, "NbaType", 0);
  __GetText(h, sec, "NapAddr", reinterpret_cast<char*>(n.napAddr.apn), PROTO_APN_SIZE);
  __GetText(h, sec, "DialNumber", n.napDialNumber.szDialNumber, PROTO_DIAL_NUMBER_SIZE);
  n.bStaticIpAddr = __GetInt(h, sec, "BStaticIpAddr", 0);
  n.localAddr.ipv4 = (UINT32)__GetInt(h, sec, "LocalAddr", 0);
  n.bStaticDnsAddr = __GetInt(h, sec, "BStaticDnsAddr", 0);
  n.dnsAddr[0].ipv4 = (UINT32)__GetInt(h, sec, "DnsAddr1", 0);
  n.dnsAddr[1].ipv4 = (UINT32)__GetInt(h, sec, "DnsAddr2", 0);
  n.subnetMask.ipv4 = (UINT32)__GetInt(h, sec, "SubnetMask", 0);
  n.defaultGateway.ipv4 = (UINT32)__GetInt(h, sec, "DefaultGateway", 0);
  __SetQosWord(n.qosInfo, 0, (UINT32)__GetInt(h, sec, "ServiceOption", 0));
  n.qosInfo.qosInfoUnion.psQosInfo.trafficClass = (UINT32)__GetInt(h, sec, "TrafficClass", 0);
  __SetQosWord(n.qosInfo, 1, (UINT32)__GetInt(h, sec, "CallType", 0));
  __SetQosWord(n.qosInfo, 2, (UINT32)__GetInt(h, sec, "CallSpeed", 0));
  n.authInfo.type = (ProtoNapAuthType)__GetInt(h, sec, "AuthType", 0);
  __GetText(h, sec, "AuthID", n.authInfo.szId, sizeof n.authInfo.szId);
  char stored[REG_VALUE_LEN_MAX];
  __GetText(h, sec, "AuthPasswd", stored, sizeof stored);
  __RevealPasswd(stored, n.authInfo.szPasswd, sizeof n.authInfo.szPasswd);
  std::memset(stored, 0, sizeof stored);
  n.protoAppType = (ProtoAppType)__GetInt(h, sec, "AppProtoType", 1);
  __GetText(h, sec, "GatewayAddr", n.szGatewayAddr, sizeof n.szGatewayAddr);
  __GetText(h, sec, "ProxyAddr", n.szProxyAddr, sizeof n.szProxyAddr);
  __GetText(h, sec, "HomeURL", n.szHomeURL, sizeof n.szHomeURL);
  n.bSecureConnection = __GetInt(h, sec, "BSecureConnection", 0);
  n.bInactiveData = __GetInt(h, sec, "BInactiveData", 0);
  n.inactiveDataTime = (UINT32)__GetInt(h, sec, "InactiveDataTime", 0);
  n.bInactiveSocket = __GetInt(h, sec, "BInactiveSocket", 0);
  n.inactiveSocketTime = (UINT32)__GetInt(h, sec, "InactiveSocketTime", 0);
  n.hBearerAccount = __GetInt(h, sec, "HBearerAccount", -1);
  n.bState = FALSE;
  n.szAppName[0] = '\0';
  std::memcpy(n.szAccountName, a.szAccountName, sizeof n.szAccountName);
}

// Writes every key of a section in file order; FALSE when the registry
// refused a value (a text it could not read back the same way).
BOOL __WriteSection(HReg h, int index, const ProtoAccountInfoEx* pEx) {
  char sec[16];
  __SectionName(index, sec);
  const ProtoAccountInfo& a = pEx->accountInfo;
  const ProtoNetInfo& n = pEx->netInfo;
  // Texts of a caller's record need not be terminated.
  char name[PROTO_ACCOUNT_NAME_SIZE], nap[PROTO_APN_SIZE], dial[PROTO_DIAL_NUMBER_SIZE];
  char id[PROTO_AUTH_TEXT_SIZE], passwd[PROTO_AUTH_TEXT_SIZE];
  char gateway[PROTO_GATEWAY_ADDR_SIZE], proxy[PROTO_PROXY_ADDR_SIZE], home[PROTO_HOME_URL_SIZE];
  std::snprintf(name, sizeof name, "%.*s", (int)sizeof name - 1, a.szAccountName);
  std::snprintf(nap, sizeof nap, "%.*s", (int)sizeof nap - 1,
                reinterpret_cast<const char*>(n.napAddr.apn));
  std::snprintf(dial, sizeof dial, "%.*s", (int)sizeof dial - 1, n.napDialNumber.szDialNumber);
  std::snprintf(id, sizeof id, "%.*s", (int)sizeof id - 1, n.authInfo.szId);
  std::snprintf(passwd, sizeof passwd, "%.*s", (int)sizeof passwd - 1, n.authInfo.szPasswd);
  std::snprintf(gateway, sizeof gateway, "%.*s", (int)sizeof gateway - 1, n.szGatewayAddr);
  std::snprintf(proxy, sizeof proxy, "%.*s", (int)sizeof proxy - 1, n.szProxyAddr);
  std::snprintf(home, sizeof home, "%.*s", (int)sizeof home - 1, n.szHomeURL);
  char protectedPasswd[PASSWD_TAG_LEN + 2 * PROTO_AUTH_TEXT_SIZE + 1] = "";
  if (passwd[0] != '\0') __ProtectPasswd(passwd, protectedPasswd, sizeof protectedPasswd);
  std::memset(passwd, 0, sizeof passwd);

  bool ok = true;
  auto setInt = [&](const char* key, INT32 v) { ok = RegSetInt(h, sec, key, v) && ok; };
  auto setText = [&](const char* key, const char* v) { ok = RegSetString(h, sec, key, v) && ok; };
  setInt("Active", pEx->bActive);
  setInt("Default", a.bDefault);
  setInt("BChargeFree", a.bChargeFree);
  setInt("Visible", a.bVisible);
  setInt("AccountHandle", a.hProtoAccount);
  setText("AccountName", name);
  setInt("OpMode", n.opMode);
  setInt("ProtoType", PROTO_TYPE_IP);
  setInt("NbaType", n.nbaType);
  setText("NapAddr", nap);
  setText("DialNumber", dial);
  setInt("BStaticIpAddr", n.bStaticIpAddr);
  setInt("LocalAddr", n.bStaticIpAddr ? (INT32)n.localAddr.ipv4 : 0);
  setInt("BStaticDnsAddr", n.bStaticDnsAddr);
  setInt("DnsAddr1", n.bStaticDnsAddr ? (INT32)n.dnsAddr[0].ipv4 : 0);
  setInt("DnsAddr2", n.bStaticDnsAddr ? (INT32)n.dnsAddr[1].ipv4 : 0);
  setInt("SubnetMask", (INT32)n.subnetMask.ipv4);
  setInt("DefaultGateway", (INT32)n.defaultGateway.ipv4);
  setInt("ServiceOption", (INT32)__QosWord(n.qosInfo, 0));
  setInt("TrafficClass", (INT32)n.qosInfo.qosInfoUnion.psQosInfo.trafficClass);
  setInt("CallType", (INT32)__QosWord(n.qosInfo, 1));
  setInt("CallSpeed", (INT32)__QosWord(n.qosInfo, 2));
  setInt("AuthType", n.authInfo.type);
  setText("AuthID", id);
  setText("AuthPasswd", protectedPasswd);
  setInt("AppProtoType", n.protoAppType);
  setText("GatewayAddr", gateway);
  setText("ProxyAddr", proxy);
  setText("HomeURL", home);
  setInt("BSecureConnection", n.bSecureConnection);
  setInt("BInactiveData", n.bInactiveData);
  setInt("InactiveDataTime", (INT32)n.inactiveDataTime);
  setInt("BInactiveSocket", n.bInactiveSocket);
  setInt("InactiveSocketTime", (INT32)n.inactiveSocketTime);
  setInt("HBearerAccount", n.hBearerAccount);
  return ok ? TRUE : FALSE;
}

// The form of a deleted account: everything cleared but "Visible".
void __MakeFree(ProtoAccountInfoEx* pEx) {
  BOOL bVisible = pEx->accountInfo.bVisible;
  std::memset(pEx, 0, sizeof *pEx);
  pEx->accountInfo.bVisible = bVisible;
  pEx->accountInfo.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
}

bool __IsActiveWithHandle(HReg h, int index, HProtoAccount hProtoAccount) {
  char sec[16];
  __SectionName(index, sec);
  return __GetInt(h, sec, "Active", 0) != 0 &&
         __GetInt(h, sec, "AccountHandle", -1) == hProtoAccount;
}

// Section index of an active account of the file, -1 with error 2.
int __FindSection(HReg h, HProtoAccount hProtoAccount) {
  for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX; ++i)
    if (__IsActiveWithHandle(h, i, hProtoAccount)) return i;
  __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
  return -1;
}

// Whether a section is active, and its name (empty for a free section).
bool __ReadActiveName(HReg h, int index, char (&szName)[PROTO_ACCOUNT_NAME_SIZE]) {
  char sec[16];
  __SectionName(index, sec);
  szName[0] = '\0';
  if (__GetInt(h, sec, "Active", 0) == 0) return false;
  __GetText(h, sec, "AccountName", szName, sizeof szName);
  return true;
}

// Section index of the first active account with exactly this name, -1.
int __FindSectionByName(HReg h, const char* szName) {
  char name[PROTO_ACCOUNT_NAME_SIZE];
  for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX; ++i)
    if (__ReadActiveName(h, i, name) && std::strcmp(name, szName) == 0) return i;
  return -1;
}

// ---- The files --------------------------------------------------------------------------------
// Writes the head and the 20 free sections of a new file and flushes it.
void __InitFile(HReg h, bool bUser) {
  RegSetInt(h, SEC_VERSION, KEY_VERSION, PROTO_ACCOUNT_VERSION_NUM);
  RegSetInt(h, SEC_PREFER, KEY_PREFER_HANDLE, PROTO_ACCOUNT_HANDLE_INVALID);
  RegSetInt(h, SEC_PREFER, KEY_LAST_HANDLE, bUser ? PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN : 0);
  RegSetInt(h, SEC_AUTOIP, KEY_AUTOIP, 0);
  for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX; ++i) {
    char sec[16];
    __SectionName(i, sec);
    RegSetInt(h, sec, "Active", 0);
    RegSetInt(h, sec, "AccountHandle", PROTO_ACCOUNT_HANDLE_INVALID);
  }
  RegFlush(h);
}

// Loads an account file, building it when it is new or of another version
// (*pbBuilt then TRUE).
HReg __LoadAccountFile(const char* szPath, bool bUser, bool* pbBuilt) {
  *pbBuilt = false;
  HReg h = RegLoad(szPath, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoStartupAccountInfo: cannot load %s.\n", szPath);
    __ProtoSetLastError(PROTO_ERROR_REGISTRY_LOAD);
    return INVALID_HOBJ;
  }
  const INT32 version = RegGetVersion(szPath);
  if (version == PROTO_ACCOUNT_VERSION_NUM) return h;
  *pbBuilt = true;
  if (RegGetSectionCount(h) > 0)
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoStartupAccountInfo: %s has version %d, rebuilt.\n",
                   szPath, version);
  // Another version is removed and the file made anew.
  RegUnload(h);
  h = RegClean(szPath) ? RegLoad(szPath, REG_LOAD_WRITE) : INVALID_HOBJ;
  if (h == INVALID_HOBJ) {
    __ProtoSetLastError(PROTO_ERROR_REGISTRY_LOAD);
    return INVALID_HOBJ;
  }
  __InitFile(h, bUser);
  return h;
}

HObj& __FileSlot(bool bUser) {
  return bUser ? pProtoMgr->hRegProtoAccountUser : pProtoMgr->hRegProtoAccount;
}

// Checks the common arguments of the calls by handle.
bool __CheckHandle(HProtoAccount hProtoAccount, const void* pRecord) {
  if (hProtoAccount < 0 || pRecord == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return false;
  }
  return true;
}

// Appends the active accounts of one file to an enumeration.
template <typename Put>
void __EnumerateFile(HReg h, int limit, int* pCount, bool bNeedName, Put put) {
  ProtoAccountInfoEx ex;
  for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX && *pCount < limit; ++i) {
    __ReadSection(h, i, &ex);
    if (!ex.bActive || ex.accountInfo.hProtoAccount == PROTO_ACCOUNT_HANDLE_INVALID) continue;
    if (bNeedName && ex.accountInfo.szAccountName[0] == '\0') continue;
    put(*pCount, ex);
    ++*pCount;
  }
}

template <typename Put>
BOOL __Enumerate(const char* szCaller, const void* pBuf, int bufLen, int* pCount, bool bNeedName,
                 Put put) {
  if (pBuf == NULL || bufLen <= 0 || pCount == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pCount = 0;
  bool ok = true;
  HReg hSys = pProtoMgr->hRegProtoAccount;
  HReg hUser = pProtoMgr->hRegProtoAccountUser;
  if (hSys != INVALID_HOBJ)
    __EnumerateFile(hSys, bufLen, pCount, bNeedName, put);
  else
    ok = false;
  int limit = bufLen < PROTO_ACCOUNT_COUNT_MAX ? bufLen : PROTO_ACCOUNT_COUNT_MAX;
  if (hUser != INVALID_HOBJ) {
    __EnumerateFile(hUser, limit, pCount, bNeedName, put);
    if (*pCount == PROTO_ACCOUNT_COUNT_MAX && bufLen > PROTO_ACCOUNT_COUNT_MAX)
      SysDebugPrintf(PROTO_DEBUG_INFO, "%s: the list stops at %d accounts.\n", szCaller,
                     PROTO_ACCOUNT_COUNT_MAX);
  } else {
    ok = false;
  }
  if (!ok) SysDebugPrintf(PROTO_DEBUG_ERR, "%s: an account file is not loaded.\n", szCaller);
  return ok ? TRUE : FALSE;
}

}  // namespace

// ---- Start-up and clean-up ------------------------------------------------------------------
BOOL __ProtoStartupAccountInfo() {
  BOOL ok = TRUE;
  const struct {
    const char* szPath;
    bool bUser;
  } files[] = {{PROTO_ACCOUNT_USER_FILE, true}, {PROTO_ACCOUNT_FILE, false}};
  bool bothAsStored = true;
  for (const auto& f : files) {
    HObj& slot = __FileSlot(f.bUser);
    bool built = false;
    if (slot == INVALID_HOBJ) slot = __LoadAccountFile(f.szPath, f.bUser, &built);
    if (slot == INVALID_HOBJ) ok = FALSE;
    if (slot == INVALID_HOBJ || built) bothAsStored = false;
  }
  // The automatic-IP switch is written to the user file first and to the
  // system file after it (ProtoSetAutoIPRegFile): two files stored as they
  // were that disagree on it were cut between the two flushes, and the user
  // file holds the switch as it was set. A file just built starts from its
  // own defaults and is left to them.
  if (bothAsStored) {
    const HReg hUser = pProtoMgr->hRegProtoAccountUser, hSys = pProtoMgr->hRegProtoAccount;
    const INT32 user = __GetInt(hUser, SEC_AUTOIP, KEY_AUTOIP, -1);
    if (user != -1 && __GetInt(hSys, SEC_AUTOIP, KEY_AUTOIP, -1) != user) {
      SysDebugPrintf(PROTO_DEBUG_ERR,
                     "__ProtoStartupAccountInfo: AutoIPMode of %s brought in line (%d).\n",
                     PROTO_ACCOUNT_FILE, (int)user);
      RegSetInt(hSys, SEC_AUTOIP, KEY_AUTOIP, user);
      RegFlush(hSys);
    }
  }
  return ok;
}

BOOL __ProtoCleanupAccountInfo() {
  for (bool bUser : {true, false}) {
    HObj& slot = __FileSlot(bUser);
    if (slot != INVALID_HOBJ) RegUnload(slot);
    slot = INVALID_HOBJ;
  }
  return TRUE;
}

BOOL ProtoRestartAccountInfo() {
  __ProtoCleanupAccountInfo();
  __ProtoStartupAccountInfo();
  return TRUE;
}

// ---- Accounts
// ------------------------------------------------------------------------------------
HProtoAccount ProtoCreateAccount(ProtoNetInfo* pNetInfo) {
  if (pNetInfo == NULL || pNetInfo->szAccountName[0] == '\0') {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return PROTO_ACCOUNT_HANDLE_INVALID;
  }
  HReg h = __ProtoAccountFile(PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN, "ProtoCreateAccount");
  if (h == INVALID_HOBJ) return PROTO_ACCOUNT_HANDLE_INVALID;

  ProtoAccountInfoEx ex;
  ex.netInfo = *pNetInfo;
  std::snprintf(ex.accountInfo.szAccountName, sizeof ex.accountInfo.szAccountName, "%.*s",
                PROTO_ACCOUNT_NAME_SIZE - 1, pNetInfo->szAccountName);
  int freeIndex = -1;
  char name[PROTO_ACCOUNT_NAME_SIZE];
  for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX; ++i) {
    if (__ReadActiveName(h, i, name)) {
      if (std::strcmp(name, ex.accountInfo.szAccountName) == 0) {
        SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoCreateAccount: name in use.\n");
        __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
        return PROTO_ACCOUNT_HANDLE_INVALID;
      }
    } else if (freeIndex < 0) {
      freeIndex = i;
    }
  }
  if (freeIndex < 0) {
    __ProtoSetLastError(PROTO_ERROR_MAX_ACCOUNT);
    return PROTO_ACCOUNT_HANDLE_INVALID;
  }

  INT32 last = __GetInt(h, SEC_PREFER, KEY_LAST_HANDLE, -1);
  if (last < 0) last = 0;
  UINT32 first = ((UINT32)last + 1) % PROTO_ACCOUNT_HANDLE_LIMIT;
  UINT32 candidate = first;
  for (;;) {
    bool bTaken = false;
    for (int i = 0; i < PROTO_ACCOUNT_COUNT_MAX && !bTaken; ++i)
      bTaken = __IsActiveWithHandle(h, i, (HProtoAccount)candidate);
    if (!bTaken) break;
    candidate = (candidate + 1) % PROTO_ACCOUNT_HANDLE_LIMIT;
    if (candidate == first) {
      __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
      return PROTO_ACCOUNT_HANDLE_INVALID;
    }
  }
  RegSetInt(h, SEC_PREFER, KEY_LAST_HANDLE, (INT32)candidate);

  ex.bActive = TRUE;
  ex.accountInfo.bDefault = FALSE;
  ex.accountInfo.bChargeFree = FALSE;
  ex.accountInfo.bVisible = FALSE;
  ex.accountInfo.hProtoAccount = (HProtoAccount)candidate;
  ex.accountInfo.protoAppType = pNetInfo->protoAppType;
  BOOL written = __WriteSection(h, freeIndex, &ex);
  std::memset(&ex.netInfo.authInfo, 0, sizeof ex.netInfo.authInfo);
  if (!written) {
    // A text the file cannot hold: the section goes back to free, so no
    // half-written account remains.
    __MakeFree(&ex);
    __WriteSection(h, freeIndex, &ex);
    RegFlush(h);
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoCreateAccount: a text cannot be stored.\n");
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return PROTO_ACCOUNT_HANDLE_INVALID;
  }
  RegFlush(h);
  return (HProtoAccount)candidate;
}

BOOL ProtoSetAccount(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo) {
  if (!__CheckHandle(hProtoAccount, pNetInfo)) return FALSE;
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoSetAccount");
  if (h == INVALID_HOBJ) return FALSE;
  int index = __FindSection(h, hProtoAccount);
  if (index < 0) return FALSE;
  ProtoAccountInfoEx old, ex;
  __ReadSection(h, index, &old);
  ex = old;
  ex.netInfo = *pNetInfo;
  std::snprintf(ex.accountInfo.szAccountName, sizeof ex.accountInfo.szAccountName, "%.*s",
                PROTO_ACCOUNT_NAME_SIZE - 1, pNetInfo->szAccountName);
  BOOL written = __WriteSection(h, index, &ex);
  if (!written) __WriteSection(h, index, &old);  // keep the account as it was
  std::memset(&ex.netInfo.authInfo, 0, sizeof ex.netInfo.authInfo);
  std::memset(&old.netInfo.authInfo, 0, sizeof old.netInfo.authInfo);
  RegFlush(h);
  if (!written) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoSetAccount: a text cannot be stored.\n");
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
  }
  return written;
}

BOOL ProtoGetAccount(HProtoAccount hProtoAccount, ProtoNetInfo* pNetInfo) {
  if (!__CheckHandle(hProtoAccount, pNetInfo)) return FALSE;
  std::memset(pNetInfo, 0, sizeof *pNetInfo);
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoGetAccount");
  if (h == INVALID_HOBJ) return FALSE;
  int index = __FindSection(h, hProtoAccount);
  if (index < 0) return FALSE;
  ProtoAccountInfoEx ex;
  __ReadSection(h, index, &ex);
  *pNetInfo = ex.netInfo;
  std::memset(&ex.netInfo.authInfo, 0, sizeof ex.netInfo.authInfo);
  return TRUE;
}

BOOL ProtoDeleteAccount(HProtoAccount hProtoAccount) {
  if (hProtoAccount < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoDeleteAccount");
  if (h == INVALID_HOBJ) return FALSE;
  int index = __FindSection(h, hProtoAccount);
  if (index < 0) return FALSE;
  ProtoAccountInfoEx ex;
  __ReadSection(h, index, &ex);
  if (ex.accountInfo.bDefault) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoDeleteAccount: account %d is a default one.\n",
                   hProtoAccount);
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  // The preference is read back from the user file, so it is cleared there
  // (only once the account is sure to go).
  HProtoAccount hPreferred = PROTO_ACCOUNT_HANDLE_INVALID;
  const HReg hUser = pProtoMgr->hRegProtoAccountUser;
  if (ProtoGetPreferredAccount(&hPreferred) && hPreferred == hProtoAccount) {
    RegSetInt(hUser, SEC_PREFER, KEY_PREFER_HANDLE, PROTO_ACCOUNT_HANDLE_INVALID);
    // A preference and an account in two files: the preference goes first.
    // A cut between the two flushes then leaves an account that is not
    // preferred, never a preference naming an account that is gone (which
    // the browser and the blog client would be handed and fail on).
    if (hUser != h) RegFlush(hUser);
  }
  // In one file the preference and the freed section go out in one flush:
  // a cut leaves the file wholly before or wholly after the delete.
  __MakeFree(&ex);
  __WriteSection(h, index, &ex);
  RegFlush(h);
  return TRUE;
}

BOOL ProtoGetAccountStatus(HProtoAccount hProtoAccount, BOOL* pbInService, BOOL* pbDefault) {
  if (hProtoAccount < 0 || pbInService == NULL || pbDefault == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pbDefault = FALSE;
  *pbInService = __ProtoGetContextServiceState(hProtoAccount);
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoGetAccountStatus");
  if (h == INVALID_HOBJ) return FALSE;
  int index = __FindSection(h, hProtoAccount);
  if (index < 0) return FALSE;
  char sec[16];
  __SectionName(index, sec);
  *pbDefault = __GetInt(h, sec, "Default", 0);
  return TRUE;
}

BOOL ProtoIsFreeAccount(HProtoAccount hProtoAccount) {
  if (hProtoAccount < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoIsFreeAccount");
  if (h == INVALID_HOBJ) return FALSE;
  int index = __FindSection(h, hProtoAccount);
  if (index < 0) return FALSE;
  char sec[16];
  __SectionName(index, sec);
  return __GetInt(h, sec, "BChargeFree", 0) ? TRUE : FALSE;
}

// ---- Enumeration
// -----------------------------------------------------------------------------------
BOOL ProtoEnumerateAccountInfo(ProtoAccountInfo* pBuf, int bufLen, int* pCount) {
  return __Enumerate("ProtoEnumerateAccountInfo", pBuf, bufLen, pCount, false,
                     [&](int i, const ProtoAccountInfoEx& ex) {
                       ProtoAccountInfo& o = pBuf[i];
                       std::memset(&o, 0, sizeof o);
                       o.hProtoAccount = ex.accountInfo.hProtoAccount;
                       o.bDefault = ex.accountInfo.bDefault;
                       o.protoAppType = ex.netInfo.protoAppType;
                       std::memcpy(o.szAccountName, ex.accountInfo.szAccountName,
                                   sizeof o.szAccountName);
                     });
}

BOOL ProtoEnumerateAccountHandles(HProtoAccount* pBuf, int bufLen, int* pCount) {
  return __Enumerate(
      "ProtoEnumerateAccountHandles", pBuf, bufLen, pCount, false,
      [&](int i, const ProtoAccountInfoEx& ex) { pBuf[i] = ex.accountInfo.hProtoAccount; });
}

BOOL ProtoEnumerateAccountNames(ProtoAccountName* pBuf, int bufLen, int* pCount) {
  return __Enumerate("ProtoEnumerateAccountNames", pBuf, bufLen, pCount, true,
                     [&](int i, const ProtoAccountInfoEx& ex) {
                       std::memcpy(pBuf[i].szAccountName, ex.accountInfo.szAccountName,
                                   sizeof pBuf[i].szAccountName);
                     });
}

BOOL ProtoGetAccountHandleByName(HProtoAccount* pHProtoAccount, const char* szName) {
  if (pHProtoAccount == NULL || szName == NULL || szName[0] == '\0') {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pHProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  for (HReg h : {pProtoMgr->hRegProtoAccountUser, pProtoMgr->hRegProtoAccount}) {
    if (h == INVALID_HOBJ) continue;
    int index = __FindSectionByName(h, szName);
    if (index < 0) continue;
    char sec[16];
    __SectionName(index, sec);
    *pHProtoAccount = __GetInt(h, sec, "AccountHandle", -1);
    return TRUE;
  }
  __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
  return FALSE;
}

// ---- Preferences
// ------------------------------------------------------------------------------------
BOOL ProtoSetPreferredAccount(HProtoAccount hProtoAccount) {
  HReg h = __ProtoAccountFile(hProtoAccount, "ProtoSetPreferredAccount");
  if (h == INVALID_HOBJ) return FALSE;
  RegSetInt(h, SEC_PREFER, KEY_PREFER_HANDLE, hProtoAccount);
  RegFlush(h);
  return TRUE;
}

BOOL ProtoGetPreferredAccount(HProtoAccount* pHProtoAccount) {
  if (pHProtoAccount == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pHProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  HReg h = __ProtoAccountFile(PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN, "ProtoGetPreferredAccount");
  if (h == INVALID_HOBJ) return FALSE;
  *pHProtoAccount = __GetInt(h, SEC_PREFER, KEY_PREFER_HANDLE, -1);
  return *pHProtoAccount != PROTO_ACCOUNT_HANDLE_INVALID;
}

BOOL ProtoSetAutoIPRegFile(BOOL bEnable) {
  // The user file first: it is the copy ProtoGetAutoIPRegFile reads, so its
  // flush is where the switch changes. A cut before it leaves both files as
  // they were; a cut after it leaves the system file behind, which start-up
  // brings in line from the user file (__ProtoStartupAccountInfo).
  HReg hUser = pProtoMgr->hRegProtoAccountUser;
  if (hUser != INVALID_HOBJ) {
    RegSetInt(hUser, SEC_AUTOIP, KEY_AUTOIP, bEnable);
    RegFlush(hUser);
  }
  HReg hSys = __ProtoAccountFile(0, "ProtoSetAutoIPRegFile");
  if (hSys == INVALID_HOBJ) return FALSE;
  RegSetInt(hSys, SEC_AUTOIP, KEY_AUTOIP, bEnable);
  RegFlush(hSys);
  return TRUE;
}

BOOL ProtoGetAutoIPRegFile(BOOL* pbEnable) {
  if (pbEnable == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pbEnable = 0;
  HReg h = __ProtoAccountFile(PROTO_ACCOUNT_USER_ACCOUNT_VALUE_MIN, "ProtoGetAutoIPRegFile");
  if (h == INVALID_HOBJ) return FALSE;
  INT32 v = __GetInt(h, SEC_AUTOIP, KEY_AUTOIP, -1);
  if (v == -1) return FALSE;
  *pbEnable = v;
  return TRUE;
}

// ---- Engineering WAP set-up requests ---------------------------------------------------------
// They work on the system file through the manager's handle while it holds
// the file loaded, so the account operations keep their file; only a file
// loaded for the request is unloaded after it. The password keeps its
// scrambled form on flash: the tool reads and writes it in clear.

namespace {

// The system file: the manager's handle, or one loaded for the request
// (*pbOwn TRUE); -1 (logged) when it cannot be loaded.
HReg __WapSetupFile(BOOL* pbOwn) {
  *pbOwn = FALSE;
  if (pProtoMgr != NULL && pProtoMgr->hRegProtoAccount != INVALID_HOBJ)
    return pProtoMgr->hRegProtoAccount;
  HReg h = RegLoad(PROTO_ACCOUNT_FILE, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "_WapConfigReadSetup: Can't load setup (filename:%s)\n",
                   PROTO_ACCOUNT_FILE);
    return INVALID_HOBJ;
  }
  *pbOwn = TRUE;
  return h;
}

void __WapSetupDone(HReg h, BOOL bOwn) {
  if (bOwn) RegUnload(h);
}

// A text field of a caller's record, which need not be terminated.
template <size_t N>
void __FieldText(const char (&field)[N], char (&out)[N]) {
  std::snprintf(out, N, "%.*s", (int)N - 1, field);
}

}  // namespace

void* _ProtoImeiWapSetupReadReq(int, int index) {
  if (index < 0) return NULL;
  BOOL bOwn = FALSE;
  HReg h = __WapSetupFile(&bOwn);
  if (h == INVALID_HOBJ) return NULL;
  void* pRecord = NULL;
  if (index == 0) {
    ProtoWapSetup* p = static_cast<ProtoWapSetup*>(MemAlloc(sizeof(ProtoWapSetup)));
    if (p != NULL) {
      p->lastHandle = __GetInt(h, SEC_PREFER, KEY_LAST_HANDLE, 0);
      p->accountHandle = __GetInt(h, SEC_PREFER, KEY_PREFER_HANDLE, -1);
    }
    pRecord = p;
  } else {
    ProtoWapAccount* p = static_cast<ProtoWapAccount*>(MemAlloc(sizeof(ProtoWapAccount)));
    if (p != NULL) {
      std::memset(p, 0, sizeof *p);
      char sec[16];
      __SectionName(index - 1, sec);
      p->inactiveDataTime = (UINT32)__GetInt(h, sec, "InactiveDataTime", 0);
      p->bSecureConnection = __GetInt(h, sec, "BSecureConnection", 0);
      __GetText(h, sec, "HomeURL", p->homeURL, 250);
      __GetText(h, sec, "ProxyAddr", p->proxyAddr, 24);
      __GetText(h, sec, "GatewayAddr", p->gatewayAddr, 24);
      p->appProtoType = __GetInt(h, sec, "AppProtoType", 1);
      char stored[REG_VALUE_LEN_MAX];
      __GetText(h, sec, "AuthPasswd", stored, sizeof stored);
      char plain[REG_VALUE_LEN_MAX];
      __RevealPasswd(stored, plain, sizeof plain);
      std::snprintf(p->authPasswd, 42, "%.*s", 41, plain);
      std::memset(plain, 0, sizeof plain);
      __GetText(h, sec, "AuthID", p->authID, 42);
      p->authType = __GetInt(h, sec, "AuthType", 0);
      p->trafficClass = __GetInt(h, sec, "TrafficClass", 0);
      p->dnsAddr2 = (UINT32)__GetInt(h, sec, "DnsAddr2", 0);
      p->dnsAddr1 = (UINT32)__GetInt(h, sec, "DnsAddr1", 0);
      p->bStaticDnsAddr = __GetInt(h, sec, "BStaticDnsAddr", 0);
      p->localAddr = (UINT32)__GetInt(h, sec, "LocalAddr", 0);
      p->bStaticIpAddr = __GetInt(h, sec, "BStaticIpAddr", 0);
      __GetText(h, sec, "NapAddr", p->napAddr, 63);
      __GetText(h, sec, "AccountName", p->accountName, 39);
      p->bDefault = __GetInt(h, sec, "Default", 0);
      p->accountHandle = __GetInt(h, sec, "AccountHandle", -1);
      p->bActive = __GetInt(h, sec, "Active", 0);
    }
    pRecord = p;
  }
  __WapSetupDone(h, bOwn);
  return pRecord;
}

void _ProtoImeiWapSetupModifyReq(int index, const void* pRecord) {
  if (index < 0 || pRecord == NULL) return;
  BOOL bOwn = FALSE;
  HReg h = __WapSetupFile(&bOwn);
  if (h == INVALID_HOBJ) return;
  if (index == 0) {
    const ProtoWapSetup* p = static_cast<const ProtoWapSetup*>(pRecord);
    RegSetInt(h, SEC_PREFER, KEY_LAST_HANDLE, p->lastHandle);
    RegSetInt(h, SEC_PREFER, KEY_PREFER_HANDLE, p->accountHandle);
  } else {
    const ProtoWapAccount* p = static_cast<const ProtoWapAccount*>(pRecord);
    char sec[16];
    __SectionName(index - 1, sec);
    ProtoWapAccount t;  // the texts, terminated
    __FieldText(p->homeURL, t.homeURL);
    __FieldText(p->proxyAddr, t.proxyAddr);
    __FieldText(p->gatewayAddr, t.gatewayAddr);
    __FieldText(p->authPasswd, t.authPasswd);
    __FieldText(p->authID, t.authID);
    __FieldText(p->napAddr, t.napAddr);
    __FieldText(p->accountName, t.accountName);
    char protectedPasswd[PASSWD_TAG_LEN + 2 * sizeof t.authPasswd + 1] = "";
    if (t.authPasswd[0] != '\0')
      __ProtectPasswd(t.authPasswd, protectedPasswd, sizeof protectedPasswd);
    std::memset(t.authPasswd, 0, sizeof t.authPasswd);
    RegSetInt(h, sec, "InactiveDataTime", (INT32)p->inactiveDataTime);
    RegSetInt(h, sec, "BSecureConnection", p->bSecureConnection);
    RegSetString(h, sec, "HomeURL", t.homeURL);
    RegSetString(h, sec, "ProxyAddr", t.proxyAddr);
    RegSetString(h, sec, "GatewayAddr", t.gatewayAddr);
    RegSetInt(h, sec, "AppProtoType", p->appProtoType);
    RegSetString(h, sec, "AuthPasswd", protectedPasswd);
    RegSetString(h, sec, "AuthID", t.authID);
    RegSetInt(h, sec, "AuthType", p->authType);
    RegSetInt(h, sec, "TrafficClass", p->trafficClass);
    RegSetInt(h, sec, "DnsAddr2", (INT32)p->dnsAddr2);
    RegSetInt(h, sec, "DnsAddr1", (INT32)p->dnsAddr1);
    RegSetInt(h, sec, "BStaticDnsAddr", p->bStaticDnsAddr);
    RegSetInt(h, sec, "LocalAddr", (INT32)p->localAddr);
    RegSetInt(h, sec, "BStaticIpAddr", p->bStaticIpAddr);
    RegSetString(h, sec, "NapAddr", t.napAddr);
    RegSetString(h, sec, "AccountName", t.accountName);
    RegSetInt(h, sec, "Default", p->bDefault);
    RegSetInt(h, sec, "AccountHandle", p->accountHandle);
    RegSetInt(h, sec, "Active", p->bActive);
  }
  if (!RegFlush(h)) SysDebugPrintf(PROTO_DEBUG_ERR, "_ProtoImeiWapSetupModifyReq: not flushed\n");
  __WapSetupDone(h, bOwn);
}

// ---- Shared with the operator-account conversions -------------------------------------------

INT32 __ProtoRegInt(HReg h, const char* szSection, const char* szKey, INT32 def) {
  return __GetInt(h, szSection, szKey, def);
}
void __ProtoRegText(HReg h, const char* szSection, const char* szKey, char* pBuf, size_t size) {
  __GetText(h, szSection, szKey, pBuf, size);
}
void __ProtoProtectPasswd(const char* szPlain, char* pOut, size_t size) {
  __ProtectPasswd(szPlain, pOut, size);
}
void __ProtoRevealPasswd(const char* szStored, char* pOut, size_t size) {
  __RevealPasswd(szStored, pOut, size);
}
HReg __ProtoSystemAccountFile(BOOL* pbOwn) { return __WapSetupFile(pbOwn); }
void __ProtoSystemAccountFileDone(HReg h, BOOL bOwn) { __WapSetupDone(h, bOwn); }
