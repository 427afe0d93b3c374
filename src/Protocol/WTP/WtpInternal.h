// Module state the WTP sources share.
#pragma once

#include "WtpDef.h"

// Management settings: zero at load; the values in network order.
extern BOOL mfMaxRcvUnit;
extern UINT8 maMaxRcvUnit[4];
extern BOOL mfMaxGroupSize;
extern UINT8 maMaxGroupSize[4];
extern BOOL mfOnTotalMsgSize;
extern BOOL mfDelayTransTime;
extern UINT16 mDelayTransTime;

constexpr UINT32 WTP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WTP);
constexpr UINT32 WTP_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WTP);

// ---- Transaction tables ---------------------------------------------------

constexpr int WTP_MAX_SEGPDU = 12;
constexpr int WTP_MAX_REASMPDU = 255;
constexpr int WTP_MAX_QUEUE = 12;
constexpr UINT32 WTP_GROUP_BYTES = 4038;  // octets per packet group at the start
constexpr UINT8 WTP_LAST_PSN_NONE = 254;
constexpr UINT16 WTP_TID_MAX = 0x7FFF;  // initiator TIDs run 1..0x7FFF, then 0

// Which pool a buffer given to WtpFree came from.
constexpr int WTP_POOL_SEND = 0;
constexpr int WTP_POOL_RCV = 1;

// One live transaction.
typedef struct wtpEntity {
  BOOL fUsed;
  UINT8 classType;      // ClassType
  UINT8 state;          // WtpState
  UINT8 wtpType;        // WtpType
  TransactionId trId;   // wire TID as this side sends it
  Socket sourceSocket;  // the initiator's end
  Socket destSocket;    // the responder's end
  TimerId timerId;      // -1 when none
  BOOL fHoldOn;
  BOOL fUack;
  UINT16 cRcr;
  UINT16 cAec;
  UINT8* pData;  // heap copy kept for retransmission
  UINT32 length;
  UINT32 offset;
  UINT32 groupBytes;
  INT16 packetGroupSize;  // -1 when none
  UINT8* pInvokeData;     // responder: Invoke held during TID verification
  UINT32 invokeDataLen;
  BOOL fBuf;  // pInvokeData lies in a pool buffer
  BOOL fUseSAR;
  BOOL fSendTidOk;
  UINT8* pMissingPacket;
  UINT8 missingPacketNum;
  INT32 messageSize;
  UINT8 lastPsn;
  AllOptTpi* pAllOptTpi;
  INT32 hWdpSocket;
} WtpEntity;

// One message being sent in segments.
typedef struct _SegmentedPdu {
  BOOL fUsed;
  UINT8 wtpType;
  UINT16 iTr;
  UINT8 reTransPSN;
  UINT8 cRcr;
  TimerId timerId;  // -1 when none
  UINT32 start;
  UINT32 segLength;
  UINT32 curPacketGroupNum;
  UINT32 totalDataBytes;
  UINT32 sentDataBytes;
  UINT32 lastPacketLength;
} SegmentedPdu;

// One received packet kept for reassembly.
typedef struct _ReassemblePdu {
  BOOL fUsed;
  UINT16 iTr;
  UINT8 psn;
  UINT8* pData;  // the receive buffer it came in, or a heap copy
  UINT32 length;
  UINT16 headerLen;
  BOOL fBuf;
  UINT8 pduType;
} ReassemblePdu;

// One send-queue slot.
typedef struct _Queue {
  BOOL fUsed;
  TimerId timerId;  // -1 when none
  Socket sourceSocket;
  Socket destSocket;
  UINT8* pConcatPdu;
  UINT32 length;
  UINT16 iTr;
} Queue;

// The last accepted TID of one initiator.
typedef struct _TransactionCache {
  BOOL fUsed;
  Socket sourceSocket;    // the initiator's address and port
  TransactionId lastTid;  // bit 15 clear
  UINT32 time;            // not written: every entry stays equally old
} TransactionCache;

constexpr int WTP_TID_CACHE_COUNT = 3;  // initiators whose last TID is kept
// The largest step a new TID may take past the last one; a TID further
// behind than this counts as a wrap of the initiator's TIDs.
constexpr UINT16 WTP_TID_WINDOW = 0x4000;

extern WtpEntity aWtp[WTP_MAX_TRANSACTION];
extern TransactionCache aTc[WTP_TID_CACHE_COUNT];
extern SegmentedPdu aSegPdu[WTP_MAX_SEGPDU];
extern ReassemblePdu aReasmPdu[WTP_MAX_REASMPDU];
extern Queue queue[WTP_MAX_QUEUE];
extern UINT16 mGenTid;  // the last TID the initiator generated

// Protocol constants (counts, and intervals in milliseconds); given their
// values by WtpInitialize and again by every TR-Invoke.req.
extern UINT16 RCR_MAX;  // retransmissions
extern UINT16 AEC_MAX;  // extensions of the acknowledgement timer
extern UINT32 INTV_S_A;
extern UINT32 INTV_B_A;
extern UINT32 INTV_L_A;
extern UINT32 INTV_S_R;
extern UINT32 INTV_B_R;
extern UINT32 INTV_L_R;
extern UINT32 INTV_G_R;
extern UINT32 INTV_W;
// Wait for a Result after a hold-on acknowledgement.
constexpr UINT32 WTP_HOLD_ON_WAIT = 60000;
void WtpSetConstants();

// Debug output of a value by kind: 0 WtpType, 1 PduType, 2 and 6
// WtpState, 3 TpiType, 4 OptTpiType, 5 a result.
void WtpPrintValueToString(int kind, UINT32 value);

// The next initiator TID: 1 after start, up to 0x7FFF, then 0 again.
TransactionId WtpNextTid();
// Puts one entity into its initial state (not in use).
void WtpResetEntity(WtpEntity* pEntity);

BOOL WtpFindTr(TransactionId tid, Socket sourceSocket, Socket destSocket, INT16* piTr);
BOOL WtpFindNotUsedTr(INT16* piTr);
BOOL WtpFindTrWTimerId(TimerId timerId, INT16* piTr);
BOOL WtpFindSeg(UINT16 iTr, INT16* piSegPdu);
BOOL WtpFindNotUsedSeg(INT16* piSegPdu);
BOOL WtpFindSegWTimerId(TimerId timerId, INT16* piSegPdu);
BOOL WtpFindNotUsedReasm(INT16* piReasmPdu);
BOOL WtpFindQueue(UINT16 iTr, INT16* piQueue);
BOOL WtpFindAddressEqual(const Socket* socket1, const Socket* socket2);
// Releases a transaction: its timer, stored data, reassembly and
// segmentation records. State, sockets and counters keep their values.
void WtpAbortTransaction(UINT16 iTr);
// Frees data: a pool buffer back to its pool (WTP_POOL_RCV or
// WTP_POOL_SEND), or a heap block.
void WtpFree(UINT8* pData, BOOL fBuf, int bufPoolType);
