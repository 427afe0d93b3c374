// The media-transfer responder's USB glue (zoze_mtp_if): the receive
// buffers with the ready-to-receive flag, the send buffer with its queue of
// pending chunks for writes above 512,000 bytes, the event (interrupt) pipe,
// the cancel flag, and the posts to the task "MtpTask". The USB board port
// calls its receive and write-completion callbacks from the kit's USB
// adapter; the responder's task reads the receive buffers.
//
// The task is the media-transfer service's; until it exists (hMtpTask is
// INVALID_HOBJ) the posts answer FALSE and received packets wait in the
// buffers.
//
// Relies on the OS layer (messages, sleep), the memory manager and the
// kit's USB adapter.
#pragma once

#include "OsAL.h"

constexpr UINT32 OEMMTP_IF_RECV_MAXBUFFER_SIZE = 32768;
constexpr UINT32 OEMMTP_IF_SEND_MAXBUFFER_SIZE = 500 * 1024;
constexpr UINT32 OEMMTP_IF_EVENT_MAXSIZE = 36;
constexpr UINT32 MTP_TASK_CMD_MAGIC = 0xF9519043u;

struct OemMtpIfPacket {
  UINT32 nPktLen;
  UINT8* pPktData;
};
struct OemMtpIfPacketIndex {
  UINT8 bUsed;       // a bulk write is in flight
  UINT8 bQueueUsed;  // more chunks of the current write are queued
  UINT16 nInpIndex;
  UINT16 nOutIndex;
  UINT16 nUsedCount;
};

extern BOOL gbOemMtpInit, gbOemMtpConnect, gbOemMtpCancel, gbOemMtpActive, gbReadyToReceive;
extern OemMtpIfPacket gQmMtpRecvPacket, gQmMtpRecvTempPacket, gQmMtpSendPacket;
extern OemMtpIfPacketIndex gQmMtpRecvIndex, gQmMtpSendIndex;
// The task "MtpTask" of the media-transfer service, INVALID_HOBJ until it
// exists.
extern HTask hMtpTask;

// The 40-byte message of the MTP task.
struct SMtpTaskMsg {
  UINT32 cmdMagic;
  UINT8 opType;
  INT32 param;
  UINT8 dummy[28];
};

BOOL OemMtpIfInitializeUsb();
int OemMtpIfDeinitializeUsb();
int OemMtpIfUsbStatus(int select, int value);
int OemMtpIfCheckCancellation(int select, int value);
void OemMtpIfInitCancellation();
BOOL __OemMtpIfRecieveCallback(const UINT8* data, UINT32 size);
// Calls `callback` with each held receive buffer (main first); TRUE, or 0
// while receive is not enabled.
int OemMtpIfGetMtpData(void (*callback)(UINT8* data, UINT32 length));
UINT32 OemMtpIfSendData(const UINT8* buffer, UINT32 size);
// A zero-length packet on the bulk-in pipe (the zero-packet channel, whose
// buffer is only a placeholder); `size`, or 0 when cancelled.
UINT32 OemMtpIfSendZeroPacket(UINT32 size);
UINT32 OemMtpIfSendEvent(const UINT8* buffer, UINT32 size);
void __OemMtpIfSendCallback();
// A write of the interrupt pipe completed.
void __OemMtpIfIntReceiveCallback();
// TRUE for the operations that carry a host-to-device data phase.
BOOL __OemMtpIfCheckDataPhase(UINT32 opCode);
BOOL MtpSendMessageToMtpTask(UINT8 type);
BOOL MtpSendFastMessageToMtpTask(UINT8 type);
