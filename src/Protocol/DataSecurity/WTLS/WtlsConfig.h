// The WTLS client's private-key files: read and decoded whole from the path
// in the key information.
#pragma once

#include "WtlsTypes.h"

// Each reads at most 500 bytes of gpKeyInfo->aPrKeyPath and requires the
// key to use all of them; -2026 on any failure, with *ppKey NULL.
WTLSResult WtlsReadRSAPrivateKey(SecRSAPrivateKey** ppKey);
WTLSResult WtlsReadDHPrivateKey(SecDHPrivateKey** ppKey);
WTLSResult WtlsReadECPrivateKey(SecECPrivateKey** ppKey);
