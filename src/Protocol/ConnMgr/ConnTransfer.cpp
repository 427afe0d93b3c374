// The serial-link manager's transfers (ConnMgr.h): sending raw or framed
// packets, the plain and CRC receive paths in the device client's receive
// context, the queue of received packets waiting for "ConnMgr", and the
// retransmission timer's expiry.
//
// The receive paths run in the device's receive task and "ConnMgr" in the
// main task; on this single processor a task switch happens only inside a
// kernel call, so the queue is linked and unlinked between such calls and
// takes no lock.
//
// Relies on the UART and USB devices, the event manager, the OS layer's
// hard timers and sleep, and the memory manager.
#include <cstring>

#include "ConnMgrInternal.h"
#include "MemMgr.h"
#include "OsAL.h"

namespace {

void WriteReply(int device, ConnPacketInfo* c, BYTE reply) {
  if (__ConnDeviceWrite(device, c, &reply, 1) < 0)
    SysDebugPrintf(CONN_CODE, "ConnRecv: Reply(%d) to device(%d) was not written.\n", reply,
                   device);
}

// Writes the frame in flight again.
INT32 WriteFrame(int device, ConnPacketInfo* c) {
  const ConnRetrInfo& r = c->retrInfo;
  if (r.pRetrBuffer == NULL || r.retrBufferLen <= 0) return -1;
  return __ConnDeviceWrite(device, c, r.pRetrBuffer, r.retrBufferLen);
}

void Unlink(ConnPacketInfo* c, ConnRecvNode* node) {
  ConnRecvNode** pp = &c->pRecvHead;
  ConnRecvNode* prev = NULL;
  while (*pp != NULL && *pp != node) {
    prev = *pp;
    pp = &(*pp)->pNext;
  }
  if (*pp == NULL) return;  // delivered already
  *pp = node->pNext;
  if (c->pRecvTail == node) c->pRecvTail = prev;
  c->recvPending--;
  MemFree(node);
}

// A copy of the packet for "ConnMgr"; NULL (logged) when the channel's
// queue is full or the heap has no room.
ConnRecvNode* NewReceived(int device, int packet, ConnPacketInfo* c, const char* pData, INT32 len) {
  if (c->recvPending >= CONN_RECV_PENDING_MAX) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: device(%d) packet(%d) has %d packets waiting.\n", device,
                   packet, (int)c->recvPending);
    return NULL;
  }
  ConnRecvNode* node = static_cast<ConnRecvNode*>(MemAlloc(sizeof(ConnRecvNode) + (size_t)len));
  if (node == NULL) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: No memory for a packet of %d bytes.\n", (int)len);
    return NULL;
  }
  node->pNext = NULL;
  node->len = len;
  if (len > 0) std::memcpy(node + 1, pData, (size_t)len);
  return node;
}

// Queues the copy and posts CONN_TYPE_RECV; a post that fails takes the
// copy back.
void QueueReceived(int device, int packet, ConnPacketInfo* c, ConnRecvNode* node) {
  if (c->pRecvTail != NULL)
    c->pRecvTail->pNext = node;
  else
    c->pRecvHead = node;
  c->pRecvTail = node;
  c->recvPending++;
  if (!__ConnPostEvent(CONN_TYPE_RECV, device, packet, 0)) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: CONN_TYPE_RECV of device(%d) packet(%d) not posted.\n",
                   device, packet);
    Unlink(c, node);
  }
}

void ReceiveReply(int device, int packet, ConnPacketInfo* c, BYTE reply) {
  if (reply != CONN_PACKET_ACK && reply != CONN_PACKET_NAK) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: Unknown reply(0x%02X) dropped.\n", reply);
    return;
  }
  const INT32 result = reply == CONN_PACKET_ACK ? CONN_SEND_ACK : CONN_SEND_NAK;
  switch (c->transferMode) {
    case CONN_TRANSFER_RETR:
      __ConnPostEvent(CONN_TYPE_SEND, device, packet, result);
      return;
    case CONN_TRANSFER_DTA:
      if (c->sendCallback != NULL) c->sendCallback(result);
      if (reply == CONN_PACKET_NAK) WriteFrame(device, c);
      return;
    default:
      SysDebugPrintf(CONN_CODE, "ConnRecv: Reply on generic device(%d) packet(%d) dropped.\n",
                     device, packet);
      return;
  }
}

}  // namespace

INT32 __ConnDeviceWrite(int device, ConnPacketInfo* c, const BYTE* pData, INT32 len) {
  INT32 written = -1;
  if (device == CONN_DEVICE_USB)
    written = UsbWrite(c->hDevice, const_cast<char*>(reinterpret_cast<const char*>(pData)), len);
  else if (device == CONN_DEVICE_UART1 || device == CONN_DEVICE_UART2)
    written = UartWrite(c->hDevice, pData, len);
  if (written < 0) SysSetLastError(CONN_ERR_NOT_SUPPORTED);
  return written;
}

BOOL __ConnPostEvent(UINT16 type, int device, int packet, INT32 error) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ConnEvent* c = reinterpret_cast<ConnEvent*>(&ev);
  c->type = type;
  c->hDestEventHandler = connMgr.hConnEH;
  c->device = (UINT8)device;
  c->packet = (UINT8)packet;
  c->error = error;
  return WmSendEvent(&ev);
}

INT32 ConnSend(HConn hConn, const void* pData, INT32 dataLen) {
  int device = 0, packet = 0;
  if (!REQUIRE_TEXT(__ConnSplitHandle(hConn, &device, &packet),
                    "device < CONN_DEVICE_MAX && packet < CONN_PACKET_MAX") ||
      !REQUIRE_TEXT(pData != NULL && dataLen > 0, "pData != NULL && dataLen > 0"))
    return -1;
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (c->packetState != CONN_PACKET_STATE_USED) {
    SysDebugPrintf(CONN_CODE, "ConnSend: device(%d) packet(%d) is not open.\n", device, packet);
    SysSetLastError(CONN_ERR_NOT_SUPPORTED);
    return -1;
  }
  if (device != CONN_DEVICE_UART1 && device != CONN_DEVICE_UART2 && device != CONN_DEVICE_USB)
    return -1;
  const BYTE* pPayload = static_cast<const BYTE*>(pData);
  if (c->transferMode == CONN_TRANSFER_GENERIC)
    return __ConnDeviceWrite(device, c, pPayload, dataLen);

  if (dataLen > CONN_RECV_BUFFER_SIZE) {
    SysDebugPrintf(CONN_CODE, "ConnSend: %d bytes do not fit a frame.\n", (int)dataLen);
    return -1;
  }
  ConnRetrInfo& r = c->retrInfo;
  if (r.pRetrBuffer == NULL) {  // retransmission switched off under the channel
    SysSetLastError(CONN_ERR_NO_MEMORY);
    return -1;
  }
  std::memcpy(r.pRetrBuffer, pPayload, (size_t)dataLen);
  const UINT16 crc = ConnCrc16(r.pRetrBuffer, dataLen);
  r.pRetrBuffer[dataLen] = (BYTE)(crc >> 8);
  r.pRetrBuffer[dataLen + 1] = (BYTE)(crc & 0xFF);
  r.retrBufferLen = dataLen + CONN_CRC_LEN_MAX;
  r.retryCount = 0;

  INT32 written;
  if (c->transferMode == CONN_TRANSFER_DTA) {
    OsSleep(CONN_SLEEP_TIMEOUT);
    written = WriteFrame(device, c);
  } else {
    // Counted in flight before the write: a peer may answer before the
    // write returns.
    r.retryCount = 1;
    written = WriteFrame(device, c);
    if (written < 0) {
      r.retryCount = 0;
      return -1;
    }
    if (r.hRetrTimer == INVALID_HOBJ || r.retrTimeout <= 0 ||
        !OsStartTimer(r.hRetrTimer, (ULONG)r.retrTimeout, __ConnExpireRetrTimer, (ULONG)hConn)) {
      r.retryCount = 0;
      SysSetLastError(CONN_ERR_TIMER);
      return -1;
    }
  }
  if (written < 0) return -1;
  return written < dataLen ? written : dataLen;
}

void __ConnStopRetrTimer(ConnPacketInfo* c) {
  if (c->retrInfo.hRetrTimer != INVALID_HOBJ && OsIsTimerActive(c->retrInfo.hRetrTimer))
    OsCancelTimer(c->retrInfo.hRetrTimer);
}

void __ConnExpireRetrTimer(HTimer /*hTimer*/, ULONG param) {
  int device = 0, packet = 0;
  if (!ASSERT_TEXT(__ConnSplitHandle((HConn)param, &device, &packet),
                   "device < CONN_DEVICE_MAX && packet < CONN_PACKET_MAX"))
    return;
  ConnPacketInfo* c = __ConnChannel(device, packet);
  ConnRetrInfo& r = c->retrInfo;
  if (r.retryCount == 0) return;  // answered meanwhile
  if (r.retryCount < r.retrCount) {
    WriteFrame(device, c);
    r.retryCount++;
    if (OsStartTimer(r.hRetrTimer, (ULONG)r.retrTimeout, __ConnExpireRetrTimer, param)) return;
    SysDebugPrintf(CONN_CODE, "__ConnExpireRetrTimer: Timer did not start again.\n");
  }
  __ConnPostEvent(CONN_TYPE_SEND, device, packet, CONN_SEND_RETR_EXPIRED);
}

bool __ConnTakeReceived(ConnPacketInfo* c) {
  ConnRecvNode* node = c->pRecvHead;
  if (node == NULL || c->pRecvBuffer == NULL) return false;
  c->pRecvHead = node->pNext;
  if (c->pRecvHead == NULL) c->pRecvTail = NULL;
  c->recvPending--;
  std::memcpy(c->pRecvBuffer, node + 1, (size_t)node->len);
  c->recvBufferLen = node->len;
  MemFree(node);
  return true;
}

void __ConnFreeReceived(ConnPacketInfo* c) {
  while (c->pRecvHead != NULL) {
    ConnRecvNode* next = c->pRecvHead->pNext;
    MemFree(c->pRecvHead);
    c->pRecvHead = next;
  }
  c->pRecvTail = NULL;
  c->recvPending = 0;
}

void __ConnPlainReceive(int device, int packet, const char* pData, INT32 len) {
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (pData == NULL || len <= 0) return;
  if (c->pRecvBuffer == NULL) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: device(%d) packet(%d) has no buffer, dropped.\n", device,
                   packet);
    return;
  }
  if (len > CONN_RECV_BUFFER_SIZE) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: %d bytes do not fit the buffer, dropped.\n", (int)len);
    return;
  }
  ConnRecvNode* node = NewReceived(device, packet, c, pData, len);
  if (node != NULL) QueueReceived(device, packet, c, node);
}

void __ConnCrcReceive(int device, int packet, const char* pData, INT32 len) {
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (pData == NULL || len <= 0) return;
  if (len == 1) {
    ReceiveReply(device, packet, c, (BYTE)pData[0]);
    return;
  }
  if (c->transferMode == CONN_TRANSFER_GENERIC) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: Frame of %d bytes on generic device(%d) packet(%d).\n",
                   (int)len, device, packet);
    return;
  }
  const BYTE* frame = reinterpret_cast<const BYTE*>(pData);
  if (len > CONN_RETR_BUFFER_SIZE || ConnCrc16(frame, len) != 0) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: Frame of %d bytes refused (CRC or size).\n", (int)len);
    WriteReply(device, c, CONN_PACKET_NAK);
    return;
  }
  if (c->pRecvBuffer == NULL) {
    SysDebugPrintf(CONN_CODE, "ConnRecv: device(%d) packet(%d) has no buffer, dropped.\n", device,
                   packet);
    return;
  }
  const INT32 payloadLen = len - CONN_CRC_LEN_MAX;
  if (c->transferMode == CONN_TRANSFER_DTA) {
    WriteReply(device, c, CONN_PACKET_ACK);
    std::memcpy(c->pRecvBuffer, pData, (size_t)payloadLen);
    c->recvBufferLen = payloadLen;
    if (c->recvCallback != NULL) c->recvCallback(c->pRecvBuffer, payloadLen);
    return;
  }
  // A frame that cannot wait for delivery is refused, so that the peer
  // sends it again instead of it being lost after an ACK.
  ConnRecvNode* node = NewReceived(device, packet, c, pData, payloadLen);
  if (node == NULL) {
    WriteReply(device, c, CONN_PACKET_NAK);
    return;
  }
  WriteReply(device, c, CONN_PACKET_ACK);
  QueueReceived(device, packet, c, node);
}
