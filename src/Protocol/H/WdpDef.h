// Shared declarations of the WAP datagram layer (WDP): the WAP ports, the
// bearer switch that sends a datagram by the destination's bearer type, and
// WDP over UDP with its two client socket slots and the push socket.
//
// Sending: WdpSendToEx and WdpSendTo return an error flag. FALSE means the
// datagram was handed to a bearer, which owns (and has freed) it; TRUE means
// it was not, and the data stays with the caller, who frees it.
//
// Receiving: every datagram goes up with its sender, the local end (bearer
// ANY_ANY_IPV4, 127.0.0.1 and the port it is routed by) and the fBuf flag of
// WapDef.h; the receiver owns the data from then on. Small datagrams (up to
// 1,329 bytes) arrive in a receive-pool buffer, at its end; larger ones, and
// any while the pool is empty, in a heap block of exactly their size.
#pragma once

#include "ProtoDef.h"
#include "SocketDef.h"
#include "WapDef.h"

// ---- Ports --------------------------------------------------------------------------------

enum WapPort : UINT16 {
  PORT_SECURE_CL_WTA = 2805,
  PORT_CL_PUSH = 2948,
  PORT_SECURE_CL_PUSH = 2949,
  PORT_CL_BROWSER = 9200,
  PORT_BROWSER = 9201,
  PORT_SECURE_CL_BROWSER = 9202,
  PORT_SECURE_BROWSER = 9203,
  PORT_VCARD_RECEIVER = 9204,
  PORT_VCALENDAR_RECEIVER = 9205,
  PORT_SECURE_VCARD_RECEIVER = 9206,
  PORT_SECURE_VCALENDAR_RECEIVER = 9207,
  PORT_PROVISION_1 = 49999,
  PORT_PROVISION_2 = 50000,
};

// TRUE for the local ports whose traffic runs over WTLS.
inline bool WdpIsSecurePort(UINT16 port) {
  return port == PORT_SECURE_CL_BROWSER || port == PORT_SECURE_BROWSER ||
         port == PORT_SECURE_VCARD_RECEIVER || port == PORT_SECURE_VCALENDAR_RECEIVER;
}

// The receive buffer of every UDP receive path, and so the largest datagram
// WDP over UDP takes; a larger one is refused (WdpUnitdataRefusedInd).
constexpr int NIMB_WDP_MAX_BUFFER = 8192;
// The local address put on every datagram received over IP.
#define NIMB_WDP_DEFAULT_CLIENT_ADDR "127.0.0.1"
constexpr IPV4Addr WDP_DEFAULT_CLIENT_IPV4 = 0x7F000001;
// Client socket slots of WDP over UDP: a slot serves one session.
constexpr int WDP_SOCKET_SLOT_COUNT = 2;

typedef struct _WdpSocket {
  HSocket hClientSock;  // -1 when none
  UINT16 OrgPort;       // source port of the last datagram sent, 0 when none
  HProtocol hProtocol;  // the bearer the socket belongs to, -1 when free
  BOOL bUsed;
} WdpSocket;

extern WdpSocket wdpSocket[WDP_SOCKET_SLOT_COUNT];
extern HSocket gPushSockfd;  // -1 when closed

// ---- The layers above ---------------------------------------------------------------------

typedef void (*WdpUnitdataInd)(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 length,
                               BOOL fBuf);

// Where received datagrams go: connectionless WSP, WTP and WTLS. Each layer
// registers its entry when it starts; a datagram for a layer that has none is
// dropped (and freed).
typedef struct _WdpUpperLayer {
  WdpUnitdataInd wspUnitdataInd;
  WdpUnitdataInd wtpUnitdataInd;
  WdpUnitdataInd wtlsUnitdataInd;
} WdpUpperLayer;

// Takes the non-NULL entries of ops; NULL forgets every entry.
void WdpSetUpperLayer(const WdpUpperLayer* ops);

// A datagram larger than the receive buffer is refused, never passed on
// cut: the layer it was for is told with the octets that fit (its head,
// enough to find whom it was for: a transaction id, a TID), their count and
// the size the datagram had (at least headLen + 1). The octets stay WDP's
// and are valid during the call only.
typedef void (*WdpUnitdataRefusedInd)(Socket sourceSocket, Socket destSocket, const UINT8* pHead,
                                      UINT32 headLen, UINT32 datagramLen);

typedef struct _WdpUpperRefusals {
  WdpUnitdataRefusedInd wspUnitdataRefused;
  WdpUnitdataRefusedInd wtpUnitdataRefused;
} WdpUpperRefusals;

// As WdpSetUpperLayer for the refusals; a layer without an entry has its
// refused datagrams dropped with a debug line.
void WdpSetUpperRefusals(const WdpUpperRefusals* ops);

// ---- The bearer switch ----------------------------------------------------------------------

// Opens a client socket slot for the bearer types ANY_ANY_IPV4,
// IS95CDMA_CSD_IPV4 and GSM_CSD_IPV4; the slot index, or -1.
int WdpInitEx(UINT8 type, HProtocol hProtocol);
// The single-socket variant: for the same three bearer types opens the
// single client socket (WdpSockInit) and gives its result; TRUE for any
// other type.
BOOL WdpInit(UINT8 type, HProtocol hProtocol);
// Sends one datagram by destSocket.type through slot Index (IP bearers);
// the error flag above.
BOOL WdpSendToEx(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf,
                 INT32 Index);
// As WdpSendToEx through the single client socket.
BOOL WdpSendTo(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf);
// A complete datagram of the SMS bearer: to connectionless WSP for the
// ports 2948, 9200 to 9207, 49999 and 50000, to WTP for every other port.
void __WdpDataInd(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf);

// ---- WDP over UDP ---------------------------------------------------------------------------

// Frees both client slots (called when "ProtoInd" starts).
void WdpInitialize();
// A UDP socket on the bearer hProtocol with its events through "ProtoInd"
// (PROTO_WAP_ASYNC) in the first free slot; the slot index, or -1.
int WdpSockInitEx(HProtocol hProtocol);
// Frees a used slot (its socket stays open); FALSE for -1 or a free slot.
BOOL WdpSockUnloadEx(INT32 index);
// Sends through the slot's socket and frees the data (send pool or heap)
// whatever the send gave; 1. Bad arguments: an "ASSERTION_REQUIRE" report
// and 0, the data stays with the caller.
UINT32 WdpSockSendToEx(Socket sourceSocket, Socket destSocket, UINT8* pUnitData,
                       UINT32 unitdataSize, BOOL fBuf, INT32 Index);
// As WdpSockSendToEx through the single client socket; 0 (the data stays
// with the caller) while that socket is not open.
UINT32 WdpSockSendTo(Socket sourceSocket, Socket destSocket, UINT8* pUnitData, UINT32 unitdataSize,
                     BOOL fBuf);
// A read event of a client socket: one datagram up, routed by the port the
// slot last sent from (9200 connectionless WSP, 9202, 9203, 9206 and 9207
// WTLS, any other WTP). The single client socket's reads go to WdpRecv.
void WdpRecvEx(HSocket hWdpSock);
void WdpRecv();
// Opens the single client socket on the bearer hProtocol, its events
// through "ProtoInd" (PROTO_WAP_ASYNC), or counts one more user of it for
// the same protocol client; FALSE for -1, another protocol client's open
// socket or a socket that cannot be opened.
BOOL WdpSockInit(HProtocol hProtocol);
// One user less of the single client socket; the last one closes it.
BOOL WdpSockUnload(HProtocol hProtocol);

// The push socket: UDP port 2948 on the bearer, its events through
// "ProtoInd" (PROTO_WAP_PUSH_ASYNC). A push is passed to connectionless WSP
// with the local port 2948.
BOOL WdpPushSockInit(HProtocol hProtocol);
BOOL WdpPushSockUnload(HProtocol hProtocol);
void WdpPushRecv();

// Registers WDP with the layers it serves: the entries of "ProtoInd" (and
// WdpInitialize at once when "ProtoInd" already runs) and the session
// layer's socket slots. Called when the WAP service is created.
void WdpAttach();
