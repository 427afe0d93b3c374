// The media explorer stand-in (MxSvcExplorer.h).
//
// Relies on the event manager and the memory manager.
#include "mxsvc/MxSvcExplorer.h"

#include <cstring>

#include "MemMgr.h"

namespace {

struct MxExplorer {
  BOOL bOpen;
  HEventHandler hOwner;
  char folder[MXSVC_RESP_PATH_LEN];
};
MxExplorer gExplorers[MXSVC_EXPLORER_MAX];

BOOL Valid(INT32 inst) { return inst >= 0 && inst < MXSVC_EXPLORER_MAX && gExplorers[inst].bOpen; }

}  // namespace

INT32 MxSvcOpenFileExplorer(HEventHandler hOwner, int, const char* startFolder, int, const UINT16*,
                            int, const void*) {
  for (INT32 i = 0; i < MXSVC_EXPLORER_MAX; ++i) {
    MxExplorer& e = gExplorers[i];
    if (e.bOpen) continue;
    e.bOpen = TRUE;
    e.hOwner = hOwner != INVALID_HOBJ ? hOwner : WmGetCurrentEventHandler();
    e.folder[0] = 0;
    if (startFolder != nullptr) {
      std::strncpy(e.folder, startFolder, sizeof e.folder - 1);
      e.folder[sizeof e.folder - 1] = 0;
    }
    return i;
  }
  return -1;
}

BOOL MxSvcCloseFileExplorer(INT32 inst) {
  if (!Valid(inst)) return FALSE;
  gExplorers[inst] = MxExplorer{};
  return TRUE;
}

BOOL MxSvcIsFileExplorerOpen(INT32 inst) { return Valid(inst); }

void MxSvcFreeRespFileList(void* list) {
  if (list != nullptr) MemFree(list);
}

const char* MxSvcGetExplorerFolder(INT32 inst) {
  return Valid(inst) ? gExplorers[inst].folder : "";
}

BOOL MxSvcAnswerFileExplorer(INT32 inst, int resp, const char* const* paths, int count) {
  if (!Valid(inst)) return FALSE;
  MxSvcRespFileList* list = nullptr;
  if (resp == MXSVC_RESP_USER_SELECT) {
    list = static_cast<MxSvcRespFileList*>(MemAlloc(sizeof(MxSvcRespFileList)));
    if (list == nullptr) return FALSE;
    std::memset(list, 0, sizeof *list);
    list->count = count < MXSVC_RESP_FILE_MAX ? count : MXSVC_RESP_FILE_MAX;
    for (int i = 0; i < list->count; ++i)
      std::strncpy(list->paths[i], paths[i], MXSVC_RESP_PATH_LEN - 1);
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.nType = EM_NOTIFY_MXSVC;
  ev.notify.param1 = (ULONG)resp;
  ev.notify.pParam3 = list;
  ev.any.hDestEventHandler = gExplorers[inst].hOwner;
  if (!WmSendEvent(&ev)) {
    MxSvcFreeRespFileList(list);
    return FALSE;
  }
  return TRUE;
}
