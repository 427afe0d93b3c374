// WTLS connections: the list of secure connections, one per pair of local
// and peer addresses, how they are made, found and released, and the search
// for a session slot that a new handshake can resume.
#pragma once

#include "WtlsTypes.h"

// Head of the connection list; NULL when empty.
extern tagWTLSConnectionState* gpFirstConnection;

// Makes a zeroed, initialised connection for the addresses on session slot
// iCurrentSession and appends it to the list (an empty list is left to the
// caller, who makes it the head). No memory: -2026, *pp NULL.
WTLSResult WtlsSetUpConnection(tagWTLSConnectionState** ppCurrentConnection, UINT16 iCurrentSession,
                               const Socket* pSourceSocket, const Socket* pDestSocket,
                               const tagWTLSCallbacks* pCallbacks, UINT8 cEnd, int hWdp);
void WtlsInitializeConnection(tagWTLSConnectionState* pCurrentConnection);
// The first connection whose local and peer IPv4 addresses and ports equal
// the given ones. With NULL ppCurrentConnection: TRUE only when it is
// opening or open.
BOOL WtlsFindConnection(tagWTLSConnectionState** ppCurrentConnection, const Socket* pSourceSocket,
                        const Socket* pDestSocket);
// Releases the connection with its timers, keys, the shared buffers and the
// key information; fInvalidateSession 1 also makes its session unresumable.
int WtlsFreeConnectionState(tagWTLSConnectionState** ppCurrentConnection, UINT8 alertLvl,
                            UINT8 fInvalidateSession);
// Releases one connection's own timers and keys, counts it off its session
// and unlinks it; the shared buffers and the key information stay.
void WtlsReleaseConnection(tagWTLSConnectionState** ppCurrentConnection);
// The session of a connection opening or open between the same two IPv4
// addresses (ports not compared) that is active and has an identifier.
BOOL WtlsFindActiveSession(UINT16* piCurrentSession, const Socket* pSourceSocket,
                           const Socket* pDestSocket);
// Clears both session slots and releases every connection.
void WtlsSecClearAll();
// Zero-fills both shared buffers and empties the send buffer.
void WtlsClearSharedBuffers();
// The shared buffers cleared; the connection and its session open.
void WtlsSetOpen(tagWTLSConnectionState* pCurrentConnection);
