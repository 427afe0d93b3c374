// The LCD device (component TDevLCD, class CID_LCD, module MID_LCD): the
// screens' memory frame buffers, the overlay objects laid over the main
// screen, the composition of a shown rectangle into the screen buffer, the
// nested blocking of screen updates, the display lock, the on/off state of
// the two displays and the backlight and brightness policy. Drawing, text
// and bitmaps into frame buffers are in DevLCDDraw.h, the software pointer
// in DevLCDCursor.h, the board side in OEM/OemDevLCD.h, the display glue in
// OEM/DispSoftware/disp_software.h.
//
// The handset has one physical display, the main screen (SCREEN_0,
// LCD_MAIN), 240 x 320 pixels of RGB565 (COLOR). The cover screen (SCREEN_1,
// LCD_COVER) is configured at 128 x 128 and keeps its buffers and state, but
// nothing shows it. Pixels reach the glass only through LcdUpdateMain and
// the display glue.
//
// Start-up: LcdDispatch(DLL_CREATE) registers the component only;
// OemLcdInit (idempotent per screen) makes the buffers and the overlay
// roots. Buffers live until OemLcdDestroy (the alpha planes stay).
//
// Concurrency: callers run on "Orvel", the power-on animation task, the
// start-up task and the OEM task. The display mutex "_displaylock"
// serialises drawing, orientation, screen selection and blocking;
// composition and the overlay table take no lock of their own.
//
// Relies on the system base (checks, last error, debug print, module
// status), the OS layer (mutexes, sleep, current task), the memory manager,
// the NV items, the event manager (refresh broadcast), the boot manager
// (awake state, wake-up status, incoming-call popup), the phone status
// (battery), the graphics system's shared types and the LCD port.
#pragma once

#include "DevFrame.h"
#include "OsAL.h"
#include "graphics/WmGrpCore.h"

constexpr UINT32 LCD_CODE = MID_LCD;  // debug lines of the LCD device

// ---- Limits ---------------------------------------------------------------------------
constexpr int LCD_SCREEN_TABLE_SIZE = SCREEN_MAX;  // screen records; screens 0 and 1 set up
constexpr int LCD_OVERLAY_SLOT_MAX = 30;           // overlay objects, the two roots included
constexpr int _LCD_BLOCK_DEPTH_MAX = 10;           // nested screen-update blocks
constexpr int LCD_SKIPLINE_FACTOR = 10;            // row-offset entries: 10 x screen height

// Error codes (error number << 16 | 0x26).
constexpr UINT32 LCD_ERR_NO_MEMORY = 0x00020026;      // a failed allocation
constexpr UINT32 LCD_ERR_BAD_PARAMETER = 0x00030026;  // a bad parameter

enum LcdType : int { LCD_MAIN = 0, LCD_COVER = 1 };

typedef INT32 HLCD;  // overlay object: a slot 0..29
constexpr HLCD INVALID_HLCD = -1;

// ---- Frame-buffer descriptions of the window system -------------------------------------
// The screen records (tagSCREENINFO with its window-buffer list of
// tagFRAMEBUFFERINFO and fade records) are the graphics system's shared
// types (graphics/WmGrpCore.h); the table of them, gSI, is kept here. Only
// SCREEN_0 and SCREEN_1 are set up.

// What to show: a rectangle of a source buffer at a place on a screen.
struct tagLcdShowInfo {
  UINT8 type;  // the screen
  INT32 bitsPerPixel;
  INT32 x, y, width, height;  // the target rectangle on the screen
  COLOR* pFrmbuf;             // source buffer
  INT32 frmbufX, frmbufY;     // the rectangle's position in the source
  INT32 frmbufW, frmbufH;     // source size
  UINT8* pAlphaFrmbuf;
  BOOL bUsedChromakey;
  INT32 chromakey;  // 16 bits; -1 when not used
};
typedef tagLcdShowInfo LcdShowInfo;

// ---- Overlay objects ----------------------------------------------------------------------
struct tagFrmBufList {
  BOOL bUsed;
  HLCD hParent, hChild, hNextSib, hPrevSib;  // -1 for none
  LcdShowInfo showInfo;
};
struct tagLcdInfo {
  tagFrmBufList overlayObjListInfo[LCD_OVERLAY_SLOT_MAX];
  HLCD hMainLCD;     // root of the main screen's overlays (slot 0)
  HLCD hMainSysLCD;  // second root (slot 1)
  INT32 lcdSlotCnt;  // slots added and not deleted
  INT32 lcdCurSlot;  // the last slot handed out
};
extern tagLcdInfo LcdInfo;

// ---- Asynchronous show command ------------------------------------------------------------
constexpr UINT32 LCD_ASYNC_CMD_MAGIC = 0x123123ff;
constexpr UINT32 LCD_ASYNC_OP_SHOW = 0x10000000;
// The command handed to the asynchronous-show handler; the size of an
// OsMessage (the rest zero).
struct LcdAsyncCmd {
  UINT32 cmdMagic;
  HTask hCallerTask;
  UINT32 opType;
  LcdShowInfo* pParam;  // a copy of the show description, valid during the call
  BYTE rest[OS_MSG_SIZE - 24];
};
static_assert(sizeof(LcdAsyncCmd) == OS_MSG_SIZE, "the command is the size of an OsMessage");
// The asynchronous-show handler. This board has no separate display
// path: the default handler completes at once without output (showing is
// LcdUpdateMain's). The display layer, or a test, may install its own;
// NULL restores the default.
typedef void (*LcdAsyncShowHandler)(const LcdAsyncCmd* pCmd);
void _LcdSetAsyncShowHandler(LcdAsyncShowHandler handler);

// ---- Neighbours the display policy reads ------------------------------------------------
// Answers of components outside the device manager's display (the
// start-up's backlight mode, the boot manager's camera, media player and
// video-call state, the keypad's locks, the flip, the screen manager's
// merged buffer). Installed by whoever provides them; a NULL slot (or no
// port) answers as a handset without that component: backlight not held
// off (mode 1), no camera, media player or video call, keypad and hold key
// unlocked, flip open, no merged buffer (the call fails).
struct LcdNeighbourPort {
  int (*getLcdMode)();  // the porting layer's backlight mode, 0: held off
  BOOL (*isCamOrMP)();
  BOOL (*isVT)();
  int (*keyGetLockStatus)();         // KEY_UNLOCK 0, KEY_LOCK 1
  int (*keyGetHoldKeyLockStatus)();  // the same for the hold key
  BOOL (*flipIsOpened)();
  // The screen manager's merged current buffer of a display into `out`;
  // 13 means success.
  INT32 (*getMergedCurrentBuffer)(int type, COLOR* out);
};
void _LcdSetNeighbourPort(const LcdNeighbourPort* port);
int _LcdGetLcdMode();
BOOL _LcdIsCamOrMP();
BOOL _LcdIsVT();
int _LcdKeyGetLockStatus();
int _LcdKeyGetHoldKeyLockStatus();
BOOL _LcdFlipIsOpened();
INT32 _LcdGetMergedCurrentBuffer(int type, COLOR* out);

constexpr int KEY_UNLOCK = 0;
constexpr int KEY_LOCK = 1;

// ---- The component --------------------------------------------------------------------------
struct EDevLCD {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  void (*SetBacklight)(LcdType type, BOOL bOn, const char* szFile, int nLine);
  void (*SetBrightness)(LcdType type, int brightness, const char* szFile, int nLine);
  BOOL (*SetIcon)(int iconType, int bOn);
  BOOL (*TurnOff)(LcdType type);
};
static_assert(sizeof(EDevLCD) == 7 * sizeof(void*), "EDevLCD has 7 slots");

struct TDevLCD {
  const EDevLCD* pVtblEDevLCD;
  ULONG sb;
  UINT32 refCount;
};
extern TDevLCD devLCD;

BOOL LcdDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __LcdAddRef();
UINT32 __LcdRelease();

// ---- Start-up and screens -------------------------------------------------------------------
BOOL OemLcdInit();
BOOL OemLcdInitDevice(WmScreen lcd);
BOOL OemMainLcdInit(WmScreen screen);
BOOL OemLcdDestroy();
COLOR* OemLcdGetFrmbuf(int lcd);
WmScreen OemLcdGetCurrentDevice();
void LcdSetScreen(WmScreen type);
// The overlay table's reset and roots (part of OemLcdInit).
void LcdInitializeOverLayFrmBuf();
void LcdCreateRootFrmbuf();

// ---- Overlay objects ------------------------------------------------------------------------
// Add: the next free slot after the last one handed out, inserted as the
// first child of hParent; INVALID_HLCD (last error LCD_ERR_NO_MEMORY) when
// every slot is in use or hParent is invalid.
HLCD LcdAddFrmBuf(WmScreen type, HLCD hParent);
BOOL LcdDeleteFrmBuf(HLCD hLCD);
BOOL LcdBringFrmBufToTop(HLCD hLCD);
BOOL LcdSetFrmBuf(HLCD hLCD, const LcdShowInfo* pShowInfo);
LcdShowInfo* LcdGetFrmBuf(HLCD hLCD);

// ---- Showing and composition ----------------------------------------------------------------
BOOL OemLcdShow(const LcdShowInfo* pShowInfo);
BOOL LcdShowScreen(WmScreen screen, INT32 bitsPerPixel, INT32 rectX, INT32 rectY, INT32 rectW,
                   INT32 rectH, COLOR* pFrmbuf);
// Composition into the screen buffer; each returns the screen buffer (the
// plain copy returns the source when the screen buffer or the source is
// missing; the overlay show returns NULL for a background update).
// Rectangles are clipped to the screen buffer and to the source.
COLOR* OemLcdCopyShowBuf(const LcdShowInfo* pShowInfo);
COLOR* OemLcdOverlayShowBuf(const LcdShowInfo* pShowInfo);
COLOR* OemLcdCopyShowBufWithOpacity(WmScreen screen, const tagFRAMEBUFFERINFO* pFrmbufInfo);
void __OemLcdCopyShowBufFade(WmScreen screen, const tagFRAMEBUFFERINFO* pFrmbufInfo,
                             const LcdShowInfo* pShowInfo);
tagFRAMEBUFFERINFO* __OemGetMainFrmbufInfo(WmScreen screen, const COLOR* pFrmbuf);
tagFRAMEBUFFERINFO* __OemGetFrmbufInfo(WmScreen screen, const COLOR* pFrmbuf);
COLOR* OemDamGetDisplayBuffer();
COLOR* OemDamGetOverlayBuf();
BOOL OemLcdSetOverlay();
// Contrast and brightness preview (level 0 to 100) of a rectangle of a
// buffer, shown with OemLcdShow at (rectX, rectY).
BOOL OemLcdShowContrast(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                        COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 contrast);
BOOL OemLcdShowBrightness(WmScreen screen, INT32 rectX, INT32 rectY, INT32 rectW, INT32 rectH,
                          COLOR* pFrmbuf, INT32 frmbufW, INT32 frmbufH, INT32 bright);
// The per-pixel rules of the two previews (and of OemLcdSetBrightPixel):
// k = integer part of level x 0.62 - 31; 5-bit channels (green's lowest
// bit dropped) packed red << 11 | green << 6 | blue.
INT32 _OemLcdLevelStep(INT32 level);
COLOR _OemLcdBrightnessPixel(COLOR c, INT32 level);
COLOR _OemLcdContrastPixel(COLOR c, INT32 level);
// Writes a rectangle of a buffer to the main display (rows first in the
// glue's call); TRUE.
BOOL LcdUpdateMain(const COLOR* pFrmbuf, INT32 srcWidth, INT32 rectX, INT32 rectY, INT32 rectW,
                   INT32 rectH, INT32 dstRow, INT32 dstColumn);
BOOL LcdUpdateSub(const COLOR* pFrmbuf, INT32 srcWidth, INT32 rectX, INT32 rectY, INT32 rectW,
                  INT32 rectH, INT32 dstRow, INT32 dstColumn);
// Emergency text in the built-in 6 x 12 font into screen 0's buffer at (x,
// y), clipped to the screen, then shown (6 x count by 12); TRUE.
BOOL LcdDrawText(INT32 x, INT32 y, const char* szText, COLOR color);
constexpr int LCD_EMERGENCY_FONT_W = 6;
constexpr int LCD_EMERGENCY_FONT_H = 12;
constexpr int LCD_EMERGENCY_FONT_FIRST = 32;
constexpr int LCD_EMERGENCY_FONT_COUNT = 96;
// 96 glyphs for the codes 32 to 127, 12 bytes each (one byte per row, most
// significant bit leftmost, 6 columns used); generated at build time from
// the build's font (tools/lcdfont).
extern const UINT8 emergency_font[LCD_EMERGENCY_FONT_COUNT][LCD_EMERGENCY_FONT_H];
void OemLcdRefreshInd();
constexpr UINT16 LCD_NOTIFY_REFRESH = 78;  // nType of the refresh broadcast

// ---- Blocking and locks -----------------------------------------------------------------------
// Main screen only (other types return at once, FALSE). TRUE when the
// depth changed; the 11th nested block is refused with a report.
BOOL DevLcdBlockScreenUpdateEx(LcdType type, BOOL bBlock, const char* pszFileName, int nLine);
#define DevLcdBlockScreenUpdate(type, bBlock) \
  DevLcdBlockScreenUpdateEx((type), (bBlock), __FILE__, __LINE__)
INT32 _DevLcdGetBlockDepth();
void OemLcdBlockScreenUpdate(LcdType type, BOOL bBlock);
BOOL LcdBlockCoverUpdate(BOOL bBlock);
BOOL OemLockDisplay();
BOOL OemUnlockDisplay();
BOOL OemCreateMutexForDisplay();
BOOL OemDeleteMutexForDisplay();
BOOL OemLockAsync();
BOOL OemUnlocksync();
BOOL OemCreateMutexForAsync();
BOOL OemDeleteMutexForAsync();

// ---- Display state and light ------------------------------------------------------------------
BOOL LcdGetStatus(LcdType type);
void LcdSetStatus(LcdType type, BOOL bOn);
void LcdSetBacklightEx(LcdType type, BOOL bOn, const char* szFile, int nLine);
#define LcdSetBacklight(type, bOn) LcdSetBacklightEx((type), (bOn), __FILE__, __LINE__)
void LcdSetBrightnessEx(LcdType type, int brightness, const char* szFile, int nLine);
#define LcdSetBrightness(type, brightness) \
  LcdSetBrightnessEx((type), (brightness), __FILE__, __LINE__)
BOOL LcdSetContrast(LcdType type, int level);
BOOL LcdTurnOff(LcdType type);
BOOL LcdClearScreen(LcdType type, COLOR color);
enum LcdSubIndicator : int {
  SUB_INDI_RSSI = 0,
  SUB_INDI_BATT = 6,
};
constexpr int SUB_INDI_ICON_OFF = 0;
constexpr int SUB_INDI_ICON_ON = 1;
BOOL LcdSetIcon(int iconType, int bOn);
BOOL LcdSetOverlay(LcdType type, int mode, BOOL bUse);
BOOL LcdSetDirectMode(LcdType type, BOOL bLock);
BOOL _LcdGetDirectMode();
BOOL LcdSetDualBacklightMode(BOOL b);
BOOL LcdIsBacklightMode();
BOOL LcdSetIconArea(LcdType type, int height);
BOOL LcdTurnOnColorTempMode(LcdType type);
BOOL LcdTurnOffColorTempMode(LcdType type);
BOOL LcdSetColorTempStep(LcdType type, int step);
BOOL LcdSetColorPreferMode(LcdType type, int mode);
COLOR LcdSetBgColor(LcdType type, COLOR color);
COLOR LcdGetBgColor(LcdType type);
COLOR LcdSetFgColor(LcdType type, COLOR color);
COLOR LcdGetFgColor(LcdType type);
void DevLcdSetSoftIconArea(WmScreen screen, int height);
int DevLcdGetSoftIconArea(WmScreen screen);
BOOL OemLcdSetHorizontal();
BOOL OemLcdSetVertical();
BOOL OemLcdSetHorizontalReverse();
BOOL OemLcdSetVerticalUpsideDown();

// ---- Start-up's display ------------------------------------------------------------------------
// The start-up's emergency text: LcdDrawText into screen 0's buffer, then
// the drawn rectangle to the main display with LcdUpdateMain.
BOOL _LcdDrawTextAndUpdate(INT32 x, INT32 y, const char* szText, COLOR color);
// A rectangle of a buffer to the main display (w columns, h rows).
void _LcdMainUpdateRect(const COLOR* src, int srcWidth, int w, int h, int row, int column);
