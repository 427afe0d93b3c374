// Whether a server certificate names the host a connection was opened for,
// by the rules of RFC 6125 and RFC 2818: for a host name, the dNSName
// entries of the subjectAltName extension, the subject's common name only
// when the certificate has no subjectAltName at all; for an IPv4 address,
// its iPAddress entries only. A dNSName may stand for more than one host
// with a "*" as its whole left-most label, which stands for exactly one
// label of the host, and never for the names under a public suffix (the
// security services' public suffix list).
#pragma once

#include "SecCertMgr.h"
#include "SysTypes.h"

// TRUE when pCert names szHost (a host name, any case, one trailing dot
// allowed, or a dotted IPv4 address).
BOOL SslCertificateNamesHost(const CmCertificate* pCert, const char* szHost);
// TRUE when the presented name of `len` bytes (a dNSName or common name as
// it stands) matches the host name szHost.
BOOL SslDnsNameMatches(const UINT8* pName, int len, const char* szHost);
// TRUE and the address (first dotted number in the highest byte) when
// szText is a dotted IPv4 address of four numbers 0 to 255.
BOOL SslParseIpv4(const char* szText, UINT32* pAddr);
