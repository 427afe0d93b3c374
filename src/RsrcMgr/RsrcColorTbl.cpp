// The colour table of the resource manager: one block of 571 RGB565
// colours per system colour scheme in "/System/Rsrc/ColorTbl/ColorTbl.rsb",
// copied into the widget library's table when a scheme is chosen. The
// block must lie inside the file.
//
// Relies on the file manager (attributes, mapped bytes) and the system base.
#include <cstring>

#include "RsrcInternal.h"

static BOOL __RsrcLoadColorTblFlash(WsColorTable* pCurTbl, INT32 systemColor) {
  if (!REQUIRE_TEXT(systemColor >= WINDOW_SYSTEM_COLOR_MIN && systemColor < WINDOW_SYSTEM_COLOR_MAX,
                    "systemColor >= WINDOW_SYSTEM_COLOR_MIN && systemColor < "
                    "WINDOW_SYSTEM_COLOR_MAX"))
    return FALSE;
  const RsrcView v = {pRsrcMgr->colorPath.addr, pRsrcMgr->colorPath.size};
  const UINT64 at = (UINT64)RSRC_COLOR_FILE_HEADER + (UINT64)RSRC_COLOR_BLOCK_SIZE * systemColor +
                    RSRC_COLOR_BLOCK_HEADER;
  if (!__RsrcInView(v, at, 2ull * RSRC_COLOR_SCHEME_COLORS)) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadColorTable: scheme %d is not in the file.\n",
                   systemColor);
    return FALSE;
  }
  for (int i = 0; i < RSRC_COLOR_SCHEME_COLORS; ++i)
    pCurTbl->color[i] = (COLOR)(v.p[at + 2 * i] | (v.p[at + 2 * i + 1] << 8));
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadColorTable: The ColorTable is loaded .\n");
  return TRUE;
}

BOOL __RsrcInitColorTbl(WsColorTable* pCurTbl, INT32 systemColor) {
  SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcInitColorTbl: Initialize Color table .\n");
  if (!REQUIRE(pCurTbl != NULL)) return FALSE;
  RsrcView v;
  if (!__RsrcMapFile(RSRC_COLOR_TABLE_PATH, &v)) return FALSE;
  RsrcPath& c = pRsrcMgr->colorPath;
  c.bUsed = TRUE;
  c.addr = v.p;
  c.size = v.size;
  std::strcpy(c.szFileName, RSRC_COLOR_TABLE_PATH);
  return __RsrcLoadColorTblFlash(pCurTbl, systemColor);
}

BOOL WsSetColorTable(WsColorTable* pCurTbl, INT32 systemColor) {
  return __RsrcInitColorTbl(pCurTbl, systemColor);
}
