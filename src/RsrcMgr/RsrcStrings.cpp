// Strings of the resource manager: the string files of the modules are
// resolved once at creation to their bytes in the mapped image; a string
// id (module << 16 | index) is looked up in the file of the module's first
// table row, in the language block of the wanted language, and handed out
// as the UTF-8 text in place or converted into the 20-buffer ring.
//
// Every offset read from a file is checked against the file's size, the
// string index against the block's string count, and the text must end
// inside the file: a damaged file gives no text, never a read outside it.
//
// Relies on the file manager (attributes), the locale layer (current
// language), the graphics core's text conversion and the system base.
#include <cstdio>
#include <cstring>

#include "RsrcInternal.h"
#include "locale/LocMgr.h"

namespace {

constexpr UINT32 kLangCountAt = 8;
constexpr UINT32 kLangEntriesAt = 16;
constexpr UINT32 kLangEntrySize = 16;
constexpr UINT32 kBlockHeaderSize = 12;

// The text of string k in language lang of a mapped file; NULL when the
// file has no such string.
char* __RsrcLoadStringInFlash(const RsrcPath& file, INT32 lang, INT32 k) {
  if (!REQUIRE_TEXT(k >= 0 && lang >= 0, "stringID >= 0 && lang >= 0")) return nullptr;
  const RsrcView v = {file.addr, file.size};
  UINT32 count = 0;
  if (!__RsrcLe32(v, kLangCountAt, &count)) {
    SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadStringInFlash: [%s] is too short.\n", file.szFileName);
    return nullptr;
  }
  for (UINT32 i = 0; i < count; ++i) {
    const UINT64 e = kLangEntriesAt + (UINT64)kLangEntrySize * i;
    UINT32 block = 0, id = 0;
    if (!__RsrcLe32(v, e + 4, &block) || !__RsrcLe32(v, e + 8, &id)) break;
    if ((INT32)id != lang) continue;
    UINT32 strings = 0, off = 0;
    if (!__RsrcLe32(v, block, &strings) || (UINT32)k >= strings ||
        !__RsrcLe32(v, (UINT64)block + kBlockHeaderSize + 4ull * (UINT32)k, &off) ||
        off >= v.size || std::memchr(v.p + off, 0, v.size - off) == nullptr) {
      SysDebugPrintf(RSRC_CODE_LOG,
                     "__RsrcLoadStringInFlash: string %d of [%s] is outside its block.\n", k,
                     file.szFileName);
      return nullptr;
    }
    char* text = reinterpret_cast<char*>(const_cast<UINT8*>(v.p + off));
    SysDebugPrintf(RSRC_CODE_TRACE, "__RsrcLoadStringInFlash: The string(%d) finds at 0x%08X.\n", k,
                   (UINT32)(ULONG)text);
    return text;
  }
  SysDebugPrintf(RSRC_CODE_LOG, "__RsrcLoadStringInFlash: The string(%d) can't find at 0x%08X.\n",
                 k, (UINT32)(ULONG)file.addr);
  return nullptr;
}

}  // namespace

void __RsrcInitString() {
  std::memset(pRsrcMgr->stringBuf, 0, sizeof(pRsrcMgr->stringBuf));
  pRsrcMgr->iStringBuf = 0;
  for (RsrcPath& p : pRsrcMgr->stringPath) p.bUsed = FALSE;
  for (int i = 0; rIDNamesTable[i].rID != -1 && i < RSRC_STRING_PATH_MAX; ++i) {
    char path[RSRC_PATH_MAX];
    std::snprintf(path, sizeof(path), RSRC_STRING_PATH_FORMAT, rIDNamesTable[i].szRsrName);
    RsrcView v;
    RsrcPath& e = pRsrcMgr->stringPath[i];
    if (!__RsrcMapFile(path, &v)) {
      SysDebugPrintf(RSRC_CODE_LOG, "__RsrcInitString: fail to load [%s]rsr file.\n", path);
      continue;
    }
    e.bUsed = TRUE;
    e.addr = v.p;
    e.size = v.size;
    std::snprintf(e.szFileName, sizeof(e.szFileName), "%s", rIDNamesTable[i].szRsrName);
  }
}

char* RsrcLoadStringByLanguageEx(INT32 lang, INT32 stringID) {
  const INT32 m = (INT32)((UINT32)stringID >> 16);
  const INT32 k = stringID & 0xFFFF;
  char* text = nullptr;
  for (int i = 0; rIDNamesTable[i].rID != -1 && i < RSRC_STRING_PATH_MAX; ++i) {
    if ((rIDNamesTable[i].rID >> 16) != m) continue;
    const RsrcPath& file = pRsrcMgr->stringPath[i];
    if (file.bUsed && file.addr != nullptr) text = __RsrcLoadStringInFlash(file, lang, k);
    break;
  }
  if (text == nullptr) {
    _SysSaveAssertMsg(
        "RsrcLoadStringByLanguageEx: Fail to load MoudleID %d StringID %d LANGUAGE %d and return "
        "NULL.\n",
        m, k, lang);
    ASSERT_TEXT(FALSE, "szText");
  }
  SysDebugPrintf(RSRC_CODE_TRACE,
                 "RsrcLoadStringByLanguageEx: Load system ModuleId %d  string %d by language %d.\n",
                 m, k, lang);
  return text;
}

char* RsrcLoadStringEx(INT32 stringID) {
  return RsrcLoadStringByLanguageEx(LocGetLocale(), stringID);
}

MCHAR* RsrcLoadStringByLanguage(INT32 lang, INT32 stringID) {
  const char* text = RsrcLoadStringByLanguageEx(lang, stringID);
  if (text == nullptr) return nullptr;
  MCHAR* buf = pRsrcMgr->stringBuf[pRsrcMgr->iStringBuf];
  if (WmConvertRsrcCode2PCode(buf, RSRC_STRING_BUF_SIZE, text) < 0) buf[0] = 0;
  pRsrcMgr->iStringBuf = (pRsrcMgr->iStringBuf + 1) % RSRC_STRING_QUEUE_LENGTH;
  SysDebugPrintf(RSRC_CODE_TRACE, "RsrcLoadStringByLanguage: Load string %d by language %d.\n",
                 stringID, lang);
  return buf;
}

MCHAR* RsrcLoadString(INT32 stringID) { return RsrcLoadStringByLanguage(LocGetLocale(), stringID); }
