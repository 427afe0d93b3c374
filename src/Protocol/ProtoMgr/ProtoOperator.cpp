// Operator accounts from the customisation files: the operator's account
// descriptions under "/Settings/QVX" turned into sections of the factory
// copy of the system account file, the accounts for the network of an
// inserted SIM, the check of the live account file against the operator's
// file, and the live accounts written back in the operator's format.
//
// The operator files have one section "Account" with "Count" and, for
// account k, keys named with k appended ("APN1"). Passwords are stored
// scrambled in the account files, as the account operations store them;
// the operator's own format keeps them as the operator wrote them.
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProtoInternal.h"
#include "Socket.h"

namespace {

constexpr const char* kCustomerFile = "/Settings/QVX/QVX_XMLCustomer.ini";
constexpr const char* kSimAutoFile = "/Settings/QVX/QVX_XMLSIMAutoSetting.ini";
constexpr const char* kPhoneCustomerFile = "/Settings/QVX/QVX_PhoneCustomer.ini";
constexpr const char* kFactoryFile = "/Settings/Default/Registry/ProtoAccount.ini";
constexpr const char* kLiveFile = "/Registry/ProtoAccount.ini";  // the system accounts
constexpr const char* kOpSection = "Account";
constexpr UINT32 kNoAddress = 0xFFFFFFFF;

// One operator account as read.
struct _QvxXmlCustomerInfo {
  char accountName[41];
  char editable[4];
  char authType[7];
  char apn[65];
  char authID[45];
  char authPwd[45];
  char protocol[6];
  char homeUrl[513];
  char proxyAddr[519];
  char proxyPort[6];
  char gatewayAddr[16];
  char secureConn[4];
  char lingerTime[6];
  char staticIpEnable[4];
  char staticIPAddr[16];
  char dnsEnable[4];
  char dnsAddr[16];
  char dnsAddr2[16];
  char trafficClass[13];
  char networkName[51];
};

// Which of the two conversions writes the section.
enum class Mode { kFactory, kSim };

// Operator key k, at most readSize characters (pBuf holds one more).
void OpText(HReg h, const char* szName, int k, char* pBuf, size_t readSize) {
  char key[40];
  std::snprintf(key, sizeof key, szName, k);
  __ProtoRegText(h, kOpSection, key, pBuf, readSize + 1);
}

void ReadOperatorAccount(HReg h, int k, _QvxXmlCustomerInfo* q) {
  std::memset(q, 0, sizeof *q);
  OpText(h, "AccountName%d", k, q->accountName, 40);
  OpText(h, "Editable%d", k, q->editable, 3);
  OpText(h, "AuthType%d", k, q->authType, 6);
  OpText(h, "APN%d", k, q->apn, 64);
  OpText(h, "AuthId%d", k, q->authID, 44);
  OpText(h, "AuthPwd%d", k, q->authPwd, 44);
  OpText(h, "Protocol%d", k, q->protocol, 5);
  OpText(h, "HomeURL%d", k, q->homeUrl, 512);
  OpText(h, "ProxyAddr%d", k, q->proxyAddr, 518);
  OpText(h, "ProxyPort%d", k, q->proxyPort, 5);
  OpText(h, "GatewayAddr%d", k, q->gatewayAddr, 15);
  OpText(h, "SecureConn%d", k, q->secureConn, 3);
  OpText(h, "LingerTime%d", k, q->lingerTime, 5);
  OpText(h, "StaticIPEnable%d", k, q->staticIpEnable, 3);
  OpText(h, "StaticIPAddr%d", k, q->staticIPAddr, 15);
  OpText(h, "DNSEnable%d", k, q->dnsEnable, 3);
  OpText(h, "DNSAddr%d", k, q->dnsAddr, 15);
  OpText(h, "DNSAddr%d_2", k, q->dnsAddr2, 15);
  OpText(h, "TrafficClass%d", k, q->trafficClass, 12);
  OpText(h, "NetworkName%d", k, q->networkName, 50);
}

bool Is(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// "Count" read into a 2-byte buffer: only its first digit counts.
int OperatorCount(HReg h) {
  char count[2];
  __ProtoRegText(h, kOpSection, "Count", count, sizeof count);
  return std::atoi(count);
}

INT32 DefaultOf(const _QvxXmlCustomerInfo& q) { return Is(q.editable, "yes") ? 0 : 1; }
INT32 AuthTypeOf(const _QvxXmlCustomerInfo& q) {
  if (Is(q.authType, "normal")) return PROTO_NAPAUTH_PAP;
  if (Is(q.authType, "secure")) return PROTO_NAPAUTH_CHAP;
  return 0;
}
INT32 AppTypeOf(const _QvxXmlCustomerInfo& q) {
  if (Is(q.protocol, "http")) return 4;
  if (Is(q.protocol, "wap") || Is(q.protocol, "wsp")) return 2;
  return 1;
}
const char* const kTrafficWords[] = {"subscribed", "conversation", "streaming", "interactive",
                                     "background"};
INT32 TrafficOf(const _QvxXmlCustomerInfo& q) {
  for (INT32 i = 0; i < 5; ++i)
    if (Is(q.trafficClass, kTrafficWords[i])) return i;
  return 0;
}
void ProxyOf(const _QvxXmlCustomerInfo& q, char* out, size_t size) {
  std::snprintf(out, size, "%s:%s", q.proxyAddr[0] != '\0' ? q.proxyAddr : "0.0.0.0",
                q.proxyPort[0] != '\0' ? q.proxyPort : "0");
}
void GatewayOf(const _QvxXmlCustomerInfo& q, char* out, size_t size) {
  if (q.gatewayAddr[0] == '\0') {
    out[0] = '\0';
    return;
  }
  size_t n = std::strcspn(q.gatewayAddr, ":");
  std::snprintf(out, size, "%.*s:%s", (int)(n < 15 ? n : 15), q.gatewayAddr,
                Is(q.secureConn, "on") ? "9203" : "9201");
}
UINT32 AddressOf(const char* sz) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s", sz);
  return SocketInetAddr(buf);
}

// Converts operator account k of `src` into the section with the number n
// of `dst`.
void __ProtoExtractAccount(HReg src, HReg dst, int k, int n, Mode mode) {
  _QvxXmlCustomerInfo q;
  ReadOperatorAccount(src, k, &q);
  char sec[24];
  std::snprintf(sec, sizeof sec, "Account%d", n);
  auto setInt = [&](const char* key, INT32 v) { RegSetInt(dst, sec, key, v); };
  auto setText = [&](const char* key, const char* v) { RegSetString(dst, sec, key, v); };
  setText("AccountName", q.accountName);
  setInt("Default", DefaultOf(q));
  setInt("AuthType", AuthTypeOf(q));
  setText("NapAddr", q.apn);
  setText("AuthID", q.authID);
  char stored[64] = "";
  if (q.authPwd[0] != '\0') __ProtoProtectPasswd(q.authPwd, stored, sizeof stored);
  setText("AuthPasswd", stored);
  std::memset(q.authPwd, 0, sizeof q.authPwd);
  std::memset(stored, 0, sizeof stored);
  setInt("AppProtoType", AppTypeOf(q));
  setText("HomeURL", q.homeUrl);
  char proxy[530];
  ProxyOf(q, proxy, sizeof proxy);
  setText("ProxyAddr", proxy);
  char gateway[24];
  GatewayOf(q, gateway, sizeof gateway);
  setText("GatewayAddr", gateway);
  if (mode == Mode::kSim || gateway[0] != '\0')
    setInt("BSecureConnection", Is(q.secureConn, "on") ? 1 : 0);
  setText("InactiveDataTime", q.lingerTime);
  if (Is(q.staticIpEnable, "on") && q.staticIPAddr[0] != '\0') {
    setInt("BStaticIpAddr", 1);
    UINT32 a = AddressOf(q.staticIPAddr);
    if (a != kNoAddress) setInt("LocalAddr", (INT32)a);
  } else if (mode == Mode::kSim || Is(q.staticIpEnable, "off") || Is(q.staticIpEnable, "on")) {
    setInt("BStaticIpAddr", 0);
    setInt("LocalAddr", 0);
  }
  if (Is(q.dnsEnable, "on") && q.dnsAddr[0] != '\0') {
    setInt("BStaticDnsAddr", 1);
    UINT32 a1 = AddressOf(q.dnsAddr), a2 = AddressOf(q.dnsAddr2);
    if (a1 != kNoAddress) setInt("DnsAddr1", (INT32)a1);
    if (a2 != kNoAddress) setInt("DnsAddr2", (INT32)a2);
  } else {
    setInt("BStaticDnsAddr", 0);
    setInt("DnsAddr1", 0);
    setInt("DnsAddr2", 0);
  }
  setInt("TrafficClass", TrafficOf(q));
  setInt("InactiveSocketTime", 0);
  setInt("BInactiveSocket", 0);
  setInt("BInactiveData", 0);
  setInt("CallSpeed", 0);
  setInt("CallType", 0);
  setInt("ServiceOption", 0);
  setInt("DialNumber", 0);
  setInt("NbaType", ANY_PSD_IPV4);
  setInt("ProtoType", PROTO_TYPE_IP);
  setInt("OpMode", OP_MODE_PS);
  setInt("Active", 1);
  setInt("SubnetMask", 0);
  setInt("DefaultGateway", 0);
}

// An account file loaded at `szPath` (*pH) of another version is unloaded,
// removed and loaded anew, empty and marked with the current version;
// FALSE (and *pH INVALID_HOBJ) when that fails.
bool MakeCurrent(const char* szPath, HReg* pH) {
  if (RegGetVersion(szPath) == PROTO_ACCOUNT_VERSION_NUM) return true;
  RegUnload(*pH);
  *pH = RegClean(szPath) ? RegLoad(szPath, REG_LOAD_WRITE) : INVALID_HOBJ;
  return *pH != INVALID_HOBJ &&
         RegSetInt(*pH, "Version", "Version", PROTO_ACCOUNT_VERSION_NUM) == TRUE;
}

// The live file for the checks and the write-back, made current when it
// is loaded here.
HReg LiveFile(BOOL* pbOwn) {
  HReg h = __ProtoSystemAccountFile(pbOwn);
  if (h != INVALID_HOBJ && *pbOwn && !MakeCurrent(kLiveFile, &h)) {
    if (h != INVALID_HOBJ) __ProtoSystemAccountFileDone(h, *pbOwn);
    return INVALID_HOBJ;
  }
  return h;
}

void Log(AppSettingPreConfigParam* p, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Log(AppSettingPreConfigParam* p, const char* fmt, ...) {
  char text[160];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoVerifyAccountQvx: %s\n", text);
  if (p != NULL) std::snprintf(p->szLog, sizeof p->szLog, "%.*s", (int)sizeof p->szLog - 1, text);
}

// The first difference of operator account k and live section k - 1,
// logged; true when they agree.
bool SameAccount(HReg live, const _QvxXmlCustomerInfo& q, int k, AppSettingPreConfigParam* p) {
  char sec[24];
  std::snprintf(sec, sizeof sec, "Account%d", k - 1);
  auto i = [&](const char* key) { return __ProtoRegInt(live, sec, key, 0); };
  char t[REG_VALUE_LEN_MAX];
  auto text = [&](const char* key) {
    __ProtoRegText(live, sec, key, t, sizeof t);
    return t;
  };
  if (std::strcmp(q.accountName, text("AccountName")) != 0)
    return Log(p, "accountName incorrect"), false;
  if (DefaultOf(q) != i("Default"))
    return Log(p, "nDefault incorrect(QVX=%d,PA=%d)", DefaultOf(q), i("Default")), false;
  if (AuthTypeOf(q) != i("AuthType"))
    return Log(p, "nAuthType incorrect(QVX=%d,PA=%d)", AuthTypeOf(q), i("AuthType")), false;
  if (std::strcmp(q.apn, text("NapAddr")) != 0)
    return Log(p, "APN incorrect(QVX=%s,PA=%s)", q.apn, t), false;
  if (std::strcmp(q.authID, text("AuthID")) != 0)
    return Log(p, "authID incorrect(QVX=%s,PA=%s)", q.authID, t), false;
  char plain[REG_VALUE_LEN_MAX];
  __ProtoRevealPasswd(text("AuthPasswd"), plain, sizeof plain);
  bool samePwd = std::strcmp(q.authPwd, plain) == 0;
  std::memset(plain, 0, sizeof plain);
  if (!samePwd) return Log(p, "authPwd incorrect"), false;
  if (AppTypeOf(q) != i("AppProtoType"))
    return Log(p, "AppProtoType incorrect(QVX=%d,PA=%d)", AppTypeOf(q), i("AppProtoType")), false;
  if (std::strcmp(q.homeUrl, text("HomeURL")) != 0) return Log(p, "homeUrl incorrect"), false;
  char built[530];
  ProxyOf(q, built, sizeof built);
  if (std::strcmp(built, text("ProxyAddr")) != 0)
    return Log(p, "pProxy incorrect(QVX=%s,PA=%s)", built, t), false;
  GatewayOf(q, built, sizeof built);
  if (std::strcmp(built, text("GatewayAddr")) != 0) return Log(p, "pGateway incorrect"), false;
  if (std::strcmp(q.lingerTime, text("InactiveDataTime")) != 0)
    return Log(p, "lingerTime incorrect"), false;
  if (Is(q.staticIpEnable, "on")) {
    if (i("BStaticIpAddr") != 1) return Log(p, "staticIpEnable incorrect(QVX=ON,PA=OFF)"), false;
    if (q.staticIPAddr[0] == '\0') {
      if (i("LocalAddr") != 0) return Log(p, "staticIPAddr incorrect(QVX=null)"), false;
    } else {
      UINT32 a = AddressOf(q.staticIPAddr);
      if (a != kNoAddress && (UINT32)i("LocalAddr") != a)
        return Log(p, "staticIPAddr incorrect"), false;
    }
  } else {
    if (i("BStaticIpAddr") != 0) return Log(p, "staticIpEnable incorrect(QVX=OFF,PA=ON)"), false;
    if (i("LocalAddr") != 0) return Log(p, "staticIPAddr incorrect(QVX:OFF, PA:not 0)"), false;
  }
  if (Is(q.dnsEnable, "on") && q.dnsAddr[0] != '\0') {
    if (i("BStaticDnsAddr") != 1) return Log(p, "DnsEnable incorrect(QVX=ON,PA=OFF)"), false;
    UINT32 a1 = AddressOf(q.dnsAddr), a2 = AddressOf(q.dnsAddr2);
    if (a1 != kNoAddress && (UINT32)i("DnsAddr1") != a1)
      return Log(p, "DNS1 incorrect(QVX=%d,PA=%d)", (int)a1, i("DnsAddr1")), false;
    if (a2 != kNoAddress && (UINT32)i("DnsAddr2") != a2)
      return Log(p, "DNS2 incorrect(QVX=%d,PA=%d)", (int)a2, i("DnsAddr2")), false;
  } else if (Is(q.dnsEnable, "off") || Is(q.dnsEnable, "on") || q.dnsEnable[0] == '\0') {
    if (i("BStaticDnsAddr") != 0) return Log(p, "DnsEnable incorrect(QVX=OFF,PA=ON)"), false;
    if (i("DnsAddr1") != 0) return Log(p, "DNS1 incorrect(QVX=OFF,PA=not 0)"), false;
    if (i("DnsAddr2") != 0) return Log(p, "DNS2 incorrect(QVX=OFF,PA=not 0)"), false;
  } else {
    return Log(p, "dnsEnable incorrect(QVX=%s)", q.dnsEnable), false;
  }
  if (TrafficOf(q) != i("TrafficClass"))
    return Log(p, "TrafficClass incorrect(QVX=%d,PA=%d)", TrafficOf(q), i("TrafficClass")), false;
  return true;
}

}  // namespace

BOOL __ProtoMakeAccountIni() {
  HReg op = RegLoad(kCustomerFile, REG_LOAD_READ);
  if (op == INVALID_HOBJ) return FALSE;
  int count = OperatorCount(op);
  if (count <= 0) {
    RegUnload(op);
    return FALSE;
  }
  HReg fac = RegLoad(kFactoryFile, REG_LOAD_WRITE);
  if (fac == INVALID_HOBJ || !MakeCurrent(kFactoryFile, &fac)) {
    if (fac != INVALID_HOBJ) RegUnload(fac);
    RegUnload(op);
    return FALSE;
  }
  RegSetInt(fac, "PreferAccount", "LastHandle", count);
  for (int k = 1; k <= count; ++k) {
    __ProtoExtractAccount(op, fac, k, k - 1, Mode::kFactory);
    char sec[24];
    std::snprintf(sec, sizeof sec, "Account%d", k - 1);
    RegSetInt(fac, sec, "AccountHandle", k);
  }
  RegUnload(op);
  RegFlush(fac);
  RegUnload(fac);
  return TRUE;
}

BOOL __ProtoMakeSimAutoAccountIni(const char* szNetworkName) {
  HReg sim = RegLoad(kSimAutoFile, REG_LOAD_READ);
  if (sim == INVALID_HOBJ) return FALSE;
  HReg fac = RegLoad(kFactoryFile, REG_LOAD_WRITE);
  if (fac == INVALID_HOBJ) {
    RegUnload(sim);
    return FALSE;
  }
  int n = 0;
  for (int k = 1;; ++k) {
    char name[51];
    OpText(sim, "NetworkName%d", k, name, 50);
    if (name[0] == '\0') break;
    if (szNetworkName == NULL || !Is(name, szNetworkName)) continue;
    __ProtoExtractAccount(sim, fac, k, n, Mode::kSim);
    char sec[24];
    std::snprintf(sec, sizeof sec, "Account%d", n);
    RegSetInt(fac, sec, "AccountHandle", n + 1);
    ++n;
  }
  if (n > 0) {
    RegSetInt(fac, "PreferAccount", "LastHandle", n);
    RegFlush(fac);
  }
  RegUnload(fac);
  RegUnload(sim);
  return TRUE;
}

BOOL __ProtoVerifyAccountQvx(AppSettingPreConfigParam* p) {
  HReg op = RegLoad(kCustomerFile, REG_LOAD_READ);
  if (op == INVALID_HOBJ) return Log(p, "Setting RegLoad is failed"), FALSE;
  int count = OperatorCount(op);
  if (count <= 0) {
    RegUnload(op);
    return Log(p, "QvxCount incorrect"), FALSE;
  }
  BOOL bOwn = FALSE;
  HReg live = LiveFile(&bOwn);
  if (live == INVALID_HOBJ) {
    RegUnload(op);
    return Log(p, "ProtoAccount RegLoad is failed"), FALSE;
  }
  BOOL ok = TRUE;
  INT32 last = __ProtoRegInt(live, "PreferAccount", "LastHandle", 0);
  if (last != count) {
    Log(p, "QvxCount incorrect(PA=%d,QVX=%d)", last, count);
    ok = FALSE;
  }
  for (int k = 1; ok && k <= count; ++k) {
    _QvxXmlCustomerInfo q;
    ReadOperatorAccount(op, k, &q);
    if (!SameAccount(live, q, k, p)) ok = FALSE;
    std::memset(q.authPwd, 0, sizeof q.authPwd);
  }
  __ProtoSystemAccountFileDone(live, bOwn);
  RegUnload(op);
  return ok;
}

BOOL __ProtoEncodeAccount(const char* szNetworkName) {
  BOOL bOwn = FALSE;
  HReg live = LiveFile(&bOwn);
  if (live == INVALID_HOBJ) return FALSE;
  // The live file holds 20 sections: a damaged "LastHandle" names no more
  // accounts than that (a huge one would write sections for ever).
  int count = __ProtoRegInt(live, "PreferAccount", "LastHandle", 0);
  if (count < 0) count = 0;
  if (count > PROTO_ACCOUNT_COUNT_MAX) count = PROTO_ACCOUNT_COUNT_MAX;
  HReg out = RegLoad(kPhoneCustomerFile, REG_LOAD_WRITE);
  if (out == INVALID_HOBJ) {
    __ProtoSystemAccountFileDone(live, bOwn);
    return FALSE;
  }
  char v[REG_VALUE_LEN_MAX];
  std::snprintf(v, sizeof v, "%d", count);
  RegSetString(out, kOpSection, "Count", v);
  for (int k = 1; k <= count; ++k) {
    char sec[24];
    std::snprintf(sec, sizeof sec, "Account%d", k - 1);
    auto put = [&](const char* name, const char* value) {
      char key[40];
      std::snprintf(key, sizeof key, name, k);
      RegSetString(out, kOpSection, key, value);
    };
    auto get = [&](const char* key) {
      __ProtoRegText(live, sec, key, v, sizeof v);
      return v;
    };
    auto num = [&](const char* key) { return __ProtoRegInt(live, sec, key, 0); };
    if (szNetworkName != NULL && szNetworkName[0] != '\0') put("NetworkName%d", szNetworkName);
    put("AccountName%d", get("AccountName"));
    put("Editable%d", num("Default") == 0 ? "yes" : "no");
    INT32 auth = num("AuthType");
    if (auth == PROTO_NAPAUTH_PAP || auth == PROTO_NAPAUTH_CHAP) {
      put("AuthType%d", auth == PROTO_NAPAUTH_PAP ? "normal" : "secure");
      put("AuthId%d", get("AuthID"));
      char plain[REG_VALUE_LEN_MAX];
      __ProtoRevealPasswd(get("AuthPasswd"), plain, sizeof plain);
      put("AuthPwd%d", plain);
      std::memset(plain, 0, sizeof plain);
    } else {
      put("AuthType%d", "none");
    }
    put("APN%d", get("NapAddr"));
    INT32 traffic = num("TrafficClass");
    put("TrafficClass%d", kTrafficWords[traffic >= 0 && traffic < 5 ? traffic : 0]);
    INT32 app = num("AppProtoType");
    put("Protocol%d", app == 4 ? "http" : app == 2 ? "wap" : "other");
    put("HomeURL%d", get("HomeURL"));
    get("ProxyAddr");
    if (v[0] != '\0') {
      char* colon = std::strchr(v, ':');
      const char* port = "";
      if (colon != NULL) {
        *colon = '\0';
        port = colon + 1;
      }
      if (std::strcmp(v, "0.0.0.0") != 0) put("ProxyAddr%d", v);
      if (port[0] != '\0' && std::strcmp(port, "0") != 0) put("ProxyPort%d", port);
    }
    get("GatewayAddr");
    char* colon = std::strchr(v, ':');
    bool secure = colon != NULL && std::strcmp(colon + 1, "9203") == 0;
    if (colon != NULL) *colon = '\0';
    put("GatewayAddr%d", v);
    put("SecureConn%d", secure ? "on" : "off");
    put("LingerTime%d", get("InactiveDataTime"));
    char dotted[16];
    INT32 st = num("BStaticIpAddr");
    if (st == 0) put("StaticIPEnable%d", "off");
    if (st == 1) {
      put("StaticIPEnable%d", "on");
      SocketInetNtoa((UINT32)num("LocalAddr"), dotted);
      put("StaticIPAddr%d", dotted);
    }
    if (num("BStaticDnsAddr") == 0) {
      put("DNSEnable%d", "off");
    } else {
      put("DNSEnable%d", "on");
      SocketInetNtoa((UINT32)num("DnsAddr1"), dotted);
      put("DNSAddr%d", dotted);
      SocketInetNtoa((UINT32)num("DnsAddr2"), dotted);
      put("DNSAddr%d_2", dotted);
    }
  }
  RegFlush(out);
  RegUnload(out);
  __ProtoSystemAccountFileDone(live, bOwn);
  return TRUE;
}
