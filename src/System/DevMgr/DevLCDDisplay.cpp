// The LCD device's showing (DevLCD.h): the show description and its
// asynchronous command, the composition of a shown rectangle into the
// screen buffer (plain and keyed copies, opacity, fades, the window
// system's buffer list and the overlay objects), the contrast and
// brightness previews, the write to the main display, the emergency text
// and the refresh broadcast.
//
// Relies on the LCD device's screens and overlays, the drawing layer (the
// clipped text), the LCD port's pixel routines and display glue, the OS
// layer (current task), the memory manager, the event manager and the boot
// manager (awake state).
#include <cstring>

#include "BootMgr.h"
#include "DevLCD.h"
#include "DevLCDDraw.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "OemDevLcdAsm.h"
#include "OsAL.h"
#include "SysConfig.h"
#include "disp_software.h"

namespace {

LcdAsyncShowHandler gpAsyncShow = nullptr;

// This board has no separate display path: the command completes at once.
void CompleteAtOnce(const LcdAsyncCmd*) {}

bool ScreenReady(int screen) {
  return screen >= SCREEN_0 && screen < LCD_SCREEN_TABLE_SIZE && gSI[screen].pOverFrmbuf != nullptr;
}

// A rectangle of a source (sx, sy in a sw x sh buffer) placed at (dx, dy) of
// a dw x dh buffer, w x h pixels, cut to what lies inside both; false when
// nothing is left.
struct CopyRect {
  INT32 sx, sy, dx, dy, w, h;
};
bool ClipCopy(CopyRect* r, INT32 sw, INT32 sh, INT32 dw, INT32 dh) {
  auto cut = [](INT32* s, INT32* d, INT32* len, INT32 sLimit, INT32 dLimit) {
    if (*s < 0) {
      *d -= *s;
      *len += *s;
      *s = 0;
    }
    if (*d < 0) {
      *s -= *d;
      *len += *d;
      *d = 0;
    }
    if (*s + *len > sLimit) *len = sLimit - *s;
    if (*d + *len > dLimit) *len = dLimit - *d;
  };
  cut(&r->sx, &r->dx, &r->w, sw, dw);
  cut(&r->sy, &r->dy, &r->h, sh, dh);
  return r->w > 0 && r->h > 0;
}

// The plain copy of a description into its screen's buffer.
void PlainCopy(const LcdShowInfo& info) {
  tagSCREENINFO& s = gSI[info.type];
  CopyRect r{info.frmbufX, info.frmbufY, info.x, info.y, info.width, info.height};
  if (!ClipCopy(&r, info.frmbufW, info.frmbufH, s.xSizeScreen, s.ySizeScreen)) return;
  const COLOR* src = info.pFrmbuf + (ptrdiff_t)r.sy * info.frmbufW + r.sx;
  if (info.bUsedChromakey && info.chromakey >= 0) {
    __OemLcdBitBltAsmC(r.dx, r.dy, r.w, r.h, src, info.frmbufW, s.pOverFrmbuf, s.xSizeScreen,
                       (UINT16)info.chromakey);
  } else if (r.dx == 0 && r.dy == 0 && r.w == s.xSizeScreen && r.h == s.ySizeScreen &&
             info.frmbufW == s.xSizeScreen) {
    // A whole screen from a screen-wide source is one block.
    if (src != s.pOverFrmbuf)
      std::memmove(s.pOverFrmbuf, src, (size_t)r.w * (size_t)r.h * sizeof(COLOR));
  } else {
    __OemLcdBitBltAsm(r.dx, r.dy, r.w, r.h, src, info.frmbufW, s.pOverFrmbuf, s.xSizeScreen);
  }
}

// The description of a window buffer of the screen over the same rectangle
// as the show (window buffers are the screen's size).
LcdShowInfo EntryShowInfo(const LcdShowInfo& show, const tagFRAMEBUFFERINFO* e) {
  const tagSCREENINFO& s = gSI[show.type];
  LcdShowInfo info = show;
  info.pFrmbuf = e->pFrmbuf;
  info.frmbufX = show.x;
  info.frmbufY = show.y;
  info.frmbufW = s.xSizeScreen;
  info.frmbufH = s.ySizeScreen;
  info.bUsedChromakey = e->bUsedChromakey;
  info.chromakey = e->bUsedChromakey ? (INT32)e->chromakey : -1;
  return info;
}

// Composes one window buffer entry over the screen buffer.
void ComposeEntry(const LcdShowInfo& show, const tagFRAMEBUFFERINFO* e) {
  if (e->bOverlay && e->pFrmbuf != nullptr) {
    if (!e->bOpacity || e->opacityLevel >= 255) {
      LcdShowInfo info = EntryShowInfo(show, e);
      OemLcdCopyShowBuf(&info);
    } else if (e->opacityLevel > 0) {
      OemLcdCopyShowBufWithOpacity((WmScreen)show.type, e);
    }
  }
  if (e->stFadeInfo.bFadeEffect) __OemLcdCopyShowBufFade((WmScreen)show.type, e, &show);
}

// The 5-bit channels of a pixel (green's lowest bit dropped) and back.
struct Channels {
  INT32 r, g, b;
};
Channels Split(COLOR c) { return {(c >> 11) & 0x1F, (c >> 6) & 0x1F, c & 0x1F}; }
COLOR Pack(const Channels& c) { return (COLOR)((c.r << 11) | (c.g << 6) | c.b); }
INT32 Limit31(INT32 v) { return v < 0 ? 0 : (v > 31 ? 31 : v); }

INT32 ContrastChannel(INT32 c, INT32 k) {
  return Limit31(c <= 16 ? c - k * (c / 10) : c + k * ((32 - c) / 10));
}

// The two previews share everything but the pixel rule and their texts.
BOOL ShowPreview(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                 COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 level, bool contrast) {
  if (!ASSERT_TEXT(!(rectX < 0 || rectX >= frmbufW), "!( rectX < 0 || rectX >= frmbufW )") ||
      !ASSERT_TEXT(!(rectY < 0 || rectY >= frmbufH), "!( rectY < 0 || rectY >= frmbufH )") ||
      !ASSERT_TEXT(!(rectW < 1 || rectH < 1), "!( rectW < 1 || rectH < 1 )") ||
      !ASSERT_TEXT(pFrmbuf != nullptr, "pFrmbuf") ||
      !ASSERT_TEXT(!(frmbufW < 1 || frmbufH < 1), "!( frmbufW < 1 || frmbufH < 1 )"))
    return FALSE;
  if (contrast ? !ASSERT_TEXT(!(level < 0 || level > 100), "!( contrast < 0 || contrast > 100 )")
               : !ASSERT_TEXT(!(level < 0 || level > 100), "!( bright < 0 || bright > 100 )"))
    return FALSE;
  // The rectangle is read from the buffer: only the part inside it.
  if (rectW > frmbufW - rectX) rectW = frmbufW - rectX;
  if (rectH > frmbufH - rectY) rectH = frmbufH - rectY;
  COLOR* out = static_cast<COLOR*>(MemAlloc((size_t)rectW * (size_t)rectH * sizeof(COLOR)));
  if (out == nullptr) {
    SysDebugPrintf(LCD_CODE, contrast ? "OemLcdShowContrast: Memory allocation is failed!\n"
                                      : "OemLcdShowBrightness: Memory allocation is failed!\n");
    SysSetLastError(LCD_ERR_NO_MEMORY);
    return FALSE;
  }
  for (INT32 row = 0; row < rectH; ++row) {
    const COLOR* s = pFrmbuf + (ptrdiff_t)(rectY + row) * frmbufW + rectX;
    COLOR* d = out + (ptrdiff_t)row * rectW;
    for (INT32 col = 0; col < rectW; ++col)
      d[col] =
          contrast ? _OemLcdContrastPixel(s[col], level) : _OemLcdBrightnessPixel(s[col], level);
  }
  LcdShowInfo info;
  std::memset(&info, 0, sizeof(info));
  info.type = (UINT8)screen;
  info.bitsPerPixel = 16;
  info.x = rectX;
  info.y = rectY;
  info.width = rectW;
  info.height = rectH;
  info.pFrmbuf = out;
  info.frmbufW = rectW;
  info.frmbufH = rectH;
  info.chromakey = -1;
  OemLcdShow(&info);
  MemFree(out);
  return TRUE;
}

}  // namespace

void _LcdSetAsyncShowHandler(LcdAsyncShowHandler handler) { gpAsyncShow = handler; }

// ---- Show --------------------------------------------------------------------------------------
BOOL OemLcdShow(const LcdShowInfo* pShowInfo) {
  if (!REQUIRE_TEXT(pShowInfo != nullptr, "pShowInfo")) return FALSE;
  const LcdShowInfo& s = *pShowInfo;
  if (!ASSERT_TEXT(!(s.x < 0), "!( lcdShowInfo.x < 0 )") ||
      !ASSERT_TEXT(!(s.y < 0), "!( lcdShowInfo.y < 0 )") ||
      !ASSERT_TEXT(!(s.width < 1 || s.height < 1),
                   "!( lcdShowInfo.width < 1 || lcdShowInfo.height < 1 )") ||
      !ASSERT_TEXT(s.pFrmbuf != nullptr, "lcdShowInfo.pFrmbuf") ||
      !ASSERT_TEXT(!(s.frmbufX < 0 || s.frmbufX >= s.frmbufW),
                   "!( lcdShowInfo.frmbufX < 0 || lcdShowInfo.frmbufX >= lcdShowInfo.frmbufW )") ||
      !ASSERT_TEXT(!(s.frmbufY < 0 || s.frmbufY >= s.frmbufH),
                   "!( lcdShowInfo.frmbufY < 0 || lcdShowInfo.frmbufY >= lcdShowInfo.frmbufH )") ||
      !ASSERT_TEXT(!(s.frmbufW < 1 || s.frmbufH < 1),
                   "!( lcdShowInfo.frmbufW < 1 || lcdShowInfo.frmbufH < 1 )"))
    return FALSE;
  LcdShowInfo copy = s;
  LcdAsyncCmd cmd;
  std::memset(&cmd, 0, sizeof(cmd));
  cmd.cmdMagic = LCD_ASYNC_CMD_MAGIC;
  cmd.hCallerTask = OsGetCurrentTask();
  cmd.opType = LCD_ASYNC_OP_SHOW;
  cmd.pParam = &copy;
  OemLockAsync();
  (gpAsyncShow != nullptr ? gpAsyncShow : CompleteAtOnce)(&cmd);
  OemUnlocksync();
  return TRUE;
}

BOOL LcdShowScreen(WmScreen screen, INT32 bitsPerPixel, INT32 rectX, INT32 rectY, INT32 rectW,
                   INT32 rectH, COLOR* pFrmbuf) {
  if (!ASSERT_TEXT(!(rectX < 0), "!( rectX < 0 )") ||
      !ASSERT_TEXT(!(rectY < 0), "!( rectY < 0 )") ||
      !ASSERT_TEXT(!(rectW < 1 || rectH < 1), "!( rectW < 1 || rectH < 1 )") ||
      !ASSERT_TEXT(pFrmbuf != nullptr, "pFrmbuf"))
    return FALSE;
  const int lcd = (screen == SCREEN_1) ? SCREEN_1 : SCREEN_0;
  LcdShowInfo info;
  std::memset(&info, 0, sizeof(info));
  info.type = (UINT8)screen;
  info.bitsPerPixel = bitsPerPixel;
  info.x = rectX;
  info.y = rectY;
  info.width = rectW;
  info.height = rectH;
  info.pFrmbuf = pFrmbuf;
  info.frmbufX = rectX;
  info.frmbufY = rectY;
  info.frmbufW = SysGetLcdWidth(lcd);
  info.frmbufH = SysGetLcdHeight(lcd);
  info.chromakey = -1;
  return OemLcdShow(&info);
}

// ---- Composition -------------------------------------------------------------------------------
COLOR* OemLcdCopyShowBuf(const LcdShowInfo* pShowInfo) {
  if (!REQUIRE_TEXT(pShowInfo != nullptr, "pLcdShowInfo")) return nullptr;
  const int screen = pShowInfo->type;
  if (screen >= LCD_SCREEN_TABLE_SIZE) return pShowInfo->pFrmbuf;
  tagSCREENINFO& s = gSI[screen];
  s.xSizeOverlay = s.xSizeScreen;
  s.ySizeOverlay = s.ySizeScreen;
  if (s.pOverFrmbuf == nullptr || pShowInfo->pFrmbuf == nullptr) return pShowInfo->pFrmbuf;
  PlainCopy(*pShowInfo);
  return s.pOverFrmbuf;
}

COLOR* OemLcdCopyShowBufWithOpacity(WmScreen screen, const tagFRAMEBUFFERINFO* pFrmbufInfo) {
  if (!REQUIRE_TEXT(pFrmbufInfo != nullptr, "pFrmbufInfo")) return nullptr;
  if (screen < SCREEN_0 || screen >= LCD_SCREEN_TABLE_SIZE) return nullptr;
  tagSCREENINFO& s = gSI[screen];
  if (screen == SCREEN_1 || s.pOverFrmbuf == nullptr || pFrmbufInfo->pFrmbuf == nullptr)
    return s.pOverFrmbuf;
  const WmRect& rc = pFrmbufInfo->rcOpacity;
  CopyRect r{rc.x, rc.y, rc.x, rc.y, rc.w, rc.h};
  if (!ClipCopy(&r, s.xSizeScreen, s.ySizeScreen, s.xSizeScreen, s.ySizeScreen))
    return s.pOverFrmbuf;
  const INT32 o = pFrmbufInfo->opacityLevel;
  for (INT32 row = 0; row < r.h; ++row) {
    const ptrdiff_t at = (ptrdiff_t)(r.dy + row) * s.xSizeScreen + r.dx;
    const COLOR* src = pFrmbufInfo->pFrmbuf + at;
    COLOR* dst = s.pOverFrmbuf + at;
    for (INT32 col = 0; col < r.w; ++col) dst[col] = _OemLcdOpacityBlend(src[col], dst[col], o);
  }
  return s.pOverFrmbuf;
}

void __OemLcdCopyShowBufFade(WmScreen screen, const tagFRAMEBUFFERINFO* pFrmbufInfo,
                             const LcdShowInfo* pShowInfo) {
  if (pFrmbufInfo == nullptr || pShowInfo == nullptr) return;
  const tagFADEINFO& f = pFrmbufInfo->stFadeInfo;
  if (f.fpFade == nullptr || screen < SCREEN_0 || screen >= LCD_SCREEN_TABLE_SIZE) return;
  const tagSCREENINFO& s = gSI[screen];
  f.fpFade(screen, s.pOverFrmbuf, pShowInfo->x, pShowInfo->y, pShowInfo->width, pShowInfo->height,
           s.xSizeScreen, s.ySizeScreen, f.iParam, f.pParam);
}

tagFRAMEBUFFERINFO* __OemGetFrmbufInfo(WmScreen screen, const COLOR* pFrmbuf) {
  if (!REQUIRE_TEXT(pFrmbuf != nullptr, "pFrmbuf")) return nullptr;
  if (screen < SCREEN_0 || screen >= LCD_SCREEN_TABLE_SIZE) return nullptr;
  tagFRAMEBUFFERINFO* head = &gSI[screen].frmBufInfo;
  for (tagFRAMEBUFFERINFO* e = head->pNext != nullptr ? head->pNext : head; e != nullptr;
       e = e->pNext)
    for (tagFRAMEBUFFERINFO* c = e; c != nullptr; c = c->pChild)
      if (c->pFrmbuf == pFrmbuf) return c;
  SysDebugPrintf(LCD_CODE, "__WmGrpGetScreenBufferInfo: Invalid screen frame buffer!!!\n");
  return nullptr;
}

tagFRAMEBUFFERINFO* __OemGetMainFrmbufInfo(WmScreen screen, const COLOR* pFrmbuf) {
  if (!REQUIRE_TEXT(pFrmbuf != nullptr, "pFrmbuf")) return nullptr;
  if (screen < SCREEN_0 || screen >= LCD_SCREEN_TABLE_SIZE) return nullptr;
  tagFRAMEBUFFERINFO* head = &gSI[screen].frmBufInfo;
  for (tagFRAMEBUFFERINFO* e = head->pNext != nullptr ? head->pNext : head; e != nullptr;
       e = e->pNext)
    for (tagFRAMEBUFFERINFO* c = e; c != nullptr; c = c->pChild)
      if (c->pFrmbuf == pFrmbuf) return e;
  SysDebugPrintf(LCD_CODE, "__WmGrpGetScreenBufferInfo: Invalid screen frame buffer!!!\n");
  return nullptr;
}

COLOR* OemLcdOverlayShowBuf(const LcdShowInfo* pShowInfo) {
  if (!REQUIRE_TEXT(pShowInfo != nullptr, "pLcdShowInfo")) return nullptr;
  const WmScreen screen = (WmScreen)pShowInfo->type;
  if (!ScreenReady(screen)) return nullptr;
  tagSCREENINFO& s = gSI[screen];
  tagFRAMEBUFFERINFO* found =
      pShowInfo->pFrmbuf != nullptr ? __OemGetMainFrmbufInfo(screen, pShowInfo->pFrmbuf) : nullptr;
  if (found == nullptr) {
    OemLcdCopyShowBuf(pShowInfo);
  } else {
    if (found->bOpacity && found->opacityLevel == 0 && found->pNext != nullptr)
      found = found->pNext;
    tagFRAMEBUFFERINFO* top = s.frmBufInfo.pNext;
    if (top != nullptr) {
      if (top->bOpacity && found != top && found != top->pNext) {
        SysDebugPrintf(LCD_CODE, "OemLcdOverlayShowBuf(1): Background display update called!!!!\n");
        return nullptr;
      }
      if (!top->bOpacity && found != top) {
        SysDebugPrintf(LCD_CODE, "OemLcdOverlayShowBuf(2): Background display update called!!!!\n");
        return nullptr;
      }
    }
    for (tagFRAMEBUFFERINFO* e = found; e != nullptr; e = e->pPrev) {
      for (tagFRAMEBUFFERINFO* c = e; c != nullptr; c = c->pChild) ComposeEntry(*pShowInfo, c);
      if (e == top) break;
    }
  }
  // The overlay objects of the main root, in sibling order, over the result.
  const tagFrmBufList* t = LcdInfo.overlayObjListInfo;
  if (LcdInfo.hMainLCD >= 0) {
    for (HLCD h = t[LcdInfo.hMainLCD].hChild; h >= 0 && h < LCD_OVERLAY_SLOT_MAX && t[h].bUsed;
         h = t[h].hNextSib)
      if (t[h].showInfo.pFrmbuf != nullptr) OemLcdCopyShowBuf(&t[h].showInfo);
  }
  return s.pOverFrmbuf;
}

COLOR* OemDamGetDisplayBuffer() { return nullptr; }
COLOR* OemDamGetOverlayBuf() { return nullptr; }
BOOL OemLcdSetOverlay() { return TRUE; }

// ---- Previews ----------------------------------------------------------------------------------
INT32 _OemLcdLevelStep(INT32 level) { return (INT32)(level * 0.62 - 31); }

COLOR _OemLcdBrightnessPixel(COLOR c, INT32 level) {
  const INT32 k = _OemLcdLevelStep(level);
  Channels ch = Split(c);
  ch.r = Limit31(ch.r + k);
  ch.g = Limit31(ch.g + k);
  ch.b = Limit31(ch.b + k);
  return Pack(ch);
}

COLOR _OemLcdContrastPixel(COLOR c, INT32 level) {
  const INT32 k = _OemLcdLevelStep(level);
  Channels ch = Split(c);
  ch.r = ContrastChannel(ch.r, k);
  ch.g = ContrastChannel(ch.g, k);
  ch.b = ContrastChannel(ch.b, k);
  return Pack(ch);
}

BOOL OemLcdShowContrast(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                        COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 contrast) {
  return ShowPreview(screen, rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH, contrast, true);
}

BOOL OemLcdShowBrightness(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                          COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 bright) {
  return ShowPreview(screen, rectX, rectY, rectW, rectH, pFrmbuf, frmbufW, frmbufH, bright, false);
}

// ---- To the glass ------------------------------------------------------------------------------
BOOL LcdUpdateMain(const COLOR* pFrmbuf, INT32 srcWidth, INT32 rectX, INT32 rectY, INT32 rectW,
                   INT32 rectH, INT32 dstRow, INT32 dstColumn) {
  disp_Main_Update(pFrmbuf, (UINT16)srcWidth, (UINT16)rectY, (UINT16)rectX, (UINT16)rectH,
                   (UINT16)rectW, (UINT16)dstRow, (UINT16)dstColumn);
  return TRUE;
}

BOOL LcdUpdateSub(const COLOR*, INT32, INT32, INT32, INT32, INT32, INT32, INT32) { return TRUE; }

BOOL LcdDrawText(INT32 x, INT32 y, const char* szText, COLOR color) {
  if (!REQUIRE_TEXT(szText != nullptr, "szText")) return FALSE;
  const tagSCREENINFO& s = gSI[SCREEN_0];
  if (s.pOverFrmbuf == nullptr) return FALSE;
  INT32 count = 0;
  for (const char* p = szText; *p != '\0'; ++p, ++count) {
    const int code = (UINT8)*p;
    const int glyph = (code >= LCD_EMERGENCY_FONT_FIRST && code <= 126) ? code : '?';
    OemLcdDrawClipText(SCREEN_0, x + LCD_EMERGENCY_FONT_W * count, y, LCD_EMERGENCY_FONT_W,
                       LCD_EMERGENCY_FONT_H, 8, emergency_font[glyph - LCD_EMERGENCY_FONT_FIRST], 0,
                       0, s.xSizeScreen, s.ySizeScreen, color, s.pOverFrmbuf, s.xSizeScreen,
                       s.ySizeScreen);
  }
  if (count > 0)
    LcdShowScreen(SCREEN_0, 16, x, y, LCD_EMERGENCY_FONT_W * count, LCD_EMERGENCY_FONT_H,
                  s.pOverFrmbuf);
  return TRUE;
}

BOOL _LcdDrawTextAndUpdate(INT32 x, INT32 y, const char* szText, COLOR color) {
  if (!LcdDrawText(x, y, szText, color)) return FALSE;
  const tagSCREENINFO& s = gSI[SCREEN_0];
  const INT32 w = LCD_EMERGENCY_FONT_W * (INT32)std::strlen(szText);
  CopyRect r{x, y, x, y, w, LCD_EMERGENCY_FONT_H};
  if (ClipCopy(&r, s.xSizeScreen, s.ySizeScreen, s.xSizeScreen, s.ySizeScreen))
    LcdUpdateMain(s.pOverFrmbuf, s.xSizeScreen, r.sx, r.sy, r.w, r.h, r.dy, r.dx);
  return TRUE;
}

void _LcdMainUpdateRect(const COLOR* src, int srcWidth, int w, int h, int row, int column) {
  LcdUpdateMain(src, srcWidth, 0, 0, w, h, row, column);
}

void OemLcdRefreshInd() {
  if (!BmIsAwake(BM_CPU_APP)) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = ALL_MAIN_EVENT_HANDLERS;
  ev.notify.nType = LCD_NOTIFY_REFRESH;
  WmSendEvent(&ev);
  SysDebugPrintf(LCD_CODE, "OemLcdRefreshInd: LCD Refresh\n");
}
