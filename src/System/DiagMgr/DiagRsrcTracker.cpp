// The resource tracker's store: the kind table, the record pool with one
// list of live resources per kind (newest first, each record tagged with
// the event handler that created the resource), adding and removing
// records, the exhaustion check of creation records with the per-kind
// handlers, the managers' printers, and the dump of what one event handler
// still holds, which the event manager asks for when it destroys a handler.
//
// The lists are guarded by the manager's mutex "DiagMgr" (a handle that is
// not created yet makes every acquire succeed at once, as the OS layer
// does). Relies on the system base (debug print, assertion reports), the OS
// layer's mutexes and the event manager's handler names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DiagMgr.h"
#include "EventMgr.h"

const DiagRsrcTypeInfo rsrcType[DIAG_RSRC_TYPE_MAX] = {
    {DIAG_RSRC_MEM, 0, "Heap"},
    {DIAG_RSRC_FILE, -1, "File"},
    {DIAG_RSRC_DIR, -1, "Directory"},
    {DIAG_RSRC_DB, -1, "Database"},
    {DIAG_RSRC_REG, -1, "Registry"},
    {DIAG_RSRC_ALARM, -1, "Alarm"},
    {DIAG_RSRC_TIMER, -1, "Timer"},
    {DIAG_RSRC_WINDOW, -1, "Window"},
    {DIAG_RSRC_GC, -1, "GC"},
    {DIAG_RSRC_CALL, -1, "Call"},
    {DIAG_RSRC_PROTOCOL, -1, "Protocol"},
    {DIAG_RSRC_PROTOACCOUNT, -1, "ProtoAccount"},
    {DIAG_RSRC_SOCKET, -1, "Socket"},
    {DIAG_RSRC_AVCALLER, -1, "AvCaller"},
    {DIAG_RSRC_AVPLAYER, -1, "AvPlayer"},
    {DIAG_RSRC_AVRECORDER, -1, "AvRecorder"},
    {DIAG_RSRC_H32XAPP, -1, "H32xApp"},
    {DIAG_RSRC_H32XSESSION, -1, "H32xSession"},
    {DIAG_RSRC_IMAGE, 0, "Image"},
    {DIAG_RSRC_BITMAP, 0, "Bitmap"},
    {DIAG_RSRC_DIALOG, 0, "Dialog"},
    {DIAG_RSRC_MENU, 0, "Menu"},
    {DIAG_RSRC_STRINGS, 0, "Strings"},
    {DIAG_RSRC_SOUND, 0, "Sound"},
    {DIAG_RSRC_SOUNDCB, 0, "SoundCB"},
    {DIAG_RSRC_NOTIFYCB, 0, "NotifyCB"},
    {DIAG_RSRC_LED, -1, "LED"},
};

namespace {
constexpr UINT32 TRACE_CODE = SYS_DEBUG_CODE(DBG_DIAGMGR_TRACE, MID_DIAGMGR);

bool KindInTable(int kind) { return kind >= 0 && kind < DIAG_RSRC_TYPE_MAX; }

HEventHandler ContextHandler(const SysTraceContext* pContext) {
  return pContext != nullptr ? pContext->hEventHandler : INVALID_HOBJ;
}

// The first field of a record as a key: hexadecimal after a "0x" prefix
// (the record's second character is 'x'), else decimal.
int ReadKey(const char* szTrace) {
  if (szTrace[0] != '\0' && szTrace[1] == 'x')
    return (int)(UINT32)std::strtoul(szTrace, nullptr, 16);
  return (int)std::strtol(szTrace, nullptr, 10);
}

void Lock() { OsAcquireMutex(diagMgr.hDiagMutex); }
void Unlock() { OsReleaseMutex(diagMgr.hDiagMutex); }
}  // namespace

const char* __DiagGetRsrcType(int kind) {
  return KindInTable(kind) ? rsrcType[kind].szType : "Unknown";
}

void __DiagGetFileName(const char* szPath, char* szName) {
  if (szName == nullptr) return;
  if (szPath == nullptr) {
    szName[0] = '\0';
    return;
  }
  const char* name = szPath;
  for (const char* p = szPath; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  std::snprintf(szName, DIAG_RSRC_FILE_NAME_SIZE_MAX, "%s", name);
}

void __DiagInitRsrcTracker() {
  std::memset(diagMgr.rsrcInfo, 0, sizeof(diagMgr.rsrcInfo));
  for (int k = 0; k < DIAG_RSRC_TYPE_MAX; ++k) {
    diagMgr.pRsrcInfoHead[k] = nullptr;
    diagMgr.rsrcPrinter[k] = nullptr;
    diagMgr.rsrcExceptionHandler[k] = __DiagHandleRsrcException;
  }
}

void DiagSetRsrcPrinter(DiagRsrcType kind, DiagRsrcPrinter printer) {
  if (!REQUIRE(kind < DIAG_RSRC_TYPE_MAX)) return;
  diagMgr.rsrcPrinter[kind] = printer;
}

DiagRsrcPrinter _DiagGetRsrcPrinter(DiagRsrcType kind) {
  return KindInTable(kind) ? diagMgr.rsrcPrinter[kind] : nullptr;
}

void DiagSetRsrcExceptionHandler(DiagRsrcType kind, DiagRsrcExceptionHandler handler) {
  if (!REQUIRE(kind < DIAG_RSRC_TYPE_MAX)) return;
  diagMgr.rsrcExceptionHandler[kind] = handler;
}

BOOL __DiagAddRsrcInfo(SysTraceContext* pContext, DiagRsrcType kind, int key, char* szData) {
  if (!REQUIRE(kind < DIAG_RSRC_TYPE_MAX)) return FALSE;
  HEventHandler h = ContextHandler(pContext);
  if (key == rsrcType[kind].keyInvalid) {
    SysDebugPrintf(TRACE_CODE,
                   "__DiagAddRsrcInfo: EH %s(%d) tries to add invalid resource key %d(type %s)\n",
                   WmGetEventHandlerName(h), h, key, __DiagGetRsrcType(kind));
    return FALSE;
  }
  Lock();
  DiagRsrcInfo* pInfo = nullptr;
  for (DiagRsrcInfo& info : diagMgr.rsrcInfo) {
    if (!info.bUsed) {
      pInfo = &info;
      break;
    }
  }
  if (pInfo == nullptr) {
    SysDebugPrintf(TRACE_CODE, "__DiagAddRsrcInfo: No available resource information slot.\n");
    Unlock();
    return FALSE;
  }
  pInfo->bUsed = TRUE;
  pInfo->bMarked = FALSE;
  pInfo->hEventHandler = h;
  pInfo->type = kind;
  pInfo->key = key;
  // At most DIAG_RSRC_DATA_SIZE_MAX - 1 characters, so the text stays
  // terminated.
  std::snprintf(pInfo->szData, sizeof(pInfo->szData), "%s", szData != nullptr ? szData : "");
  pInfo->pNext = diagMgr.pRsrcInfoHead[kind];
  diagMgr.pRsrcInfoHead[kind] = pInfo;
  Unlock();
  return TRUE;
}

BOOL __DiagRemoveRsrcInfo(SysTraceContext* pContext, DiagRsrcType kind, int key) {
  if (!REQUIRE(kind < DIAG_RSRC_TYPE_MAX)) return FALSE;
  if (key == rsrcType[kind].keyInvalid) {
    HEventHandler h = ContextHandler(pContext);
    SysDebugPrintf(TRACE_CODE,
                   "__DiagAddRsrcInfo: EH %s(%d) tries to remove invalid resource (type %s)\n",
                   WmGetEventHandlerName(h), h, __DiagGetRsrcType(kind));
    return FALSE;
  }
  Lock();
  DiagRsrcInfo** ppLink = &diagMgr.pRsrcInfoHead[kind];
  while (*ppLink != nullptr && (*ppLink)->key != key) ppLink = &(*ppLink)->pNext;
  DiagRsrcInfo* pInfo = *ppLink;
  if (pInfo != nullptr) {
    *ppLink = pInfo->pNext;
    pInfo->pNext = nullptr;
    pInfo->bUsed = FALSE;
    pInfo->bMarked = FALSE;
    std::memset(pInfo->szData, 0, sizeof(pInfo->szData));
  }
  Unlock();
  if (pInfo == nullptr) {
    SysDebugPrintf(TRACE_CODE,
                   "__DiagRemoveRsrcInfo: No matched resource information of type %s, key "
                   "%d(=0x%X).\n",
                   __DiagGetRsrcType(kind), key, (UINT32)key);
    return FALSE;
  }
  return TRUE;
}

BOOL __DiagCallExceptionHandler(SysTraceContext* pContext, DiagRsrcType kind, const char* szTrace) {
  if (!REQUIRE(kind < DIAG_RSRC_TYPE_MAX)) return FALSE;
  if (szTrace == nullptr) return FALSE;
  int key = ReadKey(szTrace);
  if (key != rsrcType[kind].keyInvalid) return FALSE;
  HEventHandler h = ContextHandler(pContext);
  SysDebugPrintf(
      TRACE_CODE,
      "__DiagCallExceptionHandler: EH %s(%d) tries to add invalid resource key %d(type %s)\n",
      WmGetEventHandlerName(h), h, key, __DiagGetRsrcType(kind));
  DiagRsrcExceptionHandler handler = diagMgr.rsrcExceptionHandler[kind];
  if (handler != nullptr) {
    char szMessage[DIAG_RSRC_DATA_SIZE_MAX];
    std::snprintf(szMessage, sizeof(szMessage), "Resource (%s) is exhausted.",
                  __DiagGetRsrcType(kind));
    handler(kind, szMessage);
  }
  return TRUE;
}

void __DiagHandleRsrcException(DiagRsrcType kind, const char* szMessage) {
  (void)kind;
  if (szMessage == nullptr) szMessage = "";
  SysFatalDebugPrintf("__DiagHandleRsrcException: %s.\n", szMessage);
  _SysSaveAssertMsg("__DiagHandleRsrcException: %s.\n", szMessage);
  ASSERT_TEXT(FALSE, "FALSE");
}

void __DiagPrintRsrcInfo(UINT32 code, DiagRsrcType kind, int key, char* szData) {
  SysDebugPrintf(code, "%15s** key %d(=0x%X), %s\n", __DiagGetRsrcType(kind), key, (UINT32)key,
                 szData != nullptr ? szData : "");
}

BOOL DiagDumpRsrcAllocByEventHandler(HEventHandler hEventHandler, BOOL bMark) {
  ASSERT_TEXT(hEventHandler != INVALID_HOBJ, "hEventHandler != INVALID_HOBJ");
  const char* szName = WmGetEventHandlerName(hEventHandler);
  SysDebugPrintf(TRACE_CODE, "_DiagDumpRsrcAllocByEventHandler: EH %s(%d)'s resources...\n", szName,
                 hEventHandler);
  // The walk holds the mutex: a record removed and reused by another task
  // while the dump prints would otherwise lead the walk into another list.
  Lock();
  bool bAny = false;
  for (int k = 0; k < DIAG_RSRC_TYPE_MAX && !bAny; ++k)
    for (DiagRsrcInfo* p = diagMgr.pRsrcInfoHead[k]; p != nullptr; p = p->pNext)
      if (p->hEventHandler == hEventHandler) {
        bAny = true;
        break;
      }
  if (!bAny) {
    Unlock();
    SysDebugPrintf(TRACE_CODE, "_DiagDumpRsrcAllocByEventHandler: No resources are allocated.\n");
    return FALSE;
  }
  for (int k = 0; k < DIAG_RSRC_TYPE_MAX; ++k) {
    for (DiagRsrcInfo* p = diagMgr.pRsrcInfoHead[k]; p != nullptr; p = p->pNext) {
      if (p->hEventHandler != hEventHandler) continue;
      if (bMark) {
        if (p->bMarked) continue;
        p->bMarked = TRUE;
      }
      __DiagPrintRsrcInfo(TRACE_CODE, (DiagRsrcType)k, p->key, p->szData);
    }
  }
  Unlock();
  if (bMark) {
    SysDebugPrintf(TRACE_CODE,
                   "_DiagDumpRsrcAllocByEventHandler: End of EH %s(%d)'s unmarked resources.\n",
                   szName, hEventHandler);
  } else {
    SysDebugPrintf(TRACE_CODE, "_DiagDumpRsrcAllocByEventHandler: End of EH %s(%d)'s resources.\n",
                   szName, hEventHandler);
  }
  return TRUE;
}
