// The public suffix list of the security services: which domains are
// suffixes under which anyone may register names ("com", "co.uk",
// "github.io"), so that no one name is trusted for all the names below
// it. The SSL client asks it before it lets a wildcard of a certificate
// stand for names, and the HTTP client's cookie store before it lets a
// cookie's Domain attribute stand for hosts.
//
// The host reads the list the Debian package "publicsuffix" installs, its
// ICANN and private sections both, through libpsl, once at the first
// question. Without the list every domain counts as a public suffix, so
// that nothing is widened on a guess.
#pragma once

#include "SysTypes.h"

// TRUE when szDomain (ASCII, any case, no trailing dot) is a public
// suffix, when it is empty or NULL, or when the list could not be read.
BOOL SecIsPublicSuffix(const char* szDomain);
// TRUE when the list was read.
BOOL SecPublicSuffixListLoaded();
