// The task "MtpTask" (Mtp.h): its creation with a static stack, the message
// loop that checks each 40-byte message's magic, and the table of message
// types. Every message runs to completion before the next is taken; the
// USB glue posts type 0 for received packets and types 1 and 2 for the
// host's cancel and reset requests.
//
// Relies on the OS layer, the USB glue, the main control, the containers'
// receive path and the object tables.
#include <cstring>

#include "DevPhoneStatus.h"
#include "Mtp.h"
#include "MtpDB.h"
#include "MtpMain.h"
#include "OemMtp.h"

namespace {

alignas(16) BYTE gMtpTaskStack[MTP_TASK_STACK_SIZE];
UINT32 gLastMessageTick = 0;

void UsbData(INT32) {
  if (PhsGetStatus(PS_MTP) == 1 && pMtpMgr->sInfo.mtpOpState >= MTP_STATE_ONSERVICE)
    OemMtpGetPacketData(__MtpRecvUsbCallback);
}
void CancelRequest(INT32) {
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  MtpTaskResetPacket();
  OsLeaveCriticalSection(&cs);
  MtpMainSetControlRequest(PTP_EVENTCODE_CANCELTRANSACTION);
}
void ResetRequest(INT32) { MtpMainSetControlRequest(PTP_EVENTCODE_DEVICERESET); }
void Initialize(INT32) {
  MtpDBInitAllFirstTime();
  MtpInitialize(MTP_ADDREM_AUTO);
}
void Deinitialize(INT32) { MtpSaveReferences(); }
void GarbageInt(INT32) { MtpDBDeleteRecordByNonExistedInternal(MtpGetCurrentExistedNum() == 0); }
void GarbageExt(INT32) { MtpDBDeleteRecordByNonExisted(MtpGetCurrentExistedNum() == 0); }
void Nothing(INT32) {}
void PlaylistGarbage(INT32) { MtpMediaGarbageMtpPlaylist(); }
void FilelistUpdate(INT32) { MtpMediaManageFilelist(2, 0); }
void PlaylistUpdate(INT32) { MtpMediaManagePlaylist(2, 0); }
void PlaylistUpdateBulk(INT32) { MtpMediaManagePlaylist(3, 0); }
void SyncReference(INT32) {
  OsSleep(50);
  MtpReferenceDBSync();
}
void Unknown(INT32 param) {
  SysDebugPrintf(MTP_CODE, "MtpTaskHandler : unknown message [%d]\n", (int)param);
}

// One entry per message type, MTP_TASK_MSG_MAX last.
constexpr void (*kHandlers[MTP_TASK_MSG_MAX + 1])(INT32) = {
    UsbData,         CancelRequest,
    ResetRequest,    Initialize,
    Deinitialize,    GarbageInt,
    GarbageExt,      Nothing,
    Nothing,         Nothing,
    PlaylistGarbage, FilelistUpdate,
    PlaylistUpdate,  PlaylistUpdateBulk,
    Nothing,         Nothing,
    Nothing,         SyncReference,
    Unknown,
};

}  // namespace

BOOL MtpTaskCreateStartTask() {
  HTask h = OsCreateTask(MTP_TASK_NAME, NIMB_TASK_PRI_MTP, gMtpTaskStack, MTP_TASK_STACK_SIZE,
                         MtpTask, DID_ORVEL_BUILT_IN, 0);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE,
                   "MtpTaskCreateStartTask:OsCreateTask(hsyncStack,NIMB_TASK_PRI_MTP, pStack, %d, "
                   "MtpTask, DID_ORVEL_BUILT_IN,0) fail!!\n",
                   (int)MTP_TASK_STACK_SIZE);
    return FALSE;
  }
  if (!OsStartTask(h)) {
    SysDebugPrintf(MTP_CODE, "MtpTaskCreateStartTask: OsStartTask fail!!\n");
    if (!OsDeleteTask(h))
      SysDebugPrintf(MTP_CODE, "MtpTaskCreateStartTask: OsDeleteTask(%d) fail!!\n", h);
    return FALSE;
  }
  return TRUE;
}

void MtpTask(DWORD) {
  HTask self = OsGetTaskByName(MTP_TASK_NAME);
  if (self == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "MtpTask: invalid hTask \n");
    return;
  }
  hMtpTask = self;
  for (;;) {
    OsMessage msg{};
    UINT remaining = 0;
    if (!OsReceiveMessage(0xFFFFFFFFul, &msg, &remaining)) continue;
    SMtpTaskMsg m;
    std::memcpy(&m, msg.data, sizeof m);
    if (m.cmdMagic != MTP_TASK_CMD_MAGIC) {
      SysDebugPrintf(MTP_CODE, "MtpTask : Invalid command message arrived[0x%x, 0x%x]\n",
                     (unsigned)m.cmdMagic, (unsigned)m.opType);
      continue;
    }
    gLastMessageTick = SysGetTick();
    MtpTaskHandler(m.opType, m.param);
  }
}

void MtpTaskHandler(int opType, INT32 param) {
  if (opType < 0 || opType > MTP_TASK_MSG_MAX) opType = MTP_TASK_MSG_MAX;
  kHandlers[opType](opType == MTP_TASK_MSG_MAX ? (INT32)opType : param);
}

BOOL MtpTaskCheckSleeptime() { return SysGetTick() - gLastMessageTick > MTP_TASK_MAX_SLEEP_TIME; }

void MtpTaskResetPacket() { OemMtpFlushPacketData(); }
