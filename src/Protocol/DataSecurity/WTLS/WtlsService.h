// The WTLS client's service entry points for the WAP service and the
// applications, and the built-in key information used when the
// configuration cannot be read.
#pragma once

#include "WtlsTypes.h"

// Nothing to do: the client keeps no state until the first handshake.
void WtlsInitialize();
// Releases the key information.
void WtlsClear();
// The entry of the demand-paged applications: does nothing; 0.
WTLSResult WtlsWaeSecCreate(Socket sourceSocket, Socket destSocket,
                            const tagWTLSCallbacks* pCallbacks);
// Starts a secure connection between the two addresses over WDP slot hWdp:
// the key information is rebuilt from the configuration and the
// certificate manager (the built-in default when that fails) and the
// handshake starts with its first configured suite. -2012 for hWdp -1.
WTLSResult WtlsWaeSecCreateEx(Socket sourceSocket, Socket destSocket,
                              const tagWTLSCallbacks* pCallbacks, int hWdp);
// Builds the key information from "/Security/wtls.conf" and the certificate
// manager (keys held in the record); 0, or -2026 with the record released
// when the file cannot be read or the manager fails.
WTLSResult WtlsSecInitialize();
// Anonymous RSA with RC5-CBC-56 and SHA as the only configured entry; 0 or
// -2026 without memory.
WTLSResult WtlsInitializeDefault();
