// The media-transfer responder's USB glue (zoze_mtp_if.h): buffers, flags,
// the chunked bulk-in writer and its completion, the event writer, and the
// posts to "MtpTask".
//
// Relies on the OS layer, the memory manager and the kit's USB adapter.
#include "zoze_mtp_if.h"

#include <cstring>

#include "MemMgr.h"
#include "drvkit/UsbKit.h"

// These flags and the packet records below are shared by the responder's task and the USB
// callbacks. gbOemMtpInit gates OemMtpIfGetMtpData, gbOemMtpActive decides whether a received
// packet posts to the task, and gbOemMtpConnect keeps senders waiting for a write in flight:
// clearing it ends their wait loops.
BOOL gbOemMtpInit = FALSE;
BOOL gbOemMtpConnect = FALSE;
BOOL gbOemMtpCancel = FALSE;
BOOL gbOemMtpActive = FALSE;
BOOL gbReadyToReceive = FALSE;
OemMtpIfPacket gQmMtpRecvPacket, gQmMtpRecvTempPacket, gQmMtpSendPacket;
OemMtpIfPacketIndex gQmMtpRecvIndex, gQmMtpSendIndex;
HTask hMtpTask = INVALID_HOBJ;

namespace {

constexpr UINT32 MTP_CODE = MID_MTP;
constexpr int kMtpDataEp = 2;
constexpr int kMtpEventEp = 1;

// A queued chunk of a large write: a copy of at most 512,000 bytes.
struct SendNode {
  OemMtpIfPacket packet;
  SendNode* next;
};
// First-in, first-out list of the chunks still to be written. OemMtpIfSendData appends at the tail
// and __OemMtpIfSendCallback takes from the head, one chunk per completed write.
struct {
  SendNode* head;
  SendNode* tail;
  int count;
} gQmMtpSendPList;
OemMtpIfPacket* gLastQueued = nullptr;  // the chunk written last, when it came from the queue
UINT8 pQmMtpSendIntPacket[OEMMTP_IF_EVENT_MAXSIZE];

// Returns zeroed memory, or NULL when the heap has none. InitRecvQ and InitSendQ store the result
// unchecked, so users of the buffers test the pointers themselves, as __OemMtpIfRecieveCallback
// and WaitSendFree do.
UINT8* Alloc(UINT32 size) {
  auto* p = static_cast<UINT8*>(MemKernelAllocTrace(size, __FILE__, __LINE__));
  if (p != nullptr) std::memset(p, 0, size);
  return p;
}
// Takes the pointer by reference and clears it, because a NULL pPktData is what tells InitRecvQ
// and InitSendQ to allocate again.
void Free(UINT8*& p) {
  if (p != nullptr) MemKernelFreeTrace(p, __FILE__, __LINE__);
  p = nullptr;
}

// The main buffer's pointer stands for both receive buffers, so the two must be allocated and
// freed together.
void InitRecvQ() {
  if (gQmMtpRecvPacket.pPktData != nullptr) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfInitRecvQ: Recv Q Initailized Already. SKIP!!");
    return;
  }
  gQmMtpRecvPacket = {0, Alloc(OEMMTP_IF_RECV_MAXBUFFER_SIZE)};
  gQmMtpRecvTempPacket = {0, Alloc(OEMMTP_IF_RECV_MAXBUFFER_SIZE)};
}

void InitSendQ() {
  if (gQmMtpSendPacket.pPktData != nullptr) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfInitSendQ: Send Q Initailized Already. SKIP!!");
    return;
  }
  gQmMtpSendPacket = {0, Alloc(OEMMTP_IF_SEND_MAXBUFFER_SIZE)};
}

void FreeNode(SendNode* node) {
  Free(node->packet.pPktData);
  MemKernelFreeTrace(node, __FILE__, __LINE__);
}

// The chunk last handed to the adapter is no longer in the list, so this pointer is its only
// owner. It is released when the next completion arrives or the whole send list is dropped.
void FreeLastQueued() {
  if (gLastQueued == nullptr) return;
  SendNode* node = reinterpret_cast<SendNode*>(gLastQueued);  // packet is the node's first member
  FreeNode(node);
  gLastQueued = nullptr;
}

// The chunks not yet written.
void FreeSendQueue() {
  while (gQmMtpSendPList.head != nullptr) {
    SendNode* node = gQmMtpSendPList.head;
    // The head moves on before the node is freed, since next is stored inside the node.
    gQmMtpSendPList.head = node->next;
    FreeNode(node);
  }
  gQmMtpSendPList = {nullptr, nullptr, 0};
}

void FreeSendList() {
  FreeSendQueue();
  FreeLastQueued();
}

// Builds the task message and sends it. The magic is what MtpSendMessageToMtpTask later looks for
// to recognise a message already waiting; param and dummy stay zero.
BOOL Post(UINT8 type, const char* who) {
  if (hMtpTask == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "%s: invalid hTask \n", who);
    return FALSE;
  }
  OsMessage msg{};
  SMtpTaskMsg m{};
  m.cmdMagic = MTP_TASK_CMD_MAGIC;
  m.opType = type;
  static_assert(sizeof(SMtpTaskMsg) <= OS_MSG_SIZE);
  std::memcpy(msg.data, &m, sizeof m);
  return OsSendMessage(hMtpTask, &msg);
}

}  // namespace

BOOL OemMtpIfInitializeUsb() {
  gbOemMtpActive = TRUE;
  gbOemMtpCancel = FALSE;
  // The two receive flags survive a new initialization; the other index fields restart at 0. The
  // send index is cleared whole, so no earlier write counts as in flight.
  UINT8 used = gQmMtpRecvIndex.bUsed, queued = gQmMtpRecvIndex.bQueueUsed;
  gQmMtpRecvIndex = {};
  gQmMtpRecvIndex.bUsed = used;
  gQmMtpRecvIndex.bQueueUsed = queued;
  gQmMtpSendIndex = {};
  gbOemMtpConnect = TRUE;
  InitRecvQ();
  // Reads are armed again also when the buffers were kept from before.
  gbReadyToReceive = TRUE;
  InitSendQ();
  gbOemMtpInit = TRUE;
  gQmMtpSendPList = {nullptr, nullptr, 0};
  return TRUE;
}

int OemMtpIfDeinitializeUsb() {
  // Clearing gbOemMtpActive first stops received packets from posting to the task. With
  // gbOemMtpConnect cleared further down, a sender leaves its wait loop, and WaitSendFree then
  // refuses the write once the send buffer is gone.
  gbOemMtpActive = FALSE;
  gbOemMtpInit = FALSE;
  FreeSendList();
  gbOemMtpConnect = FALSE;
  gQmMtpSendIndex.bUsed = 0;
  gQmMtpSendIndex.bQueueUsed = 0;
  Free(gQmMtpRecvPacket.pPktData);
  Free(gQmMtpRecvTempPacket.pPktData);
  gQmMtpRecvPacket.nPktLen = gQmMtpRecvTempPacket.nPktLen = 0;
  gbReadyToReceive = TRUE;
  Free(gQmMtpSendPacket.pPktData);
  gQmMtpSendPacket.nPktLen = 0;
  return 0;
}

// With select 0 this reads the ready flag and ignores value; with another select it stores value
// as a flag and answers TRUE.
int OemMtpIfUsbStatus(int select, int value) {
  if (select == 0) return gbReadyToReceive ? 1 : 0;
  gbReadyToReceive = value != 0;
  return TRUE;
}

// Same read-or-write convention as OemMtpIfUsbStatus, here for the cancel flag that the send path
// polls.
int OemMtpIfCheckCancellation(int select, int value) {
  if (select == 0) return gbOemMtpCancel ? 1 : 0;
  gbOemMtpCancel = value != 0;
  return TRUE;
}

void OemMtpIfInitCancellation() {
  // The chunks a cancelled write left queued go with it: a later write's
  // chain must not start with them. The chunk last written is freed by its
  // completion.
  FreeSendQueue();
  gbOemMtpCancel = FALSE;
  gQmMtpSendIndex.bUsed = 0;
  gQmMtpSendIndex.bQueueUsed = 0;
}

BOOL __OemMtpIfRecieveCallback(const UINT8* data, UINT32 size) {
  if (gQmMtpRecvPacket.pPktData == nullptr || gQmMtpRecvTempPacket.pPktData == nullptr) {
    SysDebugPrintf(MTP_CODE, "__OemMtpIfRecieveCallback: MTP not initialized. just skip!!\n");
    return FALSE;
  }
  if (size > OEMMTP_IF_RECV_MAXBUFFER_SIZE) size = OEMMTP_IF_RECV_MAXBUFFER_SIZE;
  // A length of 0 marks a buffer as free. The first packet goes to the main buffer; a second one
  // that arrives before OemMtpIfGetMtpData has run goes to the temporary buffer.
  OemMtpIfPacket& target = gQmMtpRecvPacket.nPktLen == 0 ? gQmMtpRecvPacket : gQmMtpRecvTempPacket;
  std::memcpy(target.pPktData, data, size);
  target.nPktLen = size;
  if (gbOemMtpActive) MtpSendMessageToMtpTask(0);
  return TRUE;
}

int OemMtpIfGetMtpData(void (*callback)(UINT8* data, UINT32 length)) {
  if (!gbOemMtpInit) return 0;
  InitRecvQ();
  // Main before temporary keeps the order of arrival. Each length is cleared only after its
  // callback returns, so the callback must be done with the data by then.
  if (gQmMtpRecvPacket.nPktLen != 0) {
    callback(gQmMtpRecvPacket.pPktData, gQmMtpRecvPacket.nPktLen);
    gQmMtpRecvPacket.nPktLen = 0;
    if (gQmMtpRecvTempPacket.nPktLen != 0) {
      callback(gQmMtpRecvTempPacket.pPktData, gQmMtpRecvTempPacket.nPktLen);
      gQmMtpRecvTempPacket.nPktLen = 0;
    }
  } else {
    SysDebugPrintf(MTP_CODE, "OemMtpIfGetMtpData: NULL size packet!!\n");
  }
  gbReadyToReceive = TRUE;
  return TRUE;
}

namespace {

// Waits until no bulk write is in flight; FALSE when the host cancelled.
BOOL WaitSendFree() {
  // On a cancel the in-flight flag is dropped here, so the next sender does not wait for a
  // completion that belongs to the cancelled write.
  if (gbOemMtpCancel) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfSendData:Cancelling... skip all send function\n");
    gQmMtpSendIndex.bUsed = 0;
    return FALSE;
  }
  while (gQmMtpSendIndex.bUsed && gbOemMtpConnect) {
    OsSleep(1);
    SysDebugPrintf(MTP_CODE, "OemMtpIfSendData: wait until free\n");
    if (gbOemMtpCancel) {
      SysDebugPrintf(MTP_CODE, "OemMtpIfSendData:Cancelling...in loop. skip all send function\n");
      gQmMtpSendIndex.bUsed = 0;
      return FALSE;
    }
  }
  return ASSERT_TEXT(gQmMtpSendPacket.pPktData != nullptr, "gQmMtpSendPacket.pPktData != NULL");
}

}  // namespace

UINT32 OemMtpIfSendZeroPacket(UINT32 size) {
  if (!WaitSendFree()) return 0;
  // The flag is set before the adapter call, so a completion that comes at once cannot be
  // overwritten by a late set.
  gQmMtpSendIndex.bUsed = 1;
  JUsbAdapter_WriteMTP(kMtpDataEp, gQmMtpSendPacket.pPktData, 0, 0);
  return size;
}

UINT32 OemMtpIfSendData(const UINT8* buffer, UINT32 size) {
  if (!WaitSendFree()) return 0;
  // A NULL buffer writes nothing and leaves the in-flight flag alone, yet size is returned as if
  // it had been sent.
  if (buffer == nullptr) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfSendData: [WARNING!!] check whether it can send ZLP!!\n");
    return size;
  }
  gQmMtpSendIndex.bUsed = 1;
  // Everything past the first 512,000 bytes is copied into queued chunks before the first write
  // starts. For 1,200,000 bytes the loop queues 512,000 bytes from offset 512,000 and 176,000
  // bytes from offset 1,024,000. A write of exactly 512,000 bytes queues nothing.
  if (size > OEMMTP_IF_SEND_MAXBUFFER_SIZE) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfSendData: [WARNING!!] Send size is Big[%ld]\n", (long)size);
    gQmMtpSendIndex.bQueueUsed = 1;
    for (UINT32 at = OEMMTP_IF_SEND_MAXBUFFER_SIZE; at < size;
         at += OEMMTP_IF_SEND_MAXBUFFER_SIZE) {
      UINT32 n =
          size - at < OEMMTP_IF_SEND_MAXBUFFER_SIZE ? size - at : OEMMTP_IF_SEND_MAXBUFFER_SIZE;
      auto* node =
          static_cast<SendNode*>(MemKernelAllocTrace(sizeof(SendNode), __FILE__, __LINE__));
      UINT8* copy = node != nullptr ? Alloc(n) : nullptr;
      // Nothing has been handed to the adapter yet, so a failed allocation can drop all chunks and
      // answer 0 without a partial transfer.
      if (!ASSERT_TEXT(copy != nullptr, "pSendNode != NULL")) {
        if (node != nullptr) MemKernelFreeTrace(node, __FILE__, __LINE__);
        FreeSendList();
        gQmMtpSendIndex.bUsed = 0;
        gQmMtpSendIndex.bQueueUsed = 0;
        return 0;
      }
      std::memcpy(copy, buffer + at, n);
      *node = {{n, copy}, nullptr};
      if (gQmMtpSendPList.tail != nullptr)
        gQmMtpSendPList.tail->next = node;
      else
        gQmMtpSendPList.head = node;
      gQmMtpSendPList.tail = node;
      ++gQmMtpSendPList.count;
    }
  }
  UINT32 first = size < OEMMTP_IF_SEND_MAXBUFFER_SIZE ? size : OEMMTP_IF_SEND_MAXBUFFER_SIZE;
  std::memcpy(gQmMtpSendPacket.pPktData, buffer, first);
  gQmMtpSendPacket.nPktLen = first;
  // A cancel may arrive while the data is being copied, so the flag is tested once more just
  // before the write.
  if (gbOemMtpCancel) {
    SysDebugPrintf(MTP_CODE, "OemMtpIfSendData:Cancelling... skip all send function\n");
    gQmMtpSendIndex.bUsed = 0;
    return 0;
  }
  SysDebugPrintf(MTP_CODE, "OemMtpIfSendData: write start, size[%lu], chunk[%lu]\n",
                 (unsigned long)size, (unsigned long)first);
  JUsbAdapter_WriteMTP(kMtpDataEp, gQmMtpSendPacket.pPktData, first, 0);
  SysDebugPrintf(MTP_CODE, "OemMtpIfSendData: write started, size[%lu], chunk[%lu]\n",
                 (unsigned long)size, (unsigned long)first);
  // The return value is the full size, although only the first chunk has been started; the
  // completion callback sends the rest.
  return size;
}

UINT32 OemMtpIfSendEvent(const UINT8* buffer, UINT32 size) {
  if (!ASSERT_TEXT(size <= OEMMTP_IF_EVENT_MAXSIZE, "size <= OEMMTP_IF_EVENT_MAXSIZE")) return 0;
  // Events share bUsed with the bulk pipe, so an event waits for a large write to finish all its
  // chunks.
  while (gQmMtpSendIndex.bUsed && gbOemMtpConnect) {
    SysDebugPrintf(MTP_CODE, "qorvel_mtp_senddata: wait until free\n");
    OsSleep(1);
  }
  gQmMtpSendIndex.bUsed = 1;
  std::memcpy(pQmMtpSendIntPacket, buffer, size);
  JUsbAdapter_WriteMTP(kMtpEventEp, pQmMtpSendIntPacket, size, 0);
  return size;
}

// Runs once per completed bulk write: it frees the chunk just written, then starts the next one.
// bUsed stays 1 until the queue is empty, which keeps other senders out between chunks.
void __OemMtpIfSendCallback() {
  FreeLastQueued();
  while (gQmMtpSendIndex.bQueueUsed) {
    SendNode* node = gQmMtpSendPList.head;
    if (node == nullptr) {
      gQmMtpSendIndex.bQueueUsed = 0;
      break;
    }
    gQmMtpSendPList.head = node->next;
    // The tail must go with the last node; otherwise the next append would link to a freed chunk.
    if (gQmMtpSendPList.head == nullptr) gQmMtpSendPList.tail = nullptr;
    --gQmMtpSendPList.count;
    // The node is recorded as last written before the cancel test, so FreeSendList in the cancel
    // branch releases it along with the chunks still in the list.
    gLastQueued = &node->packet;
    if (gbOemMtpCancel) {
      SysDebugPrintf(MTP_CODE, "__OemMtpIfSendCallback: Cancelling... skip send\n");
      FreeSendList();
      gQmMtpSendIndex.bQueueUsed = 0;
      gQmMtpSendIndex.bUsed = 0;
      return;
    }
    JUsbAdapter_WriteMTP(kMtpDataEp, node->packet.pPktData, node->packet.nPktLen, 0);
    return;
  }
  gQmMtpSendIndex.bUsed = 0;
  SysDebugPrintf(MTP_CODE, "__OemMtpIfSendCallback: Send callback. Inp:Out:Used[%d:%d:%d]\n",
                 gQmMtpSendIndex.nInpIndex, gQmMtpSendIndex.nOutIndex, gQmMtpSendIndex.nUsedCount);
}

void __OemMtpIfIntReceiveCallback() {
  SysDebugPrintf(MTP_CODE, "__OemMtpIfIntReceiveCallback: interrupt packet\n");
  // Releases the flag that OemMtpIfSendEvent set, which lets waiting bulk writes and events go on.
  gQmMtpSendIndex.bUsed = 0;
}

BOOL __OemMtpIfCheckDataPhase(UINT32 opCode) {
  switch (opCode) {
    case 0x100C:  // SendObjectInfo
    case 0x100D:  // SendObject
    case 0x1016:  // SetDevicePropValue
    case 0x9804:  // SetObjectPropValue
    case 0x9806:  // SetObjectPropList
    case 0x9808:  // SendObjectPropList
    case 0x9811:  // SetObjectReferences
      return TRUE;
    // Codes not listed count as having no data from the host, so a newly supported operation that
    // carries some needs a case above.
    default:
      return FALSE;
  }
}

BOOL MtpSendMessageToMtpTask(UINT8 type) {
  // Receive messages (type 0) are merged: if the peeked message is already one of them, no second
  // is posted and TRUE is returned. One call of OemMtpIfGetMtpData empties both buffers, so one
  // waiting message is enough.
  if (hMtpTask != INVALID_HOBJ && type == 0) {
    OsMessage head{};
    UINT count = 0;
    if (OsPeekMessageByTask(hMtpTask, &head, &count) && count > 0) {
      SMtpTaskMsg m;
      std::memcpy(&m, head.data, sizeof m);
      if (m.cmdMagic == MTP_TASK_CMD_MAGIC && m.opType == 0) return TRUE;
    }
  }
  return Post(type, "MtpSendMessageToMtpTask");
}

// Posts without looking at the queue, so repeated calls queue repeated messages.
BOOL MtpSendFastMessageToMtpTask(UINT8 type) { return Post(type, "MtpSendFastMessageToMtpTask"); }
