// Shared declarations of the WAP transaction layer: the PDU and TPI kinds,
// the records a fixed header or a transport information item (TPI) is
// described in before it is encoded and after it is decoded, the result
// codes of the layer and its wire codec.
//
// PDUs are built from the back: the caller places the user data so that it
// ends at the end of a transmit buffer, then encodes the TPIs from the last
// to the first and the fixed header last. Every encoder takes the end of
// that transmit area (pEnd) and the running length of what is already
// encoded in front of it (*pLength), writes its octets immediately in front
// of them, adds them to *pLength and returns the new total. An encoder that
// refuses (missing argument, malformed record, or a PDU that would grow past
// one transmit buffer of WAP_BUFFER_SIZE octets) writes nothing and returns
// 0. The PDU then starts at pEnd - *pLength.
//
// Received PDUs are decoded with every read bounded by the datagram length.
// All multi-octet fields are big-endian.
#pragma once

#include "ProtoDef.h"
#include "SysBase.h"
#include "WapDef.h"

// ---- Result codes ---------------------------------------------------------

// (n << 16) | MID_WTP; 0 is success.
constexpr UINT32 WTP_RESULT_OK = 0;
constexpr UINT32 WTP_ERR_NO_MEMORY = 0x00010037;       // out of memory or no buffer
constexpr UINT32 WTP_ERR_TOO_LARGE = 0x00020037;       // data too large or refused
constexpr UINT32 WTP_ERR_NO_ENTITY = 0x00030037;       // no free entity or queue slot
constexpr UINT32 WTP_ERR_CLASS = 0x00040037;           // class not supported
constexpr UINT32 WTP_ERR_NOT_FOUND = 0x00050037;       // transaction, handle or timer
constexpr UINT32 WTP_ERR_WRONG_PDU = 0x00060037;       // wrong PDU type or state
constexpr UINT32 WTP_ERR_UNKNOWN_TPI = 0x000A0037;     // unknown TPI identity
constexpr UINT32 WTP_ERR_UNKNOWN_OPTION = 0x000B0037;  // unknown option identity
constexpr UINT32 WTP_ERR_WDP = 0x000E0037;             // datagram not handed to WDP
constexpr UINT32 WTP_SAR_SEGMENTED = 0x000F0037;       // message sent in segments
constexpr UINT32 WTP_SAR_WHOLE = 0x00100037;           // message sent whole
constexpr UINT32 WTP_ERR_BAD_ARG = 0x00110037;         // bad argument or malformed PDU

// ---- PDU and TPI kinds ----------------------------------------------------

enum PduType : UINT8 {
  PDUTYPE_NONE = 0,  // not a valid PDU
  PDUTYPE_INVOKE = 1,
  PDUTYPE_RESULT = 2,
  PDUTYPE_ACK = 3,
  PDUTYPE_ABORT = 4,
  PDUTYPE_SEG_INVOKE = 5,
  PDUTYPE_SEG_RESULT = 6,
  PDUTYPE_NACK = 7,
};

enum ClassType : UINT8 {
  CLASSTYPE_0 = 0,  // unreliable invoke, no result
  CLASSTYPE_1 = 1,  // reliable invoke, no result
  CLASSTYPE_2 = 2,  // reliable invoke with one reliable result
};

enum TpiType : UINT8 {
  TPITYPE_ERROR = 0,
  TPITYPE_INFO = 1,
  TPITYPE_OPTION = 2,
  TPITYPE_PSN = 3,
};

enum TpiLenType : UINT8 {
  SHORT_TPI = 1,  // data length in the first octet (0 to 3)
  LONG_TPI = 2,   // data length in a second octet (0 to 255)
};

enum ErrTpiType : UINT8 {
  ETPI_TYPE_UNKNOWN_TPI = 1,
  ETPI_TYPE_UNKNOWN_CONTENT = 2,
};

enum OptTpiType : UINT8 {
  OTPI_TYPE_MRU = 1,      // maximum receive unit
  OTPI_TYPE_TMS = 2,      // total message size
  OTPI_TYPE_DTT = 3,      // delay transmission timer
  OTPI_TYPE_MG = 4,       // maximum group
  OTPI_TYPE_CURTID = 5,   // current TID
  OTPI_TYPE_NOCACHE = 6,  // no cached TID
};

// Bits of AllTpi::totalTpiType: which kinds of TPI a PDU carried.
constexpr UINT8 WTP_TPISET_ERROR = 0x01;
constexpr UINT8 WTP_TPISET_INFO = 0x02;
constexpr UINT8 WTP_TPISET_OPTION = 0x04;
constexpr UINT8 WTP_TPISET_PSN = 0x08;

constexpr int WTP_MAX_TPI = 5;  // TPIs one received PDU may carry
constexpr int WTP_MAX_VHEADER = 4;

// ---- Header records -------------------------------------------------------

// The fixed header of one PDU.
typedef struct _FHeader {
  BOOL fCon;      // TPIs follow the fixed header
  UINT8 pduType;  // PduType
  union {
    struct {
      BOOL fGtr;
      BOOL fTtr;
      BOOL fRid;
    } comm;  // Invoke, Result, Segmented Invoke and Result
    struct {
      UINT8 tidFlag;  // Tve (from a responder) or Tok (from an initiator)
      BOOL fRid;
    } ack;
    UINT8 abortType;
  } h1;
  TransactionId transactionId;
  union {
    struct {
      UINT8 version;
      BOOL fTidNew;
      BOOL fUp;
      UINT8 tcl;  // ClassType
    } invoke;
    UINT8 abortCode;
    UINT8 packetSeqNum;  // Segmented Invoke and Result
    struct {
      UINT8 missingPacketNum;
      UINT8* pMissingPSN;  // missingPacketNum octets
    } nack;
  } h2;
} FHeader;

typedef struct _ErrTpi {
  UINT8 errTpiType;      // ErrTpiType
  UINT8 badTpiType;      // identity of the offending TPI
  UINT8 unknownContent;  // the offending octet (ETPI_TYPE_UNKNOWN_CONTENT)
} ErrTpi;

// One TPI to encode.
typedef struct _VHeader {
  BOOL fCon;       // another TPI follows on the wire
  UINT8 tpiType;   // TpiType
  UINT8* pData;    // TPI data, without an option identity
  UINT32 dataLen;  // data length; for an option the value length plus one
  union {
    UINT8 optTpiType;  // OptTpiType
    ErrTpi err;
    UINT8 psn;
  } tpi;
} VHeader;

typedef struct _Header {
  FHeader* pFHeader;
  VHeader* pVHeader[WTP_MAX_VHEADER];
  UINT8 vHeaderNum;
} Header;

// One decoded TPI.
typedef struct _Tpi {
  UINT8 tpiType;     // TpiType
  UINT16 tpiLen;     // header plus data octets
  UINT8 tpiLenType;  // TpiLenType
  UINT8 tpiSubType;  // option identity of an option TPI
  UINT8* pData;      // heap copy of the data (an option's value alone)
  UINT16 dataLen;
} Tpi;

// The TPIs of one received PDU.
typedef struct _AllTpi {
  Tpi aTpi[WTP_MAX_TPI];
  UINT8 tpiNum;
  UINT16 totalTpiLen;  // all TPI octets: the offset of the user data
  UINT8 totalTpiType;  // WTP_TPISET_* bits
} AllTpi;

typedef struct _OptTpi {
  UINT8 optTpiType;
  UINT8* pData;
  UINT16 dataLen;
} OptTpi;

// The options a peer sent for one transaction.
typedef struct _AllOptTpi {
  OptTpi aOptTpi[WTP_MAX_TPI];
  UINT8 tpiNum;
} AllOptTpi;

// ---- Codec ----------------------------------------------------------------

// Octets of the fixed header of a PDU type without the Nack's PSN list;
// 0 for an invalid type.
UINT32 WtpFixedHeaderSize(UINT8 pduType);

// Writes the fixed header described by pFHeader in front of the running
// PDU (see the top of this file). An Invoke always goes out with version 0
// and TIDnew 0. Returns the new total length, 0 when refused.
UINT32 WtpEncodePdu(const FHeader* pFHeader, UINT8* pEnd, UINT32* pLength);
// Writes one TPI in front of the running PDU. Returns the new total
// length, 0 when refused.
UINT32 WtpEncodeTpi(const VHeader* pVHeader, UINT8* pEnd, UINT32* pLength);

// Fill pVHeader with an option TPI: the maximum receive unit or maximum
// group from the management settings, or the total message size length
// (not 0), with the leading zero octets dropped; pData is a heap copy of
// the kept octets (NULL when none). *pLen receives the encoded TPI size.
// fCon is left to the caller (the TMS builder sets it FALSE).
UINT32 WtpMakeMRUHeader(VHeader* pVHeader, UINT32* pLen);
UINT32 WtpMakeMGHeader(VHeader* pVHeader, UINT32* pLen);
UINT32 WtpMakeTMSHeader(VHeader* pVHeader, UINT32 length, UINT32* pLen);

// Decodes the fixed header at the start of a received datagram of length
// octets. *pHeaderLen receives the octets it takes (the Nack's PSN list
// included); pMissingPSN of a Nack points into the datagram. A truncated
// header gives WTP_ERR_BAD_ARG, an invalid PDU type WTP_ERR_WRONG_PDU.
UINT32 WtpDecodeFHeader(const UINT8* pPdu, UINT32 length, FHeader* pFHeader, UINT32* pHeaderLen);
// Decodes the TPI at pData, of which avail octets belong to the datagram,
// into the next entry of pAllTpi. A TPI that runs past avail, a sixth TPI
// or a TPI too short for its kind gives WTP_ERR_BAD_ARG; an unknown
// identity WTP_ERR_UNKNOWN_TPI, an unknown option WTP_ERR_UNKNOWN_OPTION.
UINT32 WtpDecodeTpi(const UINT8* pData, UINT32 avail, AllTpi* pAllTpi);
// Decodes the chain of TPIs at pData (the first one always, the next while
// the previous one had CON set) into a zeroed pAllTpi. On failure every
// copy made is freed and pAllTpi is zeroed again.
UINT32 WtpDecodeAllTpi(const UINT8* pData, UINT32 avail, AllTpi* pAllTpi);
// Frees the data copies of pAllTpi and zeroes it.
void WtpFreeAllTpi(AllTpi* pAllTpi);

UINT16 WtpHtons(UINT16 value);
UINT16 WtpNtohs(UINT16 value);
UINT32 WtpHtonl(UINT32 value);
UINT32 WtpNtohl(UINT32 value);

// ---- Management settings --------------------------------------------------

// The handset's own transport parameters announced in option TPIs. Each
// setter switches its option on and keeps the value in network order; only
// the total message size can be switched off again. The settings hold
// until the handset is reset.
void WtpSetMaxRcvUnit(UINT32 maxRcvUnit);
void WtpSetMaxGroupSize(UINT32 maxGroupSize);
// Segmented messages carry a total-message-size option while on.
void WtpOnTotalMsgSize();
void WtpOffTotalMsgSize();
// Group acknowledgements carry a delay-transmission-time option.
void WtpSetDelayTransTime(UINT16 delayTransTime);

// ---- Transactions ---------------------------------------------------------

// A transaction handle: the index 0 to WTP_MAX_TRANSACTION - 1 of the
// transaction entity. The session layer knows transactions only by it.
constexpr int WTP_MAX_TRANSACTION = 12;

enum WtpType : UINT8 {
  WTPTYPE_INIT = 0,  // this side is the initiator
  WTPTYPE_RESP = 1,  // this side is the responder
};

enum WtpState : UINT8 {
  WTPSTATE_INIT_NULL = 0,
  WTPSTATE_INIT_RESULT_WAIT = 1,
  WTPSTATE_INIT_RESULT_RESP_WAIT = 2,
  WTPSTATE_INIT_WAIT_TIMEOUT = 3,
  WTPSTATE_RESP_LISTEN = 4,
  WTPSTATE_RESP_TIDOK_WAIT = 5,
  WTPSTATE_RESP_INVOKE_RESP_WAIT = 6,
  WTPSTATE_RESP_RESULT_WAIT = 7,
  WTPSTATE_RESP_RESULT_RESP_WAIT = 8,
  WTPSTATE_RESP_WAIT_TIMEOUT = 9,
};

enum WTPEvent : UINT8 {
  WTPEVENT_TR_INVOKE_REQ = 0,
  WTPEVENT_TR_INVOKE_RES = 1,
  WTPEVENT_TR_ABORT_REQ = 2,
  WTPEVENT_TR_RESULT_RES = 3,
  WTPEVENT_RCVINVOKE = 4,
  WTPEVENT_RCVACK = 5,
  WTPEVENT_RCVABORT = 6,
  WTPEVENT_RCVRESULT = 7,
  WTPEVENT_TIMERTO_R = 8,
  WTPEVENT_TIMERTO_A = 9,
  WTPEVENT_TIMERTO_W = 10,
};

enum AbortType : UINT8 {
  ABORTTYPE_PROVIDER = 0,
  ABORTTYPE_USER = 1,
};

enum AbortCode : UINT8 {
  ABORTCODE_P_UNKNOWN = 0,
  ABORTCODE_P_PROTO_ERR = 1,
  ABORTCODE_P_INVALID_TID = 2,
  ABORTCODE_P_NOT_IMPLEMENTED_CL2 = 3,
  ABORTCODE_P_NOT_IMPLEMENTED_SAR = 4,
  ABORTCODE_P_NOT_IMPLEMENTEDU_ACK = 5,
  ABORTCODE_P_WTP_VERSIONONE = 6,
  ABORTCODE_P_CAPTEMP_EXCEED = 7,
  ABORTCODE_P_NO_RESPONSE = 8,
  ABORTCODE_P_MESSAGE_TOO_LARGE = 9,
  ABORTCODE_U_PROTO_ERR = 224,
  ABORTCODE_U_DISCONNECT = 225,
  ABORTCODE_U_SUSPEND = 226,
  ABORTCODE_U_RESUME = 227,
  ABORTCODE_U_CONGESTION = 228,
  ABORTCODE_U_CONNECT_ERR = 229,
  ABORTCODE_U_MRU_EXCEEDED = 230,
  ABORTCODE_U_PEER_REQ = 231,
  ABORTCODE_U_NET_ERR = 232,
  ABORTCODE_U_USER_REQ = 233,
};

// Sets up the transaction layer's tables; called once by the WAP service
// when it is created.
void WtpInitialize();

// ---- TID verification and the peer's limits -------------------------------

// TRUE when a class 1 or 2 Invoke from the initiator sourceSocket with the
// TID transactionId (bit 15 clear) may be accepted at once; FALSE when the
// responder must first verify the TID (always so with fTidNew TRUE, which
// also makes the initiator's next TIDs count from 0). The first Invoke of
// an initiator the cache does not know is accepted. destSocket is not used.
BOOL WtpTestTid(Socket sourceSocket, Socket destSocket, TransactionId transactionId, BOOL fTidNew);

// *pValue receives the peer's value of the OptTpiType type recorded for the
// transaction iTr, or WTP_OPT_VALUE_NONE when the peer sent none.
constexpr UINT32 WTP_OPT_VALUE_NONE = 0xFFFFFFFF;
void WtpGetOptTpiValue(UINT16 iTr, UINT8 type, UINT32* pValue);
// 0 when length octets may go to the peer of iTr under its option of the
// type optTpiType. Otherwise the transaction is released and the result is
// WTP_ERR_TOO_LARGE.
UINT32 WtpCheckSend(UINT16 iTr, UINT32 length, UINT8 optTpiType);
// Reads the peer's maximum group; the transaction's group size is kept.
void WtpCalculateGroupBytes(UINT16 iTr, UINT32 length);

// ---- Service primitives ---------------------------------------------------

// TR-Invoke.req: opens an initiator transaction from sourceSocket (the local
// end) to destSocket (the peer) and sends the Invoke through the WDP socket
// slot Index; *pTransactionId receives the handle. On 0 the data belong to
// the transaction layer; on any other result they stay with the caller.
UINT32 WtpTrInvoke(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                   UINT32 length, BOOL fBuf, UINT8 classType, TransactionId* pTransactionId,
                   INT32 Index);
// TR-Result.res: acknowledges the Result of iTr, with exit info when length
// is not 0 (in a send-pool buffer with room in front, or on the heap).
UINT32 WtpTrResultRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr);
// TR-Abort.req in either role: codes 0 to 16 go as a provider abort, 224
// to 239 as a user abort; the user is not told.
UINT32 WtpTrAbort(UINT8 abortCode, UINT16 iTr);
// TR-Invoke.res: the responder's user accepts the Invoke of iTr.
UINT32 WtpTrInvokeRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr);
// TR-Result.req: the responder sends the Result of iTr.
UINT32 WtpTrResult(UINT8* pUserData, UINT32 length, BOOL fBuf, UINT16 iTr);

// ---- Datagrams --------------------------------------------------------------

// A datagram for the transaction layer: from WDP, or from WTLS decrypted.
// sourceSocket is the sender, destSocket the local end; the data pass to
// the transaction layer (fBuf TRUE: a receive-pool buffer).
void WtpTUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf);
// A datagram WDP refused as larger than its receive buffer (pHead holds its
// first headLen octets): the transaction it belongs to, when one is live
// here, is aborted towards the peer and the session layer with
// ABORTCODE_P_MESSAGE_TOO_LARGE; anything else is only logged.
void WtpTUnitdataRefusedInd(Socket sourceSocket, Socket destSocket, const UINT8* pHead,
                            UINT32 headLen, UINT32 datagramLen);
void WtpSecUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                       BOOL fBuf);

// The secure datagram service that PDUs of the secure local ports go
// through; it takes the data. Registered by the secure transport when it
// starts (NULL forgets it); while none is registered such a PDU is
// released unsent and the send fails as a refused datagram.
typedef void (*WtpSecureSend)(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                              UINT32 unitdataSize, BOOL fBuf);
void WtpSetSecureSend(WtpSecureSend send);

// ---- The session layer's entries -------------------------------------------

// What the transaction layer tells its user, each call ending with the
// transaction handle. Data pointers are the user's from then on: a
// receive-pool buffer (fBuf TRUE) or a heap block (fBuf FALSE); a NULL
// pointer with length 0 carries nothing. WtpInitialize installs the session
// layer's entries; a NULL entry frees what it would have been given.
typedef struct _WtpUpperLayer {
  void (*TrInvokeInd)(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                      UINT32 length, BOOL fBuf, UINT8 classType, TransactionId transactionId);
  void (*TrInvokeCnf)(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId transactionId);
  void (*TrResultInd)(UINT8* pUnitData, UINT32 unitdataSize, BOOL fBuf,
                      TransactionId transactionId);
  void (*TrResultCnf)(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId transactionId);
  void (*TrAbortInd)(UINT8 abortCode, TransactionId transactionId);
  // Progress of a segmented message being joined (the data stay WTP's).
  INT32(*ProgressInd)
  (TransactionId transactionId, INT32 totalSize, INT32 currentSize, UINT8* pCurrentData,
   UINT8 notify);
} WtpUpperLayer;

// Replaces the whole table (NULL: every entry NULL).
void WtpSetUpperLayer(const WtpUpperLayer* ops);
