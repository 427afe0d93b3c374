// The loaded-module table (LDT): 200 chains of heap entries, one per loaded
// module, in chain did mod 200 with new entries at the head. Insert, look
// up, delete, the stand-alone flag and state, the four user and callee
// lists of an entry, the removal of a user from every entry, the count,
// destroying the table, and the table's print and consistency check.
//
// Relies on: the DID lists (DllDidList.cpp), the traced heap and the system
// base (reports, last error, debug print).
#include <cstdio>
#include <cstring>

#include "DllMgrInternal.h"
#include "MemMgr.h"

LdtEntry* LDT[DLL_LDT_CHAIN_COUNT];

namespace {

constexpr const char* kGetText = "(p = __DllGetLdtEntry(did)) != NULL";
constexpr const char* kViewText = "(p = __DllViewLdtEntry(did)) != NULL";

int ChainOf(DID did) { return static_cast<int>(static_cast<UINT32>(did) % DLL_LDT_CHAIN_COUNT); }

DidEList* ListOf(LdtEntry* p, DllLdtList list) {
  switch (list) {
    case DLL_LIST_AUTO_USERS:
      return &p->autoUsers;
    case DLL_LIST_MANUAL_USERS:
      return &p->manualUsers;
    case DLL_LIST_AUTO_CALLEES:
      return &p->autoCallees;
    case DLL_LIST_MANUAL_CALLEES:
      return &p->manualCallees;
    default:
      return nullptr;
  }
}

void FreeEntry(LdtEntry* p) {
  __DllFreeDidEList(&p->autoUsers);
  __DllFreeDidEList(&p->manualUsers);
  __DllFreeDidEList(&p->autoCallees);
  __DllFreeDidEList(&p->manualCallees);
  MemFree(p);
}

// The entry of an unknown DID is reported with the look-up's text.
LdtEntry* Entry(DID did) {
  LdtEntry* p = __DllGetLdtEntry(did);
  REQUIRE_TEXT(p != nullptr, kGetText);
  return p;
}

// The list lines of the table prints: at most DLL_PRINT_LINE_MAX
// characters, the list cut to the entries that fit.
struct ListLine {
  DllLdtList list;
  const char* text;
};
constexpr ListLine kListLines[] = {
    {DLL_LIST_AUTO_USERS, "\t  Is being loaded automatically by "},
    {DLL_LIST_MANUAL_USERS, "\t  Is being loaded manually by "},
    {DLL_LIST_AUTO_CALLEES, "\t  Is loading automatically "},
    {DLL_LIST_MANUAL_CALLEES, "\t  Is loading manually "},
};

void PrintLists(UINT32 code, const char* prefix, LdtEntry* p) {
  for (const ListLine& l : kListLines) {
    const DidEList* list = ListOf(p, l.list);
    if (list->validEntries == 0) continue;
    char line[DLL_PRINT_LINE_MAX + 1];
    int n = std::snprintf(line, sizeof line, "%s%s", prefix, l.text);
    if (n < 0 || n >= DLL_PRINT_LINE_MAX - 2) continue;
    __DllPrintDidEList(list, line + n, DLL_PRINT_LINE_MAX + 1 - n);
    SysDebugPrintf(code, "%s\n", line);
  }
}

BOOL VerifyEntry(const LdtEntry* p, int chain) {
  const DllLoadedInfo& info = p->loadedInfo;
  if (!info.valid) return FALSE;
  if (!info.bBuiltIn && (info.elf.start == 0 || info.elf.size == 0)) return FALSE;
  // A file module's data lies in its own image (data start 0); a separate
  // data block needs its start.
  if (info.bBuiltIn && info.rwZI.size != 0 && info.rwZI.start == 0) return FALSE;
  if (p->did != DID_ORVEL_BUILT_IN && info.pDispatch == nullptr) return FALSE;
  if (p->state == DLL_STATE_ZOMBIE)
    SysDebugPrintf(DLL_DBG_LDT, "__DllVerifyLdtEntry: DLL %#x is a zombie\n",
                   static_cast<unsigned>(p->did));
  else if (p->state != DLL_STATE_RUNNING)
    return FALSE;
  if (!__DllIsValidDidEList(&p->autoUsers) || !__DllIsValidDidEList(&p->manualUsers) ||
      !__DllIsValidDidEList(&p->autoCallees) || !__DllIsValidDidEList(&p->manualCallees))
    return FALSE;
  return ChainOf(p->did) == chain;
}

}  // namespace

BOOL __DllInsertLdtEntry(DID did, const DllLoadedInfo* pInfo, UINT32 type, BOOL bStandAlone,
                         DLL_STATE state, const DidEList* pAutoUsers, const DidEList* pManualUsers,
                         const DidEList* pAutoCallees, const DidEList* pManualCallees) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  if (!REQUIRE(__DllGetLdtEntry(did) == NULL)) return FALSE;
  auto* p = static_cast<LdtEntry*>(MemCalloc(1, sizeof(LdtEntry)));
  if (p == nullptr) {
    SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
    SysDebugPrintf(DLL_DBG_FAIL,
                   "__DllInsertLdtEntry: returns FALSE (Last error = DLLERR_NOT_ENOUGH_MEMORY)\n");
    return FALSE;
  }
  p->did = did;
  p->loadedInfo = *pInfo;
  p->type = type;
  p->bStandAlone = bStandAlone;
  p->state = state;
  const DidEList* given[DLL_LIST_COUNT] = {pAutoUsers, pManualUsers, pAutoCallees, pManualCallees};
  for (int i = 0; i < DLL_LIST_COUNT; ++i) {
    const DidEList* src = given[i];
    if (src == nullptr || src->validEntries == 0) continue;
    if (!__DllCopyDidEList(ListOf(p, static_cast<DllLdtList>(i)), src->pList, src->validEntries)) {
      FreeEntry(p);
      SysDebugPrintf(
          DLL_DBG_FAIL,
          "__DllInsertLdtEntry: returns FALSE (Last error = DLLERR_NOT_ENOUGH_MEMORY)\n");
      return FALSE;
    }
  }
  int chain = ChainOf(did);
  p->pNext = LDT[chain];
  LDT[chain] = p;
  return TRUE;
}

LdtEntry* __DllGetLdtEntry(DID did) {
  for (LdtEntry* p = LDT[ChainOf(did)]; p != nullptr; p = p->pNext)
    if (p->did == did) return p;
  return nullptr;
}

const LdtEntry* __DllViewLdtEntry(DID did) { return __DllGetLdtEntry(did); }

BOOL __DllExistsLdtEntry(DID did) { return __DllGetLdtEntry(did) != nullptr; }

BOOL __DllDeleteLdtEntry(DID did) {
  int i = ChainOf(did);
  if (!ASSERT_TEXT(LDT[i] != nullptr, "LDT[i] != NULL")) return FALSE;
  LdtEntry** link = &LDT[i];
  LdtEntry* pCurr = LDT[i];
  while (pCurr != nullptr && pCurr->did != did) {
    link = &pCurr->pNext;
    pCurr = pCurr->pNext;
  }
  if (!REQUIRE(pCurr != NULL)) return FALSE;
  *link = pCurr->pNext;
  FreeEntry(pCurr);
  return TRUE;
}

BOOL __DllSetStandAlone(DID did) {
  LdtEntry* p = Entry(did);
  if (p == nullptr) return FALSE;
  p->bStandAlone = TRUE;
  return TRUE;
}

BOOL __DllResetStandAlone(DID did) {
  LdtEntry* p = Entry(did);
  if (p == nullptr) return FALSE;
  p->bStandAlone = FALSE;
  return TRUE;
}

BOOL __DllSetLdtState(DID did, DLL_STATE state) {
  LdtEntry* p = Entry(did);
  if (p == nullptr) return FALSE;
  p->state = state;
  return TRUE;
}

BOOL __DllAddLdtList(DID did, DllLdtList list, DID other) {
  LdtEntry* p = Entry(did);
  if (p == nullptr || ListOf(p, list) == nullptr) return FALSE;
  return __DllAddDidEList(ListOf(p, list), &other, 1);
}

BOOL __DllRemoveLdtList(DID did, DllLdtList list, DID other) {
  LdtEntry* p = Entry(did);
  if (p == nullptr || ListOf(p, list) == nullptr) return FALSE;
  return __DllRemoveDidEList(ListOf(p, list), other);
}

BOOL __DllIsInLdtList(DID did, DllLdtList list, DID other) {
  const LdtEntry* p = __DllViewLdtEntry(did);
  if (!REQUIRE_TEXT(p != nullptr, kViewText)) return FALSE;
  return __DllFindDidEList(ListOf(const_cast<LdtEntry*>(p), list), other);
}

void __DllRemoveUserFromAll(DID user, BOOL bAuto) {
  for (LdtEntry* chain : LDT)
    for (LdtEntry* p = chain; p != nullptr; p = p->pNext) {
      DidEList* list = bAuto ? &p->autoUsers : &p->manualUsers;
      if (__DllFindDidEList(list, user)) __DllRemoveDidEList(list, user);
    }
}

DLL_STATE __DllGetLdtState(DID did) {
  const LdtEntry* p = __DllViewLdtEntry(did);
  return p != nullptr ? p->state : DLL_STATE_UNKNOWN;
}

int __DllGetLdtCount() {
  int n = 0;
  for (LdtEntry* chain : LDT)
    for (LdtEntry* p = chain; p != nullptr; p = p->pNext) ++n;
  return n;
}

void __DllDestroyLdt() {
  for (LdtEntry*& chain : LDT) {
    while (chain != nullptr) {
      LdtEntry* next = chain->pNext;
      FreeEntry(chain);
      chain = next;
    }
  }
}

// ---- Prints and check ---------------------------------------------------------------------

void DllPrintLDT(UINT32 code) {
  SysDebugPrintf(code, "DllPrintLDT: -- Start of DllPrintLDT --\n");
  for (LdtEntry* chain : LDT)
    for (LdtEntry* p = chain; p != nullptr; p = p->pNext) {
      // The DID in "%#10x" form: the debug formatter reads a width only before '#'.
      char szDid[16];
      std::snprintf(szDid, sizeof szDid, "%#10x", static_cast<unsigned>(p->did));
      SysDebugPrintf(code, "__PrintLdtEntry: DLL %s (%s) is loaded (state=%d, bStandAlone=%d),\n",
                     szDid, __DllName(p->did), p->state, p->bStandAlone);
      PrintLists(code, "__PrintLdtEntry:", p);
    }
  SysDebugPrintf(code, "DllPrintLDT: -- End of DllPrintLDT --\n");
}

void DllPrintLdtEx(UINT32 code) {
  SysDebugPrintf(code, "DllPrintLDTEx: -- Start of DllPrintLdtEx --\n");
  for (LdtEntry* chain : LDT)
    for (LdtEntry* p = chain; p != nullptr; p = p->pNext) {
      const DllLoadedInfo& info = p->loadedInfo;
      SysDebugPrintf(code, "DLL 0x%08X (%s) is loaded\n", static_cast<unsigned>(p->did),
                     __DllName(p->did));
      SysDebugPrintf(code,
                     "__PrintLdtEntryEx: DLL 0x%08X (%s) is loaded (state=%d, bStandAlone=%d, "
                     "type=0x%X),\n",
                     static_cast<unsigned>(p->did), __DllName(p->did), p->state, p->bStandAlone,
                     static_cast<unsigned>(p->type));
      if (info.valid)
        SysDebugPrintf(code,
                       "__PrintLdtEntryEx: \tloadedInfo is valid. Elf (Start = 0x%08X, Size = %d), "
                       "RwZI (Start = 0x%08X, Size = %d), pDispatch=0x%08X\n",
                       static_cast<unsigned>(info.elf.start), static_cast<int>(info.elf.size),
                       static_cast<unsigned>(info.rwZI.start), static_cast<int>(info.rwZI.size),
                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(info.pDispatch)));
      else
        SysDebugPrintf(code, "__PrintLdtEntryEx:\tloadedInfo is invalid.\n");
      PrintLists(code, "__PrintLdtEntryEx:", p);
    }
  SysDebugPrintf(code, "DllPrintLDTEx: -- End of DllPrintLdtEx --\n");
}

BOOL DllVerifyLDT() {
  for (int i = 0; i < DLL_LDT_CHAIN_COUNT; ++i)
    for (LdtEntry* p = LDT[i]; p != nullptr; p = p->pNext)
      if (!VerifyEntry(p, i)) {
        ASSERT_TEXT(FALSE, "FALSE");
        return FALSE;
      }
  return TRUE;
}
