// Dialogs of the resource manager: a dialog file's directory is read, the
// dialog's record and its control references are read, and each control's
// common record and kind-specific tail become the widget library's create
// structure of that kind, in the dialog's item array.
//
// A dialog holds at most 80 controls: a file that claims more is refused,
// as are directories and records that do not fit the file. The directory
// and the control references are working data of the load and are freed
// when it ends; the caller owns the dialog, its item array and the create
// structures until RsrcFreeDialog.
//
// Relies on the file manager and the memory manager.
#include <cstddef>
#include <cstring>

#include "RsrcInternal.h"

namespace {

// One control kind: its create structure's size, and where the tail read
// from the file goes in it.
struct ControlKind {
  INT32 kind;
  UINT32 structSize;
  UINT32 tailOffset;
  UINT32 tailSize;
};

constexpr ControlKind kControlKinds[] = {
    {WINDOW_BUTTON, sizeof(WsCreateButtonStruct), 0, 0},
    {WINDOW_CHECK, sizeof(WsCreateCheckStruct), 0, 0},
    {WINDOW_EDITAREA, sizeof(WsCreateEditAreaStruct), offsetof(WsCreateEditAreaStruct, inputMode),
     12},
    {WINDOW_EDITFIELD, sizeof(WsCreateEditFieldStruct),
     offsetof(WsCreateEditFieldStruct, inputMode), 12},
    {WINDOW_LABEL, sizeof(WsCreateLabelStruct), 0, 0},
    {WINDOW_RADIO, sizeof(WsCreateRadioStruct), offsetof(WsCreateRadioStruct, radioID), 4},
    {WINDOW_SCROLL, sizeof(WsCreateScrollStruct), offsetof(WsCreateScrollStruct, posScroll), 12},
    {WINDOW_SPIN, sizeof(WsCreateSpinStruct), 0, 0},
};

const ControlKind* FindKind(INT32 kind) {
  for (const ControlKind& k : kControlKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

struct DirEntry {
  UINT32 kind;
  INT32 id;
  UINT32 offset;
  UINT32 last;
};

void FreeItems(DlgDialog* pDlg) {
  if (pDlg == nullptr) return;
  if (pDlg->pItem != nullptr) {
    for (int i = 0; i < RSRC_DIALOG_ITEM_MAX && pDlg->pItem[i].pCreateStruct != nullptr; ++i)
      MemFree(pDlg->pItem[i].pCreateStruct);
    MemFree(pDlg->pItem);
  }
  MemFree(pDlg);
}

// Reads the control of `e` into a new create structure; NULL on a failed
// seek, read or allocation, or a record outside the file.
void* ReadControl(HFile h, INT64 fileSize, const DirEntry& e, const ControlKind& k) {
  if ((UINT64)e.offset + RSRC_COMMON_RECORD_SIZE + k.tailSize > (UINT64)fileSize) return nullptr;
  UINT8 rec[RSRC_COMMON_RECORD_SIZE + 12];
  if (!FmSeekFile(h, SEEK_SET, (INT32)e.offset) ||
      !__RsrcReadExact(h, rec, RSRC_COMMON_RECORD_SIZE + k.tailSize))
    return nullptr;
  void* p = MemCalloc(1, k.structSize);
  if (p == nullptr) return nullptr;
  WsCreateCommonStruct* c = static_cast<WsCreateCommonStruct*>(p);
  c->type = (INT32)__RsrcGetLe32(rec);
  c->border = (INT32)__RsrcGetLe32(rec + 4);
  c->rcWin.x = (INT32)__RsrcGetLe32(rec + 8);
  c->rcWin.y = (INT32)__RsrcGetLe32(rec + 12);
  c->rcWin.w = (INT32)__RsrcGetLe32(rec + 16);
  c->rcWin.h = (INT32)__RsrcGetLe32(rec + 20);
  c->bgColor = (COLOR)(rec[24] | (rec[25] << 8));
  c->fgColor = (COLOR)(rec[26] | (rec[27] << 8));
  c->hFont = (HFNT)__RsrcGetLe32(rec + 28);
  c->style = (INT32)__RsrcGetLe32(rec + 32);
  c->screen = rec[36];
  c->hWinParent = (HWIN)__RsrcGetLe32(rec + 40);
  INT32* tail = reinterpret_cast<INT32*>(static_cast<UINT8*>(p) + k.tailOffset);
  for (UINT32 i = 0; i < k.tailSize / 4; ++i)
    tail[i] = (INT32)__RsrcGetLe32(rec + RSRC_COMMON_RECORD_SIZE + 4 * i);
  return p;
}

}  // namespace

DlgDialog* RsrcLoadDialog(const char* pszFileName, INT32 dlgID) {
  if (!REQUIRE_TEXT(pszFileName != nullptr && dlgID >= 0, "pszFileName != NULL && dlgID >= 0"))
    return nullptr;
  HFile h = FmOpenFile(pszFileName, FM_READ);
  if (h == INVALID_HOBJ) return nullptr;
  const INT64 fileSize = __RsrcFileSize(h, 0);
  DirEntry* dir = nullptr;
  UINT32 d = 0;
  UINT8 hdr[RSRC_FILE_HEADER_SIZE];
  if (fileSize >= RSRC_FILE_HEADER_SIZE && __RsrcReadExact(h, hdr, sizeof(hdr)) &&
      (__RsrcGetLe32(hdr + 4) & RSRC_FILE_FLAG_DIALOG) != 0) {
    d = __RsrcGetLe32(hdr + 8);
    if (d == 0 || (UINT64)d * RSRC_DIR_ENTRY_SIZE > (UINT64)fileSize - RSRC_FILE_HEADER_SIZE) {
      SysDebugPrintf(RSRC_CODE_LOG, "RsrcLoadDialog: the directory of [%s] does not fit.\n",
                     pszFileName);
      d = 0;
    } else {
      dir = static_cast<DirEntry*>(MemCalloc(d, sizeof(DirEntry)));
      UINT8 e[RSRC_DIR_ENTRY_SIZE];
      for (UINT32 i = 0; dir != nullptr && i < d; ++i) {
        // An entry that cannot be read stays as allocated (zero).
        if (!__RsrcReadExact(h, e, sizeof(e))) continue;
        dir[i] = {__RsrcGetLe32(e), (INT32)__RsrcGetLe32(e + 4), __RsrcGetLe32(e + 8),
                  __RsrcGetLe32(e + 12)};
      }
    }
  }
  const DirEntry* dlgEntry = nullptr;
  for (UINT32 i = 0; dir != nullptr && i < d && dlgEntry == nullptr; ++i)
    if (dir[i].kind == RSRC_KIND_DIALOG && dir[i].id == dlgID) dlgEntry = &dir[i];
  if (dlgEntry == nullptr) {
    if (dir != nullptr) MemFree(dir);
    FmCloseFile(h);
    return nullptr;
  }

  DlgDialog* pDlg = static_cast<DlgDialog*>(MemCalloc(1, sizeof(DlgDialog)));
  // The items and an empty one that ends them.
  if (pDlg != nullptr)
    pDlg->pItem =
        static_cast<WsDialogItem*>(MemCalloc(RSRC_DIALOG_ITEM_MAX + 1, sizeof(WsDialogItem)));
  UINT8 rec[RSRC_DIALOG_RECORD_SIZE];
  BOOL ok = pDlg != nullptr && pDlg->pItem != nullptr &&
            FmSeekFile(h, SEEK_SET, (INT32)dlgEntry->offset) &&
            __RsrcReadExact(h, rec, sizeof(rec));
  const UINT32 ctrlCount = ok ? __RsrcGetLe32(rec + 36) : 0;
  if (ok && ctrlCount > (UINT32)RSRC_DIALOG_ITEM_MAX) {
    SysDebugPrintf(RSRC_CODE_LOG,
                   "RsrcLoadDialog: dialog %d of [%s] has %u controls (at most %d).\n", dlgID,
                   pszFileName, ctrlCount, RSRC_DIALOG_ITEM_MAX);
    ok = FALSE;
  }
  DirEntry refs[RSRC_DIALOG_ITEM_MAX];
  UINT8 ref[RSRC_DIALOG_ITEM_REF_SIZE];
  for (UINT32 i = 0; ok && i < ctrlCount; ++i) {
    ok = __RsrcReadExact(h, ref, sizeof(ref));
    refs[i] = {__RsrcGetLe32(ref), (INT32)__RsrcGetLe32(ref + 4), 0, 0};
  }
  int item = 0;
  for (UINT32 i = 0; ok && i < ctrlCount; ++i) {
    // The control's entry is the last one with its kind and id.
    const DirEntry* ce = nullptr;
    for (UINT32 j = 0; j < d; ++j)
      if (dir[j].kind == refs[i].kind && dir[j].id == refs[i].id) ce = &dir[j];
    const ControlKind* k = FindKind((INT32)refs[i].kind);
    if (ce == nullptr || k == nullptr) continue;  // a kind not in the table is skipped
    void* cs = ReadControl(h, fileSize, *ce, *k);
    if (cs == nullptr) {
      ok = FALSE;
      break;
    }
    pDlg->pItem[item].pCreateStruct = cs;
    pDlg->pItem[item].pEventMap = nullptr;
    ++item;
  }
  MemFree(dir);
  FmCloseFile(h);
  if (!ok) {
    FreeItems(pDlg);
    return nullptr;
  }
  return pDlg;
}

BOOL RsrcFreeDialog(DlgDialog* pDlgDialog) {
  if (pDlgDialog == nullptr) return FALSE;
  FreeItems(pDlgDialog);
  return TRUE;
}
