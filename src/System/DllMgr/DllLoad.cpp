// The DLL manager's requests: load and execute (with the static
// requirements a module's information file names, loaded first, each for
// the module as its automatic user), free and exit (with the deferred
// release of a module nobody uses any more), and the clearing of zombies
// by the manager's event handler.
//
// A chain of requirements that leads back to a module already being loaded
// would recurse for ever: the modules being loaded along the chain are kept
// in an in-progress set, and a request for one of them fails, undoing what
// the chain loaded so far.
//
// Relies on: the loaded-module table, the information-file reader, the
// module files and loader (DllFiles.cpp, DllModule.cpp, DllBuiltIn.cpp),
// the event manager (the EV_REQUEST to the manager's handler), the OS layer
// (caller-module stack) and the system base.
#include <cstdio>
#include <cstring>

#include "DllDif.h"
#include "DllMgrInternal.h"

namespace {

// Modules of the requirement chain being loaded now, outermost first.
DID s_inProgress[DLL_LOAD_DEPTH_MAX];
int s_depth = 0;

BOOL InProgress(DID did) {
  for (int i = 0; i < s_depth; ++i)
    if (s_inProgress[i] == did) return TRUE;
  return FALSE;
}

// The calling module, checked against the one the request names; a
// mismatch is reported and the request goes on with the actual caller.
DID CheckUser(DID iParamUser, BOOL bExecute) {
  DID iUser = OsGetCurrentDLL();
  if (bExecute) {
    // The values go with the report; saved only when there is one, so that
    // no later, unrelated report carries them.
    const BOOL bUserOk = iParamUser == DID_ORVEL_BUILT_IN || iUser == iParamUser;
    if (INVALID_DID == iUser || !bUserOk)
      _SysSaveAssertMsg("iParamUser=0x%X, iUser=0x%X", static_cast<unsigned>(iParamUser),
                        static_cast<unsigned>(iUser));
    ASSERT_TEXT(INVALID_DID != iUser, "INVALID_DID != iUser");
    if (iParamUser != DID_ORVEL_BUILT_IN) ASSERT_TEXT(iUser == iParamUser, "iUser == iParamUser");
  } else {
    ASSERT_TEXT(iUser != INVALID_DID, "iUser != INVALID_DID");
    ASSERT_TEXT(iUser == iParamUser, "iUser == iParamUser");
  }
  return iUser;
}

BOOL CheckDid(DID did) {
  if (!__DllManagerRuns("DllMgr request")) return FALSE;
  return REQUIRE_TEXT(did != INVALID_DID && did != DID_ORVEL_BUILT_IN,
                      "did != INVALID_DID && did != DID_ORVEL_BUILT_IN");
}

// Frees requirements [0, n) of `did` again (as auto, recursive).
void FreeRequirements(DID did, const DidEList* pReq, int n) {
  for (int i = 0; i < n && i < pReq->validEntries; ++i)
    __DllFreeOrExit(pReq->pList[i], did, TRUE, TRUE, TRUE, FALSE);
}

BOOL JoinPath(char* szOut, size_t size, const char* szDir, const char* szName) {
  int n = std::snprintf(szOut, size, "%s/%s", szDir, szName);
  return n > 0 && static_cast<size_t>(n) < size;
}

BOOL ExecuteCommon(DID did, const char* const* pathTbl, DID user) {
  DllDispatchStub stub = {nullptr, 0};
  return __DllLoadOrExecute(did, pathTbl, user, FALSE, FALSE, &stub);
}

}  // namespace

int __DllGetLoadDepth() { return s_depth; }

// ---- Public requests ---------------------------------------------------------------------

BOOL __DllLoad(DID did, DID iParamUser) {
  if (!CheckDid(did)) return FALSE;
  DID user = CheckUser(iParamUser, FALSE);
  return __DllLoadCommon(did, gSysDllPathTbl, user);
}

BOOL __DllLoadEx(DID did, const char* szPath, DID iParamUser) {
  if (!CheckDid(did)) return FALSE;
  if (!REQUIRE(szPath != NULL)) return FALSE;
  DID user = CheckUser(iParamUser, FALSE);
  const char* const pathTbl[] = {szPath, nullptr};
  return __DllLoadCommon(did, pathTbl, user);
}

BOOL __DllExecute(DID did, DID iParamUser) {
  if (!CheckDid(did)) return FALSE;
  _OsPrintCallerStack();
  DID user = CheckUser(iParamUser, TRUE);
  return ExecuteCommon(did, gSysDllPathTbl, user);
}

BOOL __DllExecuteEx(DID did, const char* szPath, DID iParamUser) {
  if (!CheckDid(did)) return FALSE;
  if (!REQUIRE(szPath != NULL)) return FALSE;
  DID user = CheckUser(iParamUser, TRUE);
  const char* const pathTbl[] = {szPath, nullptr};
  return ExecuteCommon(did, pathTbl, user);
}

BOOL __DllFree(DID did, DID iParamUser) {
  if (!CheckDid(did)) return FALSE;
  DID user = CheckUser(iParamUser, FALSE);
  return __DllFreeOrExit(did, user, TRUE, FALSE, TRUE, TRUE);
}

BOOL __DllExit(DID paramDID) {
  DID did = OsGetCurrentDLL();
  if (paramDID != did) {
    _SysSaveAssertMsg("paramDID=0x%X,did=0x%X\n", static_cast<unsigned>(paramDID),
                      static_cast<unsigned>(did));
    ASSERT(paramDID == did);
  }
  if (!CheckDid(did)) return FALSE;
  return __DllFreeOrExit(did, 0, FALSE, FALSE, TRUE, TRUE);
}

// ---- Load and execute ----------------------------------------------------------------------

BOOL __DllLoadCommon(DID did, const char* const* pathTbl, DID user) {
  DllDispatchStub stub = {nullptr, 0};
  if (!__DllLoadOrExecute(did, pathTbl, user, TRUE, FALSE, &stub)) return FALSE;
  if (__DllExistsLdtEntry(user) && __DllIsInLdtList(user, DLL_LIST_MANUAL_CALLEES, did))
    return TRUE;
  if (!__DllExistsLdtEntry(user) || !__DllAddLdtList(user, DLL_LIST_MANUAL_CALLEES, did)) {
    __DllFreeOrExit(did, user, TRUE, FALSE, TRUE, FALSE);
    return FALSE;
  }
  return TRUE;
}

BOOL __DllLoadOrExecute(DID did, const char* const* pathTbl, DID user, BOOL bLoad, BOOL bAuto,
                        DllDispatchStub* pStub) {
  if (!REQUIRE(pathTbl != NULL && pathTbl[0] != NULL)) return FALSE;
  if (InProgress(did) || s_depth >= DLL_LOAD_DEPTH_MAX) {
    SysDebugPrintf(DLL_DBG_FAIL,
                   "__DllLoadOrExecute: DLL(DID=%#x) is already being loaded: its requirements "
                   "lead back to it (depth %d)\n",
                   static_cast<unsigned>(did), s_depth);
    SysSetLastError(DLLERR_DIF_DEPENDENCIES);
    return FALSE;
  }

  // 1. The information file.
  int idx = -1;
  char szName[16];
  BOOL bHasDif = DllFindDifFile(did, pathTbl, &idx, szName);
  BOOL bBuiltInNoDIF = FALSE;
  if (!bHasDif) {
    if (!_SysIsDefaultPseudoDLL(did)) {
      SysDebugPrintf(DLL_DBG_FAIL, "__DllLoadOrExecute: Finding DIF %#x file failed\n",
                     static_cast<unsigned>(did));
      if (SysGetLastError() != DLLERR_FILE_OPEN) SysSetLastError(DLLERR_FILE_OPEN);
      return FALSE;
    }
    bBuiltInNoDIF = TRUE;
    idx = 0;
  }

  // 2. Its static requirements.
  DidEList req = {0, nullptr, 0};
  if (bHasDif) {
    char szDif[DLL_PATH_LEN_MAX];
    if (!JoinPath(szDif, sizeof szDif, pathTbl[idx], szName)) {
      SysSetLastError(DLLERR_FILE_OPEN);
      return FALSE;
    }
    if (!__DllGetAutoDids(szDif, &req)) {
      SysDebugPrintf(DLL_DBG_FAIL,
                     "__DllLoadOrExecute: __DllGetAutoDids failed (szDIF=\"%s\") (Last "
                     "error=%#x)\n",
                     szDif, static_cast<unsigned>(SysGetLastError()));
      return FALSE;
    }
  }

  s_inProgress[s_depth++] = did;
  BOOL ok = TRUE;
  // 3. Each requirement, in file order, for this module.
  for (int i = 0; i < req.validEntries; ++i) {
    DllDispatchStub reqStub = {nullptr, 0};
    if (!__DllLoadOrExecute(req.pList[i], gSysDllPathTbl, did, TRUE, TRUE, &reqStub)) {
      UINT32 err = SysGetLastError();
      FreeRequirements(did, &req, i);
      SysSetLastError(err);
      ok = FALSE;
      break;
    }
  }
  // 4. The module itself, in the directory of its information file.
  if (ok && !__DllLoadOrExecuteSingle(did, pathTbl[idx], user, &req, bLoad, bAuto, bBuiltInNoDIF,
                                      pStub)) {
    UINT32 err = SysGetLastError();
    FreeRequirements(did, &req, req.validEntries);
    SysSetLastError(err);
    ok = FALSE;
  }
  --s_depth;
  // 5. The requirement list goes.
  __DllFreeDidEList(&req);
  return ok;
}

BOOL __DllLoadOrExecuteSingle(DID did, const char* szDir, DID user, const DidEList* pReq,
                              BOOL bLoad, BOOL bAuto, BOOL bBuiltInNoDIF, DllDispatchStub* pStub) {
  if (!REQUIRE(szDir != NULL && pReq != NULL && pStub != NULL)) return FALSE;

  // 1. Already loaded.
  LdtEntry* p = __DllGetLdtEntry(did);
  if (p != nullptr) {
    if (p->state == DLL_STATE_ZOMBIE) {
      SysSetLastError(DLLERR_ZOMBIE);
      SysDebugPrintf(DLL_DBG_FAIL,
                     "__DllLoadOrExecuteSingle: DLL(DID=%#x) is in a wrong state, "
                     "DLL_STATE_ZOMBIE\n",
                     static_cast<unsigned>(did));
      return FALSE;
    }
    for (int i = 0; i < pReq->validEntries; ++i)
      ASSERT_TEXT(__DllFindDidEList(&p->autoCallees, pReq->pList[i]),
                  "__DllIsInAutoCallees(did, pAutoDids->pList[i])");
    if (!bLoad) {
      p->bStandAlone = TRUE;
    } else {
      DllLdtList list = bAuto ? DLL_LIST_AUTO_USERS : DLL_LIST_MANUAL_USERS;
      if (!__DllFindDidEList(bAuto ? &p->autoUsers : &p->manualUsers, user) &&
          !__DllAddLdtList(did, list, user))
        return FALSE;
    }
    pStub->pDispatch = p->loadedInfo.pDispatch;
    pStub->sb = p->loadedInfo.rwZI.start;
    return TRUE;
  }

  // 2. The module type.
  UINT32 type = DLL_TYPE_BUILT_IN_BIT;
  if (!bBuiltInNoDIF) {
    char szName[16];
    char szDif[DLL_PATH_LEN_MAX];
    std::snprintf(szName, sizeof szName, "DIF%08X.DIF", static_cast<unsigned>(did));
    if (!JoinPath(szDif, sizeof szDif, szDir, szName)) {
      SysSetLastError(DLLERR_FILE_OPEN);
      return FALSE;
    }
    DllDifInfo* pDif = nullptr;
    if (!DllParseDIF(szDif, &pDif)) return FALSE;
    type = pDif->dllType;
    DllFreeDifInfo(pDif);
  }

  // 3. Load the file module, or take the pseudo DLL from the image's table.
  DllLoadedInfo info;
  std::memset(&info, 0, sizeof info);
  if (!(type & DLL_TYPE_BUILT_IN_BIT)) {
    const char* const dirTbl[] = {szDir, nullptr};
    int idx = -1;
    char szName[16];
    char szDll[DLL_PATH_LEN_MAX];
    if (!DllFindDllFile(did, dirTbl, &idx, szName) ||
        !JoinPath(szDll, sizeof szDll, szDir, szName)) {
      SysDebugPrintf(DLL_DBG_FAIL, "__DllLoadOrExecuteSingle: Finding DLL %#x file failed\n",
                     static_cast<unsigned>(did));
      SysSetLastError(DLLERR_FILE_OPEN);
      return FALSE;
    }
    if (!__DllMemMapNCallInit(szDll, did, &info)) return FALSE;
  } else if (!__DllGetLoadedInfoOfPseudoDllInTarget(did, &info)) {
    // The image's own files naming a pseudo DLL it lacks are a fault of the
    // image; an information file in another directory (a download) that
    // claims to be built in names no module: a failed request, nothing more.
    if (bBuiltInNoDIF || std::strcmp(szDir, gszBuiltInPath) == 0) {
      _SysSaveAssertMsg("did=0x%08x", static_cast<unsigned>(did));
      NEVER_GET_HERE();
    } else {
      SysDebugPrintf(DLL_DBG_FAIL,
                     "__DllLoadOrExecuteSingle: DLL(DID=%#x) is not a pseudo DLL of the image "
                     "(DIF in %s)\n",
                     static_cast<unsigned>(did), szDir);
      SysSetLastError(DLLERR_FILE_OPEN);
    }
    return FALSE;
  }

  // 4. The table entry.
  DidEList users = {0, nullptr, 0};
  DID userList[1] = {user};
  BOOL ok = !bLoad || __DllCopyDidEList(&users, userList, 1);
  ok = ok && __DllInsertLdtEntry(did, &info, type, bLoad ? FALSE : TRUE, DLL_STATE_RUNNING,
                                 bLoad && bAuto ? &users : nullptr,
                                 bLoad && !bAuto ? &users : nullptr, pReq, nullptr);
  __DllFreeDidEList(&users);
  if (!ok) {
    if (!info.bBuiltIn) __DllUnloadDllMem(&info);
    return FALSE;
  }

  // 5. The module's own creation.
  pStub->pDispatch = info.pDispatch;
  pStub->sb = info.rwZI.start;
  if (DllCallDispatch(did, DLL_CREATE, 0, 0, nullptr) != 0) return TRUE;
  SysDebugPrintf(DLL_DBG_FAIL, "__DllLoadOrExecuteSingle: DLL(DID=%#x) DLL_CREATE failed\n",
                 static_cast<unsigned>(did));
  // Undone through the free path; its requirements are freed by the caller.
  // A sticky module is never unloaded once it runs, but this one never
  // started: it must not stay in the table as running, holding callees the
  // caller frees now.
  if (LdtEntry* pNew = __DllGetLdtEntry(did)) pNew->type &= ~DLL_TYPE_STICKY_BIT;
  __DllFreeOrExit(did, user, bLoad, bAuto, FALSE, FALSE);
  SysSetLastError(DLLERR_SETUP_MODULE);
  return FALSE;
}

// ---- Free and exit -------------------------------------------------------------------------

BOOL __DllFreeOrExit(DID did, DID user, BOOL bFree, BOOL bAuto, BOOL bRecursive, BOOL bLoader) {
  LdtEntry* p = __DllGetLdtEntry(did);
  if (!REQUIRE_TEXT(p != nullptr, "(p = __DllGetLdtEntry(did)) != NULL")) return FALSE;
  ASSERT_TEXT(p->state == DLL_STATE_RUNNING, "p->state == DLL_STATE_RUNNING");

  if (bFree) {
    DidEList* users = bAuto ? &p->autoUsers : &p->manualUsers;
    if (__DllFindDidEList(users, user)) __DllRemoveDidEList(users, user);
    if (bLoader) {
      if (bAuto) {
        ASSERT_TEXT(FALSE, "FALSE");
      } else {
        LdtEntry* pUser = __DllGetLdtEntry(user);
        if (!REQUIRE_TEXT(pUser != nullptr, "(pUser = __DllGetLdtEntry(iUser)) != NULL"))
          return FALSE;
        if (__DllFindDidEList(&pUser->manualCallees, did))
          __DllRemoveDidEList(&pUser->manualCallees, did);
      }
    }
  } else {
    ASSERT_TEXT(p->bStandAlone, "p->bStandAlone");
    p->bStandAlone = FALSE;
  }

  if (p->autoUsers.validEntries > 0 || p->manualUsers.validEntries > 0) return TRUE;
  if (p->bStandAlone) {
    SysDebugPrintf(DLL_DBG, "This DLL is stand-alone\n");
    return TRUE;
  }
  if (p->type & DLL_TYPE_STICKY_BIT) {
    SysDebugPrintf(DLL_DBG, "__DllFreeOrExit: Sticky DLL has been tried to unload\n");
    SysSetLastError(DLLERR_STICKY_UNLOAD);
    return TRUE;
  }

  DllCallDispatch(did, DLL_DELETE, 0, 0, nullptr);
  // The module's own code may have changed the table: look the entry up again.
  p = __DllGetLdtEntry(did);
  if (p == nullptr) return TRUE;
  p->state = DLL_STATE_ZOMBIE;
  // The control view inside a whole event record: the send copies a whole one.
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  WmControlEvent& evControl = ev.control;
  evControl.type = EV_REQUEST;
  evControl.id = 0;
  evControl.hDestEventHandler = hEHDllMgr;
  evControl.hDestWindow = -1;
  evControl.param1 = static_cast<ULONG>(static_cast<UINT32>(did));
  CHECK_TEXT(WmSendEvent(&ev), "WmSendEvent((WmEvent*)&evControl)");

  if (bRecursive) {
    // A copy: freeing a callee can change this entry's lists.
    DID callees[64];
    int n = 0;
    for (int i = 0; i < p->autoCallees.validEntries && n < 64; ++i)
      callees[n++] = p->autoCallees.pList[i];
    for (int i = 0; i < n; ++i)
      if (__DllExistsLdtEntry(callees[i]))
        __DllFreeOrExit(callees[i], did, TRUE, TRUE, TRUE, FALSE);
  }
  return TRUE;
}

BOOL __DllClearZombie(WmState* pState, WmEvent* pEvent) {
  if (!REQUIRE(pState == NULL && pEvent != NULL)) return FALSE;
  if (!REQUIRE(pEvent->any.type == EV_REQUEST && pEvent->any.hDestEventHandler == hEHDllMgr))
    return FALSE;
  DID did = static_cast<DID>(static_cast<UINT32>(pEvent->control.param1));
  LdtEntry* p = __DllGetLdtEntry(did);
  if (!REQUIRE_TEXT(p != nullptr, "(p = __DllGetLdtEntry(did)) != NULL")) return FALSE;
  if (!REQUIRE(p->state == DLL_STATE_ZOMBIE)) return FALSE;
  if (p->loadedInfo.valid && !p->loadedInfo.bBuiltIn) __DllUnloadDllMem(&p->loadedInfo);
  __DllDeleteLdtEntry(did);
  SysDebugPrintf(DLL_DBG, "__DllClearZombie: DLL %#x (%s) released\n", static_cast<unsigned>(did),
                 __DllName(did));
  return TRUE;
}
