// The host-name check of server certificates (see SslServerName.h). The
// names come from the certificate manager as the certificate carries them;
// one with a zero byte or any character outside printable ASCII names no
// host, so that a name like "bank.example\0.evil.example" cannot pass for
// the first half.
#include "SslServerName.h"

#include <string>

#include "SecPublicSuffix.h"

namespace {

constexpr int kNameMax = 255;

char __SslLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The host's lower-case form without one trailing dot; empty when it
// cannot be a host name.
std::string __SslHostKey(const char* szHost) {
  std::string h;
  for (const char* p = szHost; *p != '\0'; ++p) {
    if (*p <= ' ' || *p > '~') return std::string();
    h += __SslLower(*p);
  }
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h.empty() || h.front() == '.' || h.find("..") != std::string::npos) return std::string();
  return h;
}

}  // namespace

BOOL SslParseIpv4(const char* szText, UINT32* pAddr) {
  if (szText == nullptr) return FALSE;
  UINT32 addr = 0;
  const char* p = szText;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return FALSE;
    int digits = 0;
    UINT32 v = 0;
    while (*p >= '0' && *p <= '9' && digits < 4)
      v = v * 10 + static_cast<UINT32>(*p++ - '0'), ++digits;
    if (digits == 0 || digits > 3 || v > 255) return FALSE;
    addr = (addr << 8) | v;
  }
  if (*p != '\0') return FALSE;
  if (pAddr != nullptr) *pAddr = addr;
  return TRUE;
}

BOOL SslDnsNameMatches(const UINT8* pName, int len, const char* szHost) {
  if (pName == nullptr || szHost == nullptr || len <= 0 || len > kNameMax) return FALSE;
  std::string host = __SslHostKey(szHost);
  if (host.empty()) return FALSE;
  std::string name;
  for (int i = 0; i < len; ++i) {
    char c = static_cast<char>(pName[i]);
    if (c <= ' ' || c > '~') return FALSE;
    name += __SslLower(c);
  }
  if (name.back() == '.') name.pop_back();
  if (name.empty()) return FALSE;
  if (name.compare(0, 2, "*.") != 0) {
    // No wildcard: the same name. A "*" anywhere else is no wildcard this
    // client accepts, and no host carries one.
    return name.find('*') == std::string::npos && name == host ? TRUE : FALSE;
  }
  std::string base = name.substr(2);
  if (base.empty() || base.find('*') != std::string::npos || base.front() == '.') return FALSE;
  // The "*" takes exactly the host's first label, never a dot.
  size_t dot = host.find('.');
  if (dot == std::string::npos || dot == 0 || host.compare(dot + 1, std::string::npos, base) != 0)
    return FALSE;
  // "*.co.uk" or "*.github.io" would speak for every registrant below.
  return SecIsPublicSuffix(base.c_str()) ? FALSE : TRUE;
}

BOOL SslCertificateNamesHost(const CmCertificate* pCert, const char* szHost) {
  if (pCert == nullptr || szHost == nullptr) return FALSE;
  UINT8 buf[kNameMax + 1];
  UINT32 ip = 0;
  const bool isIp = SslParseIpv4(szHost, &ip) == TRUE;
  int hasAltName = CmHasSubjectAltName(pCert);
  if (hasAltName < 0) return FALSE;
  if (hasAltName > 0) {
    int kind = 0;
    for (int i = 0;; ++i) {
      int n = CmGetSubjectAltName(pCert, i, &kind, buf, sizeof buf);
      // The last entry, or one longer than any host name, which ends the
      // walk: nothing after it is taken for a name of the server.
      if (n < 0) break;
      if (isIp && kind == CM_ALT_NAME_IP && n == 4) {
        UINT32 a = (static_cast<UINT32>(buf[0]) << 24) | (static_cast<UINT32>(buf[1]) << 16) |
                   (static_cast<UINT32>(buf[2]) << 8) | buf[3];
        if (a == ip) return TRUE;
      }
      if (!isIp && kind == CM_ALT_NAME_DNS && SslDnsNameMatches(buf, n, szHost)) return TRUE;
    }
    return FALSE;
  }
  // Without subjectAltName a host name may be the common name; an address
  // must be an iPAddress entry.
  if (isIp) return FALSE;
  int n = CmGetSubjectCommonName(pCert, buf, sizeof buf);
  return n > 0 && SslDnsNameMatches(buf, n, szHost) ? TRUE : FALSE;
}
