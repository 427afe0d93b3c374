// Module state the WTP sources share: the settings, the transaction tables
// and their searches, the datagram path, the shared PDU builders, and the
// state machines of the initiator and the responder with their walk.
#pragma once

#include <cstddef>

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
// Bit 15 of a wire TID: set on the PDUs a responder sends (and in the trId
// a responder entity keeps), clear on the initiator's.
constexpr TransactionId WTP_TID_RESPONDER = 0x8000;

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
// The debug lines of a release, each a format or nullptr for none: the
// timer killed (handle, timer id), a reassembly or segmentation record
// found (record, handle) and let go (record).
struct WtpReleaseTrace {
  const char* killTimer;
  const char* findReasm;
  const char* changeReasm;
  const char* findSeg;
  const char* changeSeg;
};
// Releases a transaction: its timer, stored data, reassembly and
// segmentation records. State, sockets and counters keep their values.
void WtpAbortTransaction(UINT16 iTr);
// The same release, traced with the caller's lines.
void WtpReleaseTransaction(UINT16 iTr, const WtpReleaseTrace& trace);
// Releases the transaction's segmentation records, their timers stopped.
void WtpReleaseSeg(UINT16 iTr);
// Frees data: a pool buffer back to its pool (WTP_POOL_RCV or
// WTP_POOL_SEND), or a heap block.
void WtpFree(UINT8* pData, BOOL fBuf, int bufPoolType);

// ---- The datagram path ------------------------------------------------------

// Decodes and routes one PDU; 0 when it was consumed, else the caller
// still owns it.
UINT32 WtpDecodePdu(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf);
// Sends one PDU of iTr from the local sourceSocket to destSocket, with PDUs
// queued for the same pair where they fit; the data pass on in every case.
UINT32 WtpSendAll(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8* pData, UINT32 length,
                  BOOL fBuf);
// Queues one PDU (an Ack) for the pair so that it may leave with the next
// PDU to the same peer; the data are copied and released.
UINT32 WtpQueue(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8* pData, UINT32 length,
                BOOL fBuf);
// The queue timer's handler.
void WtpSendQueue(TimerId timerId, UINT32 time);
// Empties a used queue slot: its timer stopped, its block freed.
void WtpEmptyQueue(Queue* pQueue);

// ---- Shared helpers of the transaction state machines -----------------------

// Builds a PDU of the fixed header and its TPIs (nTpi of them, in wire
// order; CON is set on every one but the last) at the end of a fresh
// transmit buffer; NULL when no buffer is free or the encoder refused.
UINT8* WtpBuildPdu(FHeader* pFHeader, VHeader* pTpis, int nTpi, UINT32* pLength);
// Sends a PDU of iTr towards its peer: an initiator from sourceSocket to
// destSocket, a responder the other way.
UINT32 WtpSendToPeer(UINT16 iTr, UINT8* pPdu, UINT32 length, BOOL fBuf);
// Builds a bare Ack or Abort of iTr in a transmit buffer and sends it
// towards the peer; WTP_ERR_NO_MEMORY when no buffer is free.
UINT32 WtpSendAck(UINT16 iTr, TransactionId tid, BOOL tidFlag, BOOL fRid);
UINT32 WtpSendAbort(UINT16 iTr, TransactionId tid, UINT8 abortType, UINT8 reason);
// An Ack carrying one Info TPI with exit info (length modulo 256), built
// in a transmit buffer and sent (fQueue FALSE) or queued (fQueue TRUE).
UINT32 WtpSendInfoAck(UINT16 iTr, TransactionId tid, BOOL fRid, const UINT8* pInfo, UINT32 length,
                      BOOL fQueue);
// Starts timer proc for ms on the entity, stopping the one it runs first;
// the timer service's failure is logged and returned.
UINT32 WtpStartTimer(WtpEntity* pEntity, UINT32 ms, TimerProc proc);
void WtpStopTimer(WtpEntity* pEntity);
// Stops the timer of the handle's segmentation record, if one runs.
void WtpStopSegTimer(UINT16 iTr);
// Frees the option TPIs the peer left with a previous transaction.
void WtpFreeOptTpi(WtpEntity* pEntity);
inline bool WtpIsBool(BOOL b) { return b == TRUE || b == FALSE; }
// The checks of TR-Result.res and TR-Invoke.res (name names the primitive
// in the debug lines): exit info of at most 1,345 octets that one Info TPI
// carries (255), within one buffer when in the pool; a handle in use whose
// entity has the role wtpType and a state whose machine takes the event;
// the size against the peer's MRU and MG options.
UINT32 WtpCheckExitInfo(const char* name, const UINT8* pExitInfo, UINT32 length, BOOL fBuf,
                        UINT16 iTr, UINT8 wtpType, UINT8 event);
// Builds a bare Ack of iTr in a transmit buffer and queues it towards the
// peer (see WtpQueue); WTP_ERR_NO_MEMORY when no buffer is free.
UINT32 WtpQueueAck(UINT16 iTr, TransactionId tid, BOOL fRid);
// Keeps every option TPI of a received PDU (pAllTpi may be NULL).
void WtpKeepOptTpis(UINT16 iTr, const AllTpi* pAllTpi);
// An option or PSN TPI of an Ack for iTr: the option kept, the PSN handed
// to the segmented sending; 0 for the other kinds.
UINT32 WtpAckProgressTpi(UINT16 iTr, const Tpi* pTpi, Socket localSocket, Socket peerSocket);
// A heap copy of n octets (NULL when n is 0 or the heap is exhausted).
UINT8* WtpCopy(const UINT8* pData, UINT32 n);

// The user's entries (see WtpUpperLayer); each frees what it is given when
// the entry is not set.
void WtpUpInvokeInd(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                    UINT32 length, BOOL fBuf, UINT8 classType, UINT16 iTr);
void WtpUpInvokeCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr);
void WtpUpResultInd(UINT8* pUnitData, UINT32 length, BOOL fBuf, UINT16 iTr);
void WtpUpResultCnf(UINT8* pExitInfo, UINT32 length, BOOL fBuf, UINT16 iTr);
void WtpUpAbortInd(UINT8 abortCode, UINT16 iTr);
INT32 WtpUpProgressInd(UINT16 iTr, INT32 totalSize, INT32 currentSize, UINT8* pCurrentData,
                       UINT8 notify);

// ---- The transaction state machines --------------------------------------------
//
// The initiator and the responder are tables of rows (state, event, guard,
// action, next) in WtpInitiator.def and WtpResponder.def. An event function
// (a primitive, a received PDU, a timer) checks what it is given, finds the
// transaction and refuses an entity whose state takes no row for the event;
// it then hands the event to the machine, which runs the action of the
// first row of the entity's state and the event whose guard holds. When the
// action succeeds the transaction is in the row's next state: the machine
// enters it after the action, unless the action entered it itself
// (WtpEnter), as every action that tells the user does before it does so,
// so that the user, who may act on the transaction at once, finds it there.
// The next state WTPSTATE_RELEASED says that the action ends the
// transaction (WtpAbortTransaction); the machine then leaves the entity
// alone, since the user may already have been given its index again.

// Events the table of WTPEvent does not name: TR-Result.req, the timer of a
// packet-group acknowledgement, and a packet of a segmented Result that
// comes after its message was joined.
constexpr UINT8 WTPEVENT_TR_RESULT_REQ = 11;
constexpr UINT8 WTPEVENT_TIMERTO_GR = 12;
constexpr UINT8 WTPEVENT_RCVLATESEGMENT = 13;
// As a next state: the action ends the transaction.
constexpr UINT8 WTPSTATE_RELEASED = 0xFE;

struct WtpRow;

// One event as the machine and a row's guard and action see it.
struct WtpEvent {
  UINT16 iTr;
  WtpEntity* e;
  // A received PDU: the datagram's source (the peer) and destination (the
  // local end), its fixed header and TPIs, the PDU as the event function
  // got it (an Ack whole; an Invoke or Result behind its fixed header), and
  // the user data behind the TPIs.
  Socket sourceSocket;
  Socket destSocket;
  FHeader* pHeader;
  AllTpi* pAllTpi;
  UINT8* pPdu;
  UINT32 pduLength;
  // The user data of a received PDU, or the exit info or Result a
  // primitive gives.
  UINT8* pData;
  UINT32 dataLength;
  BOOL fBuf;
  // TR-Abort.req: the abort type and code.
  UINT8 abortType;
  UINT8 abortCode;
  // A received Invoke: its TID as received (bit 15 clear), and whether its
  // datagram passed to the user or is held (the event function releases it
  // otherwise).
  TransactionId receivedTid;
  bool kept;
  // Set by the machine: the row taken, and whether the action entered its
  // next state itself.
  const WtpRow* row;
  bool entered;
};

typedef bool (*WtpGuard)(const WtpEvent* ev);
typedef UINT32 (*WtpAction)(WtpEvent* ev);

struct WtpRow {
  UINT8 state;  // WtpState
  UINT8 event;  // WTPEvent, or one of the events above
  WtpGuard guard;
  WtpAction action;
  UINT8 next;  // WtpState, or WTPSTATE_RELEASED
  const char* guardName;
  const char* actionName;
};

// The states and events rows name (WTPSTATE_RELEASED aside).
constexpr int WTP_STATE_COUNT = WTPSTATE_RESP_WAIT_TIMEOUT + 1;
constexpr int WTP_EVENT_COUNT = WTPEVENT_RCVLATESEGMENT + 1;
constexpr UINT8 WTP_NO_ROW = 0xFF;

// A table with, for each state and event, where its rows start and how
// many there are: an event finds its rows at once.
struct WtpMachine {
  const char* name;
  const WtpRow* rows;
  int count;
  UINT8 first[WTP_STATE_COUNT][WTP_EVENT_COUNT];  // WTP_NO_ROW: none
  UINT8 rowsOf[WTP_STATE_COUNT][WTP_EVENT_COUNT];
};

// Whether the rows of each state and event stand together, each naming a
// state and event the machine knows, as WtpMakeMachine needs them.
template <size_t N>
constexpr bool WtpRowsGrouped(const WtpRow (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (rows[i].state >= WTP_STATE_COUNT || rows[i].event >= WTP_EVENT_COUNT) return false;
    for (size_t j = i + 2; j < N; ++j)
      if (rows[j].state == rows[i].state && rows[j].event == rows[i].event &&
          (rows[j - 1].state != rows[i].state || rows[j - 1].event != rows[i].event))
        return false;
  }
  return N < WTP_NO_ROW;
}

// The machine of a table of rows, made at compile time.
template <size_t N>
constexpr WtpMachine WtpMakeMachine(const char* name, const WtpRow (&rows)[N]) {
  WtpMachine m{name, rows, static_cast<int>(N), {}, {}};
  for (auto& byState : m.first)
    for (UINT8& f : byState) f = WTP_NO_ROW;
  for (size_t i = 0; i < N; ++i) {
    if (m.first[rows[i].state][rows[i].event] == WTP_NO_ROW)
      m.first[rows[i].state][rows[i].event] = static_cast<UINT8>(i);
    ++m.rowsOf[rows[i].state][rows[i].event];
  }
  return m;
}

// A row of a machine's table file (WtpInitiator.def, WtpResponder.def), as
// the file that holds the row's guard and action includes it into its
// array of WtpRow.
#define WTP_ROW(state, event, guard, action, next) \
  {WTPSTATE_##state, WTPEVENT_##event, guard, action, WTPSTATE_##next, #guard, #action},

extern const WtpMachine gWtpInitiatorMachine;  // WtpInitiator.def
extern const WtpMachine gWtpResponderMachine;  // WtpResponder.def
// The machine of the entity's role.
const WtpMachine& WtpMachineOf(const WtpEntity& e);
// TRUE when some row of the machine takes the event in the state.
bool WtpTakesEvent(const WtpMachine& m, UINT8 state, UINT8 event);
// The first row for the state and event whose guard holds for ev; NULL
// when none does.
const WtpRow* WtpFindRow(const WtpMachine& m, UINT8 state, UINT8 event, const WtpEvent* ev);
// Runs the event on ev->e's machine (see above); noRow is the result when
// no row's guard holds.
UINT32 WtpRun(UINT8 event, WtpEvent* ev, UINT32 noRow);
// Enters the next state of the row being run, now.
void WtpEnter(WtpEvent* ev);
// An event for the transaction iTr with nothing received.
WtpEvent WtpEventFor(UINT16 iTr);
// An event for the transaction iTr with a received PDU: the datagram's
// addresses, its fixed header and TPIs, the PDU (or the user data behind
// the fixed header) and whether the event function holds its buffer.
WtpEvent WtpPduEvent(UINT16 iTr, Socket sourceSocket, Socket destSocket, FHeader* pHeader,
                     AllTpi* pAllTpi, UINT8* pPdu, UINT32 pduLength, BOOL fBuf);

// The event of a received PDU that carries user data behind its TPIs (an
// Invoke, a Result): the option TPIs kept for the transaction, the data
// past the TPIs. False when the TPIs are longer than the PDU.
bool WtpDataPduEvent(UINT16 iTr, Socket sourceSocket, Socket destSocket, FHeader* pHeader,
                     AllTpi* pAllTpi, UINT8* pUserData, UINT32 length, BOOL fBuf, WtpEvent* pEv);

// Opens a free entity for a new transaction of one role: reset, its option
// TPIs freed, in use, its counters, kept copies and message size cleared.
void WtpOpenEntity(WtpEntity* pEntity, UINT8 wtpType, UINT8 state, UINT8 classType,
                   TransactionId tid, Socket sourceSocket, Socket destSocket, BOOL fUack,
                   INT32 hWdpSocket);

// Whether the entity is one of the role in a state whose machine takes the
// event; the refusal is traced as "<name>: Wrong wtpType(..) or state(..)"
// unless name is NULL.
bool WtpRoleTakes(const WtpEntity& e, UINT8 wtpType, UINT8 event, const char* name);

// A timer routine of one role: its name, the trace of a timer no entity
// holds, and the event it runs; traceRole traces an entity of the other
// role or in a state that takes no such event (else the timer is dropped
// silently).
struct WtpTimerRoutine {
  const char* name;
  const char* notFound;  // format with the timer id (%ld)
  UINT8 wtpType;
  UINT8 event;
  bool traceRole;
};
// Runs the routine's event for the entity whose timer expired; the entity's
// timer is forgotten first (its row is already free).
void WtpRunTimer(TimerId timerId, const WtpTimerRoutine& r);

// The guard of a row that always holds, and the action of TR-Abort.req in
// either role: the transaction released, then the Abort (the event's abort
// type and code) sent from the released entity's addresses.
bool WtpAlways(const WtpEvent* ev);
UINT32 WtpAbortRequested(WtpEvent* ev);

// ---- Initiator and responder ------------------------------------------------

// The initiator's acknowledgement of a Result (TR-Result.res, and again in
// WAIT_TIMEOUT for a Result sent again): an Info TPI with the kept exit
// info when there is any, and, for a Result that came in segments, the PSN
// TPI of its last packet, since this Ack also acknowledges the last group.
UINT32 WtpSendResultAck(UINT16 iTr, BOOL fRid);
// A packet of a segmented Result that arrives after the message was joined
// (RESULT_RESP_WAIT or WAIT_TIMEOUT): ignored while the user has it, and
// answered with the Ack again in WAIT_TIMEOUT when RID is set. Never 0:
// the caller releases the PDU.
UINT32 WtpIRcvLateSegment(UINT16 iTr, const FHeader* pHeader);

UINT32 WtpIRcvAck(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 pduLength, BOOL fBuf,
                  FHeader* pAckHeader, AllTpi* pAllTpi);
UINT32 WtpIRcvResult(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pResultHeader, AllTpi* pAllTpi);
UINT32 WtpIRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader);
void WtpITimerToR(TimerId timerId, UINT32 time);
void WtpITimerToA(TimerId timerId, UINT32 time);
void WtpITimerToW(TimerId timerId, UINT32 time);
void WtpITimerToGR(TimerId timerId, UINT32 time);

UINT32 WtpRRcvInvoke(Socket sourceSocket, Socket destSocket, UINT8* pUserData, UINT32 length,
                     BOOL fBuf, FHeader* pInvokeHeader, AllTpi* pAllTpi);
UINT32 WtpRRcvAck(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
                  FHeader* pAckHeader, AllTpi* pAllTpi);
UINT32 WtpRRcvAbort(Socket sourceSocket, Socket destSocket, FHeader* pAbortHeader);
void WtpRTimerToA(TimerId timerId, UINT32 time);
void WtpRTimerToR(TimerId timerId, UINT32 time);
void WtpRTimerToW(TimerId timerId, UINT32 time);

// ---- Segmentation and reassembly --------------------------------------------

constexpr UINT32 WTP_SEG_DATA = 1346;  // data octets of a segmented packet
constexpr UINT32 WTP_RETRANS_TIME_INTERVAL_SEG_RESULT = 16000;
constexpr UINT32 WTP_SEG_INVOKE_ACKED_WAIT = 60000;

UINT32 WtpSar(UINT16 iTr, UINT8* pUserData, UINT32 length, BOOL fBuf, UINT8 pduType, BOOL fReTrans);
UINT32 WtpSegment(TransactionId transactionId, UINT16 iTr, UINT32 length, UINT8 pduType,
                  INT16* piSegPdu);
UINT32 WtpSendSegPacketGroup(INT16 iSegPdu, UINT8 startPSN);
UINT32 WtpSelReTrans(INT16 iSegPdu, const UINT8* PSN, UINT32 packetLength);
UINT32 WtpRcvPsnTpi(Socket sourceSocket, Socket destSocket, TransactionId transactionId, UINT16 iTr,
                    const UINT8* pPsn);
UINT32 WtpRcvOptTpi(UINT16 iTr, const Tpi* pTpi);
UINT32 WtpReassemble(Socket sourceSocket, Socket destSocket, UINT8* pPdu, UINT32 length, BOOL fBuf,
                     FHeader* pFHeader, AllTpi* pAllTpi);
UINT32 WtpAllPacketReceived(Socket sourceSocket, Socket destSocket, UINT16 iTr, UINT8 lastPsn);
void WtpSegTimerToR(TimerId timerId, UINT32 time);
void WtpSegTimerToDTT(TimerId timerId, UINT32 time);
void WtpNackTimerToA(TimerId timerId, UINT32 time);
