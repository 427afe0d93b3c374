// The MTP service component (Mtp.h): the one service object TMtpMgr, its
// function table EMtpMgr registered under CID_MTP, and MtpDispatch. The
// first eight slots are the service's own; the media-library slots answer
// FALSE, since no media library is built into this responder.
//
// Relies on the system base, the main control (start event, media-database
// state) and the task messages.
#include <cstdio>
#include <cstring>

#include "Mtp.h"
#include "MtpMain.h"
#include "zoze_mtp_if.h"

static_assert(CID_MTP == 0x1000033, "the MTP service's class id");

namespace {

TMtpMgr gMtpMgr;
EMtpMgr gEMtpMgr;

UINT32 MtpAddRef() { return ++gMtpMgr.refCount; }
UINT32 MtpRelease() { return --gMtpMgr.refCount; }
BOOL MtpMainInitUsbDevice() { return TRUE; }

BOOL MtpMainSendStartFullPlaylistSync() {
  if (!MtpSendMessageToMtpTask(MTP_TASK_MSG_FULL_PLAYLIST_UPDATE)) {
    SysDebugPrintf(MTP_CODE, "MtpMainSendStartFullPlaylistSync : send OS message fail!!\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MtpMainSendStartFullPlaylistGarbage() {
  if (!MtpSendMessageToMtpTask(MTP_TASK_MSG_FULL_PLAYLIST_GARBAGE_COLLECT)) {
    SysDebugPrintf(MTP_CODE, "MtpMainSendStartFullPlaylistGarbage : send OS message fail!!\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MediaLibraryAbsent() { return FALSE; }

void FillQuery(SMtpFileDbQuery* q) {
  std::snprintf(q->intStoreTable, sizeof q->intStoreTable, "%s", "MMSVCDBPHONETABLE");
  std::snprintf(q->extStoreTable, sizeof q->extStoreTable, "%s", "MMSVCDBMMCTABLE");
  std::snprintf(q->indexField, sizeof q->indexField, "%s", "FI_IDX");
  std::snprintf(q->pathField, sizeof q->pathField, "%s", "FI_PATH");
  std::snprintf(q->nameField, sizeof q->nameField, "%s", "FI_NAME");
}

BOOL __MtpConstruct() {
  gEMtpMgr.AddRef = MtpAddRef;
  gEMtpMgr.Release = MtpRelease;
  gEMtpMgr.Dispatch = MtpDispatch;
  gEMtpMgr.InitUsbDevice = MtpMainInitUsbDevice;
  gEMtpMgr.SendStartEvent = MtpMainSendStartEvent;
  gEMtpMgr.SendStartFullPlaylistSync = MtpMainSendStartFullPlaylistSync;
  gEMtpMgr.SendStartFullPlaylistGarbage = MtpMainSendStartFullPlaylistGarbage;
  gEMtpMgr.CheckMtpMxDBloading = MtpMainCheckMtpMxDBloading;
  for (MtpMediaLibraryFn* slot :
       {&gEMtpMgr.GetTotalPlaylistCnt, &gEMtpMgr.GetTotalPlaylistPath,
        &gEMtpMgr.GetPlaylistMemberCnt, &gEMtpMgr.GetPlaylistMemberPath,
        &gEMtpMgr.GetPlaylistMemberInfo, &gEMtpMgr.GetPlaylistAllMemberCnt,
        &gEMtpMgr.UpdateMtpPlaylist, &gEMtpMgr.DeleteMtpPlaylistFromMobile,
        &gEMtpMgr.UpdatePlaylistFromMobile, &gEMtpMgr.GetPlaylistFromMobile,
        &gEMtpMgr.GetAlbumArtByPath, &gEMtpMgr.GetAlbumArtByName, &gEMtpMgr.UpdateMetadata,
        &gEMtpMgr.GetMtpMetadataFromMobile, &gEMtpMgr.SetMtpMetadataFromMobile,
        &gEMtpMgr.UpdateMetadataFromMobile, &gEMtpMgr.ResetAllFromMobile,
        &gEMtpMgr.GetMtpInformation})
    *slot = MediaLibraryAbsent;
  gMtpMgr.pVtblEMtpMgr = &gEMtpMgr;
  return SysRegisterClass(nullptr, CID_MTP, &gMtpMgr);
}

BOOL __MtpDestruct() { return SysUnregisterClass(nullptr, CID_MTP); }

}  // namespace

TMtpMgr* pMtpMgr = &gMtpMgr;

BOOL MtpDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      std::memset(&gMtpMgr.sDevice, 0, sizeof gMtpMgr.sDevice);
      std::memset(&gMtpMgr.sInfo, 0, sizeof gMtpMgr.sInfo);
      std::memset(&gMtpMgr.sBuffer, 0, sizeof gMtpMgr.sBuffer);
      std::memset(&gMtpMgr.sHandler, 0, sizeof gMtpMgr.sHandler);
      std::memset(&gMtpMgr.sWMPMetaInfo, 0, sizeof gMtpMgr.sWMPMetaInfo);
      gMtpMgr.sBuffer.mtpHFile = INVALID_HOBJ;
      gMtpMgr.sInfo.hReg = INVALID_HOBJ;
      gMtpMgr.bHsUsb = FALSE;
      gMtpMgr.hConnMtp = -1;
      FillQuery(&gMtpMgr.sFileDbQuery);
      std::memset(&gMtpMgr.sIntWMP, 0, sizeof gMtpMgr.sIntWMP);
      std::memset(&gMtpMgr.sExtWMP, 0, sizeof gMtpMgr.sExtWMP);
      gMtpMgr.sIntFileList = {nullptr, nullptr, 0};
      gMtpMgr.sExtFileList = {nullptr, nullptr, 0};
      return __MtpConstruct();
    case DLL_DELETE:
      return __MtpDestruct();
    default:
      return 0;
  }
}

BOOL MtpMediaGarbageMtpPlaylist() { return TRUE; }
BOOL MtpMediaManageFilelist(int, int) { return TRUE; }
BOOL MtpMediaManagePlaylist(int, int) { return TRUE; }
void MtpMediaUpdateMetadata(const char* fullPath) {
  SysDebugPrintf(MTP_CODE, "MtpMediaUpdateMetadata: [%s]\n", fullPath != nullptr ? fullPath : "");
}
