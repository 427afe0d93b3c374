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
// Anonymous RSA with RC5-CBC-56 and SHA as the only configured entry; 0 or
// -2026 without memory.
WTLSResult WtlsInitializeDefault();
