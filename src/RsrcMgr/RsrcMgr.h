// The resource manager: the read-only assets of the user interface. Bitmaps
// by file and id out of the image volumes (in place, no copy) or from the
// fixed theme folder (copied to the heap); layout forms and integer tables
// that modules register; strings per language out of the string files;
// dialogs and menus read from resource files into the heap; sounds; the
// colour table of the system colour schemes.
//
// One component (TRsrcMgr, module MID_RSRCMGR, class CID_RSRCMGR) with the
// 25-slot function table ERsrcMgr. Resident callers call the flat functions
// below; loadable modules reach the same functions through the table.
//
// Files (all words little-endian 32-bit, offsets from the file start):
// - bitmap files ".rbm": 8 bytes header, bitmap count N at 8, 4 bytes, then
//   N entries of 16 bytes {id, record offset, 8 bytes}; a bitmap record is
//   12 bytes header, compression, width, height, bits per pixel (1 byte and
//   3 padding), chroma-key flag, chroma-key colour, 4 bytes, pixel data.
// - string files ".rsr": 8 bytes, language count L at 8, 4 bytes, then L
//   entries of 16 bytes {4 bytes, block offset B, language id, 4 bytes};
//   a language block starts with a 12-byte header whose first word is the
//   number of strings K, then K string offsets; strings are UTF-8 ended by
//   a zero byte.
// - menu and dialog files: 12-byte header {4 bytes, flags (0x4 menus,
//   0x400 dialogs), directory count D}, D entries of 16 bytes {kind, id,
//   offset, last field}; menus are arrays of 20-byte MenuItem records, a
//   dialog a 40-byte record with its control references, a control a
//   44-byte common record with the tail of its kind.
// - the colour table "/System/Rsrc/ColorTbl/ColorTbl.rsb": 12 bytes, then
//   11 blocks of 1,154 bytes {12 bytes header, 571 RGB565 colours}.
// Every read of a file is bounded by the file's size: a damaged file makes
// a load fail with a report, never read outside the file.
//
// Relies on the file manager (files and image addresses), the NV manager
// (bitmap folders, NV integers of forms), the phone status (orientation),
// the event manager (current event handler), the window core (forms of
// windows), the graphics core (derived bitmaps, text conversion), the
// locale layer (current language) and the system base.
#pragma once

#include "SysBase.h"
#include "WmTypes.h"
#include "graphics/WmGrpCore.h"

// ---- Tunables ------------------------------------------------------------------------
constexpr int RSRC_PATH_MAX = 256;               // resolved file paths, with NUL
constexpr int RSRC_BITMAP_PATH_CACHE = 200;      // cached bitmap files per kind
constexpr int RSRC_BITMAP_COUNT_MAX = 2500;      // bitmap slots
constexpr int RSRC_BITMAP_RBM_MAX = 50;          // rows of a RsrcBitmapTblEx
constexpr int RSRC_STRING_PATH_MAX = 100;        // string file table rows kept
constexpr int RSRC_STRING_QUEUE_LENGTH = 20;     // ring of converted strings
constexpr int RSRC_STRING_BUF_SIZE = 1024;       // UCS-2 characters per ring buffer
constexpr int RSRC_DIALOG_ITEM_MAX = 80;         // controls of one dialog
constexpr int RSRC_SOUND_TABLE_MAX = 150;        // sound tables, one per event handler
constexpr int RSRC_FORM_SCREEN_LIST_MAX = 200;   // modules with forms
constexpr int RSRC_INT32_SCREEN_LIST_MAX = 200;  // modules with integer tables
constexpr int RSRC_COLOR_TABLE_SIZE = 572;       // colours of a WsColorTable
constexpr int RSRC_COLOR_SCHEME_COLORS = 571;    // colours loaded per scheme
constexpr int RSRC_COLOR_BLOCK_SIZE = 1154;      // bytes of one scheme block
constexpr int RSRC_COLOR_FILE_HEADER = 12;
constexpr int RSRC_COLOR_BLOCK_HEADER = 12;

constexpr UINT32 RSRC_CODE_LOG = SYS_DEBUG_CODE(DEBUG_ERR, MID_RSRCMGR);
constexpr UINT32 RSRC_CODE_TRACE = SYS_DEBUG_CODE(DEBUG_DBG, MID_RSRCMGR);

constexpr const char* RSRC_BITMAP_SYSTEM_NAME = "System.rbm";
constexpr const char* RSRC_COLOR_TABLE_PATH = "/System/Rsrc/ColorTbl/ColorTbl.rsb";
constexpr const char* RSRC_STRING_PATH_FORMAT = "/SystemQVX/String/%s.rsr";
constexpr const char* RSRC_THEME_FOLDER = "/Theme/Blue/";

// Screen orientation as the phone status reports it (PS_LCDTYPE): the window
// core's PhsLcdType (WmTypes.h).

// ---- Component --------------------------------------------------------------------------
enum RsrcType : INT32 {
  RSRC_BITMAP = 0,
  RSRC_DIALOG = 1,
  RSRC_MENU = 2,
  RSRC_SOUND = 3,
  RSRC_STRING = 4,
};

enum RsrcBmpLoc : UINT8 {
  RSRC_BMP_LFS = 0,  // pixels inside the mapped read-only image
  RSRC_BMP_FS = 1,   // pixels in a heap block of the slot (theme folder, theme provider)
};

enum RsrcBmpType : UINT8 {
  RSRC_BMP_APP = 0,
  RSRC_BMP_WIN = 1,
  RSRC_BMP_SYS = 2,
};

enum RsrcSvgScaleType : INT8 {
  RSRC_SVG_SCALE_INVALID = -1,
  RSRC_SVG_SCALE_FILL = 0,
  RSRC_SVG_SCALE_ASPECT_FIT = 1,
  RSRC_SVG_SCALE_ASPECT_FILL = 2,
  RSRC_SVG_SCALE_END = 3,
};

// One cached file. `addr` is the host address of the file's first byte in
// the mapped image (a pointer, so it is pointer-sized), `size` its length:
// every read of the file stays below addr + size.
struct RsrcPath {
  BOOL bUsed;
  char szFileName[RSRC_PATH_MAX];
  const UINT8* addr;
  UINT32 size;
};

// One bitmap slot; the WmBitmap comes first, so a slot's address is the
// bitmap's.
struct RsrcBitmap {
  WmBitmap bitmap;
  HEventHandler hEH;  // current handler at load; -1 in a free slot
  INT32 iBitmap;      // bitmap id; -1 in a freed slot
  RsrcBmpLoc bmpLoc;
  UINT8 lcdType;  // PhsLcdType at load (theme road)
  RsrcBmpType bmpType;
  char szFileName[RSRC_PATH_MAX];
  // Who freed the slot last (source file and line), kept apart from the
  // bitmap's size fields.
  const char* szFreeFile;
  INT32 nFreeLine;
  // Bytes of data behind bitmap.pBits as the loader found them (to the end
  // of the file for data without a length of its own); 0 when the loader
  // cannot tell (a theme provider's bitmap).
  UINT32 nDataBytes;
};

struct RsrcBitmapCnt {
  INT32 refIndex;  // a slot index, -1 unused
  INT32 count;
};

struct RsrcTbl {
  char szFileName[RSRC_PATH_MAX];
  UINT32 addr;
};
struct RsrcBitmapTblEx {
  RsrcTbl tbl[RSRC_BITMAP_RBM_MAX];
};

typedef WmBitmap* (*RsrcLoadSvgFrameFn)(const char* szPath, INT32 width, INT32 height, INT32 angle,
                                        RsrcSvgScaleType scale, INT32 colorDepth);
typedef WmBitmap* (*RsrcLoadSvgFrameExFn)(const void* pData, INT32 dataSize, BOOL bFlag,
                                          INT32 width, INT32 height, INT32 angle,
                                          RsrcSvgScaleType scale, INT32 bitsPerPixel);
typedef BOOL (*RsrcFreeSvgFrameFn)(WmBitmap* pBitmap);
typedef BOOL (*RsrcThmCheckFn)(const char* szFileName, INT32 bitmapID, INT32* pAccessIndex);
typedef WmBitmap* (*RsrcThmGetFn)(INT32 accessIndex, WmBitmap* pSlotBitmap);

struct ERsrcMgr;

// The one manager record; it starts with the component head of the system
// base (table pointer, static base, reference count).
struct TRsrcMgr {
  const ERsrcMgr* pVtblERsrcMgr;
  ULONG sb;  // static base of the registering module, written by the registry
  UINT32 refCount;
  RsrcBmpLoc curBmpLoc;
  RsrcPath bitmapPath[RSRC_BITMAP_PATH_CACHE];
  RsrcPath winBitmapPath[RSRC_BITMAP_PATH_CACHE];
  RsrcBitmap* bitmapArray;
  INT32 bitmapCnt;
  INT32 bitmapTotalCnt;
  RsrcBitmapCnt bitmapCntArray[RSRC_BITMAP_COUNT_MAX];
  RsrcPath stringPath[RSRC_STRING_PATH_MAX];
  MCHAR stringBuf[RSRC_STRING_QUEUE_LENGTH][RSRC_STRING_BUF_SIZE];
  INT32 iStringBuf;
  RsrcPath colorPath;
  RsrcLoadSvgFrameFn pfnLoadSvgFrame;
  RsrcLoadSvgFrameExFn pfnLoadSvgFrameEx;
  RsrcFreeSvgFrameFn pfnFreeSvgFrame;
};

// ---- Dialogs, menus, sounds, colours --------------------------------------------------
enum RsrcWindowKind : INT32 {
  WINDOW_BUTTON = 0x20002,
  WINDOW_CHECK = 0x20004,
  WINDOW_EDITAREA = 0x20007,
  WINDOW_EDITFIELD = 0x20008,
  WINDOW_LABEL = 0x20009,
  WINDOW_LIST = 0x2000A,
  WINDOW_RADIO = 0x20012,
  WINDOW_SCROLL = 0x20013,
  WINDOW_SPIN = 0x20016,
};

constexpr UINT32 RSRC_FILE_FLAG_MENU = 0x4;
constexpr UINT32 RSRC_FILE_FLAG_DIALOG = 0x400;
constexpr UINT32 RSRC_KIND_MENU = 4;
constexpr UINT32 RSRC_KIND_DIALOG = 0x400;
constexpr UINT32 RSRC_FILE_HEADER_SIZE = 12;
constexpr UINT32 RSRC_DIR_ENTRY_SIZE = 16;
constexpr UINT32 RSRC_MENU_ITEM_SIZE = 20;
constexpr UINT32 RSRC_DIALOG_RECORD_SIZE = 40;
constexpr UINT32 RSRC_DIALOG_ITEM_REF_SIZE = 8;
constexpr UINT32 RSRC_COMMON_RECORD_SIZE = 44;

// A menu item as the caller gets it; in files each is 20 bytes {flags,
// string id, 0, 0, item id}.
struct MenuItem {
  UINT32 flags;
  INT32 stringID;
  WmBitmap* pbmBitmap1;
  WmBitmap* pbmBitmap2;
  INT32 itemID;
};

// The create structures of the dialog controls: the window create record's
// fields, then the kind's own.
#define RSRC_CREATE_STRUCT_HEAD \
  INT32 type;                   \
  INT32 border;                 \
  WmForm_t form;                \
  WmRect rcWin;                 \
  COLOR bgColor;                \
  COLOR fgColor;                \
  HFNT hFont;                   \
  INT32 style;                  \
  UINT8 screen;                 \
  HWIN hWinParent
struct WsCreateButtonStruct {
  RSRC_CREATE_STRUCT_HEAD;
};
struct WsCreateCheckStruct {
  RSRC_CREATE_STRUCT_HEAD;
};
struct WsCreateEditAreaStruct {
  RSRC_CREATE_STRUCT_HEAD;
  INT32 inputMode;
  INT32 lengthLimit;
  INT32 charCategory;
};
struct WsCreateEditFieldStruct {
  RSRC_CREATE_STRUCT_HEAD;
  INT32 inputMode;
  INT32 lengthLimit;
  INT32 charCategory;
};
struct WsCreateLabelStruct {
  RSRC_CREATE_STRUCT_HEAD;
  MCHAR* mszText;
  INT32 ptBitmap[2];  // x, y
  WmBitmap* pbmBitmap;
};
struct WsCreateRadioStruct {
  RSRC_CREATE_STRUCT_HEAD;
  INT32 radioID;
};
struct WsCreateScrollStruct {
  RSRC_CREATE_STRUCT_HEAD;
  INT32 posScroll;
  INT32 posMin;
  INT32 posMax;
};
struct WsCreateSpinStruct {
  RSRC_CREATE_STRUCT_HEAD;
};
// The head every create structure shares.
struct WsCreateCommonStruct {
  RSRC_CREATE_STRUCT_HEAD;
};

struct WsDialogItem {
  void* pCreateStruct;  // a Ws...Struct; NULL ends the items
  void* pEventMap;
  WmForm_t form;
  WmRect rcWin;
};

// A loaded dialog: its item array (RSRC_DIALOG_ITEM_MAX items and an empty
// one that ends it).
struct DlgDialog {
  WsDialogItem* pItem;
};

struct SndSound {
  INT32 dataSize;
  UINT8* pData;
};
struct RsrcSoundTbl {
  char szFileName[RSRC_PATH_MAX];
  ULONG id;  // system table: the sound id; a handler's table: the address of {size, data}
};
struct RsrcSoundTbls {
  INT32 rsrcCnt;
  const RsrcSoundTbl* pRsrcTbl;
};

enum WsSystemColor : INT32 {
  WINDOW_SYSTEM_COLOR_MIN = 0,
  WINDOW_SYSTEM_COLOR_WHITE = 0,
  WINDOW_SYSTEM_COLOR_BLACK = 1,
  WINDOW_SYSTEM_COLOR_RED = 2,
  WINDOW_SYSTEM_COLOR_BLUE = 3,
  WINDOW_SYSTEM_COLOR_GREEN = 4,
  WINDOW_SYSTEM_COLOR_ORANGE = 5,
  WINDOW_SYSTEM_COLOR_PINK = 6,
  WINDOW_SYSTEM_COLOR_DARIRIRO = 7,
  WINDOW_SYSTEM_COLOR_TIM = 8,
  WINDOW_SYSTEM_COLOR_ZIRIZO = 9,
  WINDOW_SYSTEM_COLOR_VIOLET = 10,
  WINDOW_SYSTEM_COLOR_MAX = 11,
};
struct WsColorTable {
  COLOR color[RSRC_COLOR_TABLE_SIZE];
};

// ---- Function table ---------------------------------------------------------------------
struct ERsrcMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam);
  void* SetSysBitmaps;  // left empty
  WmBitmap* (*LoadSysBitmap)(INT32 bitmapID);
  BOOL (*SetBitmaps)(const RsrcBitmapTblEx* pRsrcTbl, INT32 rsrcCnt);
  WmBitmap* (*LoadBitmapEx)(const char* szFileName, INT32 bitmapID, const char* szFile,
                            INT32 nLine);
  WmBitmap* (*LoadBitmapByIndex)(const char* szFileName, INT32 bitmapID, INT32 iBitmap);
  BOOL (*FreeBitmapEx)(WmBitmap* pbmBitmap, const char* szFile, INT32 nLine);
  RsrcBmpLoc (*GetBitmapLoc)();
  BOOL (*SetBitmapLoc)(RsrcBmpLoc curBmpLoc);
  void* LoadAllBitmaps;  // left empty
  DlgDialog* (*LoadDialog)(const char* pszFileName, INT32 dlgID);
  BOOL (*FreeDialog)(DlgDialog* pDlgDialog);
  MenuItem* (*LoadMenu)(const char* pszFileName, INT32 menuID, INT32 bitmapsID, INT32* pMenuCount);
  BOOL (*FreeMenu)(MenuItem* pMenu, INT32 menuCount);
  BOOL (*SetSystemSounds)(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt);
  SndSound* (*GetSystemSound)(INT32 sndID);
  BOOL (*SetSounds)(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt);
  SndSound* (*LoadSound)(const char* szFileName);
  BOOL (*FreeSound)(SndSound* pSndSound);
  MCHAR* (*LoadString)(INT32 stringID);
  char* (*LoadStringEx)(INT32 stringID);
  MCHAR* (*LoadStringByLanguage)(INT32 lang, INT32 stringID);
  char* (*LoadStringByLanguageEx)(INT32 lang, INT32 stringID);
};

BOOL RsrcDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam);
UINT32 __RsrcAddRef();
UINT32 __RsrcRelease();
BOOL __RsrcConstruct();
BOOL __RsrcDestruct();
// The manager record (diagnostics and tests).
TRsrcMgr* _RsrcGetManager();

// ---- Bitmaps ---------------------------------------------------------------------------
WmBitmap* RsrcLoadBitmapEx(const char* szFileName, INT32 bitmapID, const char* szFile, INT32 nLine);
#define RsrcLoadBitmap(szFileName, bitmapID) \
  RsrcLoadBitmapEx((szFileName), (bitmapID), __FILE__, __LINE__)
WmBitmap* RsrcLoadBitmapByIndex(const char* szFileName, INT32 bitmapID, INT32 iBitmap);
WmBitmap* _RsrcLoadWindowBitmap(const char* szFileName, INT32 bitmapID);
WmBitmap* RsrcLoadSysBitmap(INT32 bitmapID);
BOOL RsrcFreeBitmapEx(WmBitmap* pbmBitmap, const char* szFile, INT32 nLine);
#define RsrcFreeBitmap(pbmBitmap) RsrcFreeBitmapEx((pbmBitmap), __FILE__, __LINE__)
WmBitmap* RsrcLoadNinePatchBitmap(const char* szFileName, INT32 bitmapID, INT32 width,
                                  INT32 height);
WmBitmap* RsrcLoadScaledBitmap(const char* szFileName, INT32 bitmapID, INT32 width, INT32 height,
                               RsrcSvgScaleType aspectRatio, INT32 angle);
WmBitmap* RsrcLoadSVGBitmapFromFS(const char* szFilePath, INT32 width, INT32 height,
                                  RsrcSvgScaleType aspectRatio, INT32 angle, INT32 colorDepth);
BOOL RsrcFreeScaledBitmap(WmBitmap* pbm);
BOOL RsrcFreeSVGBitmap(WmBitmap* pbm);
INT32 RsrcGetBitmapRsrcCount(const char* szFileName);
BOOL RsrcLoadAllBitmaps(INT32 lcdType);
RsrcBmpLoc RsrcGetBitmapLoc();
BOOL RsrcSetBitmapLoc(RsrcBmpLoc curBmpLoc);
BOOL RsrcSetBitmaps(const RsrcBitmapTblEx* pRsrcTbl, INT32 rsrcCnt);
BOOL _RsrcSetWindowBitmaps(const RsrcBitmapTblEx* pRsrcTbl, INT32 rsrcCnt);
void RsrcRegisterFucntion(INT32 index, void* pFunction);
void RsrcEnableThemeBitmap(BOOL bEnable);
// Asks the theme provider for the slot's bitmap id again (under szFileName):
// when the theme has one it replaces the slot's bitmap (the slot's old heap
// pixels freed; the slot now holds heap pixels) and TRUE is returned; when
// it has none the slot keeps its bitmap and FALSE is returned.
BOOL __RsrcReloadBitmapInTheme(RsrcBitmap* pSlot, const char* szFileName);
BOOL RsrcSetLoadSvgFrameCallback(RsrcLoadSvgFrameFn pfn);
BOOL RsrcSetLoadSvgFrameExCallback(RsrcLoadSvgFrameExFn pfn);
BOOL RsrcSetFreeSvgFrameCallback(RsrcFreeSvgFrameFn pfn);
void _RsrcInitBitmap();
void __RsrcInitBitmap();
void _RsrcPrintBitmapInfo(UINT32 code, int addr);
void _RsrcPrintBitmapAllInfo(UINT32 code);
// Slot statistics: groups the occupied slots by (file, id) into
// bitmapCntArray, sorts by count and prints the first 20 rows.
void __RsrcPrintSortingAllBitmaps();

// ---- Strings ---------------------------------------------------------------------------
// One row of the string file table.
struct Rid2Names {
  INT32 rID;  // module id << 16; -1 closes the table
  const char* szRsrName;
};
extern const Rid2Names rIDNamesTable[];

void __RsrcInitString();
MCHAR* RsrcLoadString(INT32 stringID);
char* RsrcLoadStringEx(INT32 stringID);
MCHAR* RsrcLoadStringByLanguage(INT32 lang, INT32 stringID);
char* RsrcLoadStringByLanguageEx(INT32 lang, INT32 stringID);

// ---- Dialogs, menus, sounds, colours ----------------------------------------------------
DlgDialog* RsrcLoadDialog(const char* pszFileName, INT32 dlgID);
BOOL RsrcFreeDialog(DlgDialog* pDlgDialog);
MenuItem* RsrcLoadMenu(const char* pszFileName, INT32 menuID, INT32 bitmapsID, INT32* pMenuCount);
BOOL RsrcFreeMenu(MenuItem* pMenu, INT32 menuCount);
BOOL RsrcSetSystemSounds(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt);
SndSound* RsrcGetSystemSound(INT32 sndID);
BOOL RsrcSetSounds(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt);
SndSound* RsrcLoadSound(const char* szFileName);
BOOL RsrcFreeSound(SndSound* pSndSound);
BOOL __RsrcInitColorTbl(WsColorTable* pCurTbl, INT32 systemColor);
BOOL WsSetColorTable(WsColorTable* pCurTbl, INT32 systemColor);

// ---- Forms -----------------------------------------------------------------------------
#include "RsrcForm.h"
