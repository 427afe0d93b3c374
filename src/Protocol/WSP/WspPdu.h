// The session layer's wire helpers: PDU types, the placement of built PDUs
// at the end of a send-pool buffer, the builders of the PDUs this client
// sends, the uintvar codec, the conversion between address strings and
// transport addresses, and the redirect address list. Multi-octet integers
// on the wire are big-endian.
#pragma once

#include "ProtoDef.h"
#include "WapDef.h"

enum WSP_PDUTYPE : UINT8 {
  WSP_PDUCONNECT_TYPE = 0x01,
  WSP_PDUCONNECTREPLY_TYPE = 0x02,
  WSP_PDUREDIRECT_TYPE = 0x03,
  WSP_PDUREPLY_TYPE = 0x04,
  WSP_PDUDISCONNECT_TYPE = 0x05,
  WSP_PDUPUSH_TYPE = 0x06,
  WSP_PDUCONFIRMEDPUSH_TYPE = 0x07,
  WSP_PDUSUSPEND_TYPE = 0x08,
  WSP_PDURESUME_TYPE = 0x09,
  WSP_PDUGET_TYPE = 0x40,
  WSP_PDUOPTIONS_TYPE = 0x41,
  WSP_PDUHEAD_TYPE = 0x42,
  WSP_PDUDELETE_TYPE = 0x43,
  WSP_PDUTRACE_TYPE = 0x44,
  WSP_PDUPOST_TYPE = 0x60,
  WSP_PDUPUT_TYPE = 0x61,
};

// A small encoding result (uintvars, capability pieces).
struct EncodedData {
  UINT8 data[255];
  UINT32 length;
};

// A built PDU; data NULL when the build failed.
struct EncodedPData {
  UINT8* data;
  UINT32 length;
};

constexpr int WSP_UINTVAR_MAX_OCTETS = 5;

// ---- PDU placement ------------------------------------------------------

// A place for a PDU of length bytes. Up to WAP_BUFFER_SIZE: the end part of
// a send-pool buffer (*pMemType TRUE), so that the layers below can put
// their headers in front without copying; NULL when no pool buffer is free.
// Above: a heap block (*pMemType FALSE). A length of 0 gets no place.
UINT8* WspLAllocateMemory(UINT32 length, BOOL* pMemType);
// current - dataLength + WAP_BUFFER_SIZE: where a PDU of dataLength bytes
// starts in a pool buffer whose data area starts at current.
UINT8* WspLGetStartPointer(UINT8* current, UINT32 dataLength);

// ---- PDU builders -------------------------------------------------------
//
// Each builds its PDU where WspLAllocateMemory places it: at the end of a
// send-pool buffer up to WAP_BUFFER_SIZE bytes (the fBuf of the PDU towards
// WTP is then TRUE), on the heap above. data NULL when there is no place.
// Header texts are "Name: value" lines; NULL or empty gives no headers.

// Suspend and Disconnect: the type and the session's sessionId as uintvar;
// data NULL for a session handle of 2 or more.
EncodedPData WspLMakeSuspendPDU(SessionHandle sessionHandle);
EncodedPData WspLEncodeDisconnectPDU(SessionHandle sessionHandle);
// Resume: the type, the sessionId, no capabilities (one octet 0) and the
// encoded clientHeaders.
EncodedPData WspLMakeResumePDU(SessionHandle sessionHandle, const char* clientHeaders);
// Connect: the type, the WSP version, the lengths of the capabilities and
// of the headers as uintvars, then both as given (already encoded).
EncodedPData WspLMakeConnectPDU(UINT8 version, const UINT8* pCapabilities, UINT32 capabilitiesLen,
                                const UINT8* pHeaders, UINT32 headersLen);
// A method request: Get, Options, Head, Delete and Trace with the URI and
// the headers; Post and Put with the URI, the headers with the content type
// first and the body. With fTId the octet tId goes in front (connectionless
// requests). data NULL for any other method code. The body stays the
// caller's; version is not used.
EncodedPData WspLEncodeMethodPDU(UINT8 method, const char* headers, const char* requestURI,
                                 const UINT8* pRequestBody, UINT32 requestBodyLen, UINT8 tId,
                                 BOOL fTId, UINT8 version);
// A Reply: status, the headers with the content type first and length
// bytes of pUserData, which is freed (a heap block) in every case.
EncodedPData WspLEncodeMethodReplyPDU(UINT8 status, const char* headers, UINT8* pUserData,
                                      UINT32 length, UINT8 tId, BOOL fTId);

// A heap block of size bytes for the session layer; a failure is reported
// through WapFatalError ("WSP Memory Alloc Failed") and gives NULL.
void* WspLMemAlloc(UINT32 size);

// ---- Uintvar ------------------------------------------------------------

EncodedData WspLEncodeUintvar(UINT32 integer);
// The value of length octets (1 to 5); 0 for any other length.
UINT32 WspLDecodeUintvar(UINT32 length, const UINT8* data);
// The uintvar *pCurrentPointer bytes into sourceData; the cursor moves past
// it. It reads at most 5 octets: the fifth ends the value whatever its top
// bit.
UINT32 WspLRetriveUintvarNDecode(const UINT8* sourceData, UINT32* pCurrentPointer);
// The same within dataLen bytes of received data: FALSE (cursor unmoved)
// when the uintvar runs past the data or is longer than 5 octets.
BOOL WspLRetriveUintvarBounded(const UINT8* sourceData, UINT32 dataLen, UINT32* pCurrentPointer,
                               UINT32* pValue);

// ---- Addresses ----------------------------------------------------------

// Fills both sockets from "a.b.c.d:port" (IPv4 bearers) or "number:port"
// (MSISDN bearers); WSP_RESULT_NOT_SUITABLE for the other bearer types. A
// string that does not convert leaves an all-zero socket.
WspResult WspLMakeSendAddress(Socket* serverSocket, const char* serverAddr, Socket* clientSocket,
                              const char* clientAddr, ProtoNBA addressType);
// "a.b.c.d:port" as an ANY_ANY_IPV4 socket; all zero when it does not convert.
Socket WspLGetAddrPort(const char* address);
// "number:port" as a GSM_SMS_MSISDN socket; all zero when it does not convert.
Socket WspLGetMSISDNPort(const char* address);
// New heap texts (MemFree): "a.b.c.d:port" and "number:port"; NULL when the
// heap has no room.
char* WspLMakeAddress(const Socket* socket);
char* WspLMakeMSISDNAddress(const Socket* socket);
// The address list of a Redirect PDU as a new heap text, the addresses as
// "a.b.c.d:port" joined by " ;"; NULL when the list is malformed (an entry
// runs past the data or has less than four address octets) or the heap has
// no room.
char* WspLDecodeAddr(const UINT8* pPDUTypeData, UINT32 dataLen);
