// The WTLS client's service: the handshake it starts and drives from the
// datagrams WDP delivers, its flights and their retransmission, the common
// error path with the alerts it sends and the alerts it acts on.
#pragma once

#include "WapDef.h"
#include "WtlsRecord.h"
#include "WtlsTypes.h"

// Starts a handshake for the two addresses (Algorithms of the state machine).
WTLSResult WtlsSecCreate(Socket sourceSocket, Socket destSocket, UINT8 keyXSuite, UINT8 iParam,
                         tagWTLSCipherSuite cipher, UINT8 comp, const tagWTLSCallbacks* pCallbacks,
                         int hWdp);
// One datagram from WDP: destSocket is its local, sourceSocket its peer
// address. Always takes pUnitdata (pool buffer with fBuf 1, heap otherwise).
WTLSResult WtlsTUnitdataInd(Socket destSocket, Socket sourceSocket, UINT8* pUnitdata,
                            UINT32 unitdataSize, BOOL fBuf);
// Looks up the connection of a datagram (sourceSocket: the local end,
// destSocket: the peer) into *ppCurrentConnection; whether it exists. The
// client being no server, a datagram without a connection is only
// dropped: it never opens one.
BOOL WtlsServerInNullState(tagWTLSConnectionState** ppCurrentConnection, Socket sourceSocket,
                           Socket destSocket, const UINT8* pUnitdata, UINT32 unitdataSize);
// The entry WDP delivers secure-port datagrams to (sender, local end).
void WtlsWdpUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                        UINT32 unitdataSize, BOOL fBuf);
// Protects and sends one upper-layer PDU; always takes pUnitdata (send-pool
// buffer with fBuf 1, heap otherwise).
WTLSResult WtlsSecUnitdata(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                           UINT32 unitdataSize, BOOL fBuf);
// The secure send WTP registers (WtpSetSecureSend).
void WtlsWtpSecureSend(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                       UINT32 unitdataSize, BOOL fBuf);
WTLSResult WtlsSendClientHello(UINT8 keyXSuite, UINT8 iParam,
                               const tagWTLSCipherSuite* pCipherSuite,
                               tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsSecExchangeRes(tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsSecCommit(tagWTLSConnectionState* pCurrentConnection);
// Appends ChangeCipherSpec and Finished to the send buffer.
WTLSResult WtlsPendChgCprSpcFinished(tagWTLSConnectionState* pCurrentConnection);
// As above, then arms the pending-flight timer (abbreviated handshake) or
// sends the flight and arms the retransmission timer (full handshake).
WTLSResult WtlsSendChgCprSpcFinished(tagWTLSConnectionState* pCurrentConnection);
// Sends the send buffer's content again; an empty buffer sends nothing.
WTLSResult WtlsResendLastBuffer(tagWTLSConnectionState* pCurrentConnection);
void WtlsHandler(TimerId tid, UINT32 now);
void WtlsPrependHandler(TimerId tid, UINT32 now);
// Sends a fresh heap copy of size bytes through WDP; -2026 when WDP refused it.
WTLSResult WtlsSendDatagram(const tagWTLSConnectionState* pCurrentConnection, const UINT8* pData,
                            UINT32 size);

// The retransmission and pending-flight time.
constexpr UINT32 WTLS_RETRANSMIT_MS = 3000;
constexpr UINT16 WTLS_MAX_RETRY = 5;

// ---- Errors and alerts ----------------------------------------------------------------------
// The common error path: before keys exist the connection just ends; later
// the code's alert is sent, a warning keeping the connection.
void WtlsProcessError(Socket sourceSocket, Socket destSocket, WTLSResult errorCode,
                      UINT8 currentState);
// Sends the alert, tells the upper layer and releases the connection.
void WtlsSecTerminate(Socket sourceSocket, Socket destSocket, UINT8 alertLvl, UINT8 alertDesc);
// Sends the alert and keeps the connection, which moves to currentState.
void WtlsSecException(Socket sourceSocket, Socket destSocket, UINT8 alertLvl, UINT8 alertDesc,
                      UINT8 currentState);
// Acts on a received alert that passed its checks (its six bytes and its
// record type). May release the connection.
void WtlsActOnAlert(const UINT8* pAlert, UINT8 recordType,
                    tagWTLSConnectionState* pCurrentConnection);
