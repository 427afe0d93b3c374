// WTLS sessions: the two slots that connections share and an abbreviated
// handshake resumes.
#pragma once

#include "WtlsTypes.h"

// Clears the slot.
void WtlsInitializeSession(UINT16 iSession);
// For a full handshake takes the addresses, the suite and the cipher; for
// any handshake counts one more connection.
void WtlsFillSession(UINT16 iCurrentSession, const Socket* pSourceSocket, const Socket* pDestSocket,
                     UINT8 handshakeType, UINT8 keyXSuite, const tagWTLSCipherSuite* pCipher,
                     UINT8 compAlgo);
// The lowest slot not in use.
BOOL WtlsFindNewSession(UINT16* piCurrentSession);
// The lowest active slot with an identifier whose 8 bytes equal sessionId.
BOOL WtlsFindSessionForResume(UINT16* piCurrentSession, const UINT8* sessionId);
