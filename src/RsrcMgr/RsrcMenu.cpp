// Menus of the resource manager: a menu file's directory is scanned for the
// menu's entry (kind 4) and its items are read into one heap array of
// MenuItem records. The item count is bounded by the file's size, so a
// damaged count cannot ask for more than the file holds.
//
// Relies on the file manager, the memory manager and the bitmaps (items
// may carry bitmaps the caller attached).
#include <cstring>

#include "RsrcInternal.h"

MenuItem* RsrcLoadMenu(const char* pszFileName, INT32 menuID, INT32 bitmapsID, INT32* pMenuCount) {
  (void)bitmapsID;
  if (!REQUIRE_TEXT(pszFileName != nullptr && menuID >= 0, "pszFileName != NULL && menuID >= 0"))
    return nullptr;
  HFile h = FmOpenFile(pszFileName, FM_READ);
  if (h == INVALID_HOBJ) return nullptr;
  const INT64 fileSize = __RsrcFileSize(h, 0);
  UINT8 hdr[RSRC_FILE_HEADER_SIZE];
  MenuItem* pMenu = nullptr;
  if (fileSize >= RSRC_FILE_HEADER_SIZE && __RsrcReadExact(h, hdr, sizeof(hdr)) &&
      (__RsrcGetLe32(hdr + 4) & RSRC_FILE_FLAG_MENU) != 0) {
    const UINT32 d = __RsrcGetLe32(hdr + 8);
    UINT8 e[RSRC_DIR_ENTRY_SIZE];
    BOOL found = FALSE;
    UINT32 count = 0, offset = 0;
    for (UINT32 i = 0; i < d && !found; ++i) {
      if (!FmSeekFile(h, SEEK_SET, (INT32)(RSRC_FILE_HEADER_SIZE + RSRC_DIR_ENTRY_SIZE * i)) ||
          !__RsrcReadExact(h, e, sizeof(e))) {
        // An entry that cannot be read is skipped; past the end of the
        // file none can be, so the scan stops there.
        if ((UINT64)RSRC_FILE_HEADER_SIZE + (UINT64)RSRC_DIR_ENTRY_SIZE * i >= (UINT64)fileSize)
          break;
        continue;
      }
      if (__RsrcGetLe32(e) == RSRC_KIND_MENU && (INT32)__RsrcGetLe32(e + 4) == menuID) {
        found = TRUE;
        offset = __RsrcGetLe32(e + 8);
        count = __RsrcGetLe32(e + 12);
      }
    }
    if (found) {
      if (count == 0 || (UINT64)offset + (UINT64)count * RSRC_MENU_ITEM_SIZE > (UINT64)fileSize) {
        SysDebugPrintf(RSRC_CODE_LOG,
                       "RsrcLoadMenu: menu %d of [%s] (%u items at 0x%X) does not fit the file.\n",
                       menuID, pszFileName, count, offset);
      } else {
        *pMenuCount = (INT32)count;
        pMenu = static_cast<MenuItem*>(MemCalloc(count, sizeof(MenuItem)));
        BOOL ok = pMenu != nullptr && FmSeekFile(h, SEEK_SET, (INT32)offset);
        UINT8 rec[RSRC_MENU_ITEM_SIZE];
        for (UINT32 i = 0; ok && i < count; ++i) {
          ok = __RsrcReadExact(h, rec, sizeof(rec));
          if (!ok) break;
          pMenu[i].flags = __RsrcGetLe32(rec);
          pMenu[i].stringID = (INT32)__RsrcGetLe32(rec + 4);
          pMenu[i].pbmBitmap1 = nullptr;  // files store 0; callers attach bitmaps
          pMenu[i].pbmBitmap2 = nullptr;
          pMenu[i].itemID = (INT32)__RsrcGetLe32(rec + 16);
        }
        if (!ok && pMenu != nullptr) {
          MemFree(pMenu);
          pMenu = nullptr;
        }
      }
    }
  }
  FmCloseFile(h);
  return pMenu;
}

BOOL RsrcFreeMenu(MenuItem* pMenu, INT32 menuCount) {
  if (!REQUIRE_TEXT(pMenu != nullptr && menuCount > 0, "pMenu != NULL && menuCount > 0"))
    return FALSE;
  for (INT32 i = 0; i < menuCount; ++i) {
    if (pMenu[i].pbmBitmap1 != nullptr) RsrcFreeBitmap(pMenu[i].pbmBitmap1);
    if (pMenu[i].pbmBitmap2 != nullptr) RsrcFreeBitmap(pMenu[i].pbmBitmap2);
  }
  MemFree(pMenu);
  return TRUE;
}
