// The media explorer of the media service: the file picker another
// application opens over itself. An open explorer is an instance; the
// user's answer reaches the opener's event handler as a notification
// (EM_NOTIFY_MXSVC, param1 the answer, pParam3 the list of chosen files,
// which the opener frees with MxSvcFreeRespFileList). On the host the
// answer comes from the launching side (MxSvcAnswerFileExplorer), as the
// user's choice would.
//
// Relies on the event manager and the memory manager.
#pragma once

#include "EventMgr.h"
#include "SysTypes.h"

constexpr UINT16 EM_NOTIFY_MXSVC = 0x47;
constexpr int MXSVC_EXPLORER_MAX = 4;     // explorers open at once
constexpr int MXSVC_RESP_PATH_LEN = 256;  // bytes of one chosen path
constexpr int MXSVC_RESP_FILE_MAX = 10;   // files of one answer

enum MxSvcResp : int {
  MXSVC_RESP_NONE = 0,
  MXSVC_RESP_USER_CANCEL = 1,
  MXSVC_RESP_USER_SELECT = 2,
};

// The chosen files: count entries of MXSVC_RESP_PATH_LEN bytes.
struct MxSvcRespFileList {
  int count;
  char paths[MXSVC_RESP_FILE_MAX][MXSVC_RESP_PATH_LEN];
};

// Opens an explorer for the owner (INVALID_HOBJ: the calling task's
// current handler) at the start folder with the filter and options of
// the caller; the instance, or -1 when every slot is taken.
INT32 MxSvcOpenFileExplorer(HEventHandler hOwner, int mode, const char* startFolder, int flags,
                            const UINT16* filter, int sort, const void* options);
// FALSE for an instance that is not open.
BOOL MxSvcCloseFileExplorer(INT32 inst);
BOOL MxSvcIsFileExplorerOpen(INT32 inst);
// Frees a list an answer handed over (null: nothing).
void MxSvcFreeRespFileList(void* list);

// ---- Launching side ----
// The user's answer: posts the notification to the owner with a heap list
// of the paths (at most MXSVC_RESP_FILE_MAX); FALSE for an instance that
// is not open or a failed post.
BOOL MxSvcAnswerFileExplorer(INT32 inst, int resp, const char* const* paths, int count);
// The folder the explorer was opened at; "" for an instance not open.
const char* MxSvcGetExplorerFolder(INT32 inst);
