// Style sets: named themes of forty colour items, a background kind with a
// base image, five more image paths, twenty custom integers, a generated
// full-screen background picture and a preview picture (CWsStyleSet), the
// items themselves with their brightness and colour derivation
// (CWsStyleSetItem), the static manager that holds the built-in prime set
// and the current set, and the style-set file (version 4).
//
// Widgets ask the current set for the item of their part and derive their
// colours from it; the theme settings create, edit, save and load sets.
// Everything runs on the "Orvel" task; the manager has no lock.
//
// Ownership: a set owns its three pictures (generated background, preview,
// decoded base image), each a WmBitmap record and a separate pixel block
// of the platform heap. Callers own the sets they create. Destroying the
// current set is a caller's mistake (a NEVER_GET_HERE report); the
// manager then falls back to the prime set (or, when the prime itself was
// destroyed, to none, so the next GetCurrent makes a new prime), so
// GetCurrent never answers a freed set.
//
// Relies on the window manager core (windows, screen metrics, the 0..100
// to 0..255 table), the graphics core (captures, decompression), the image
// codec (ImgDecodeFileEx, ImgFreeImage), the file manager and the memory
// manager.
#pragma once

#include "MemMgr.h"
#include "WsDefine.h"

// ---- Limits --------------------------------------------------------------------------------
constexpr int STYLE_BRIGHTNESS_LOWER_LIMIT = -100;
constexpr int STYLE_BRIGHTNESS_UPPER_LIMIT = 100;
constexpr int STYLE_OPACITY_LOWER_LIMIT = 0;
constexpr int STYLE_OPACITY_UPPER_LIMIT = 100;
constexpr int WS_STYLE_SET_NAME_LEN = 255;              // name bytes, terminator included
constexpr int WS_STYLE_SET_PATH_LEN = 256;              // image path bytes, terminator included
constexpr int WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT = 5;  // additional image paths
constexpr int WS_STYLE_SET_MAX_ITEM_COUNT = 40;         // items of a set
constexpr int WS_STYLE_CUSTOM_DATA_MAX_COUNT = 20;      // custom integers of a set
constexpr COLOR32 WS_STYLE_SET_CHROMAKEY = 0xF81F;      // key colour of the set's pictures

// ---- The style-set file (little-endian, offsets from the start of the file) ------------------
constexpr INT32 WS_STYLE_SET_FILE_VERSION = 4;
constexpr UINT32 WS_STYLE_SET_RECORD_SIZE = 2856;       // bytes 4..2859: the set's record
constexpr UINT32 WS_STYLE_SET_FILE_HEADER_SIZE = 2860;  // version + record
constexpr UINT32 WS_STYLE_SET_BITMAP_HEADER_SIZE = 40;  // one picture's header
constexpr INT32 WS_STYLE_SET_FILE_MAX_SIDE = 4096;      // widest / tallest stored preview

// ---- Types ---------------------------------------------------------------------------------
enum WsStyleBackgroundKind : INT32 {
  WS_STYLE_BACKGROUND_NONE = 0,     // plain colour of item 0
  WS_STYLE_BACKGROUND_PATTERN = 1,  // base image recoloured by items 2 and 3
  WS_STYLE_BACKGROUND_IMAGE = 2,    // base image
  WS_STYLE_BACKGROUND_MAX_COUNT = 3,
};

enum WsStyleID : INT32 {
  WS_STYLE_BACKGROUND = 0,
  WS_STYLE_LIST_FOCUS = 1,
  WS_STYLE_PATTERN_BACKGROUND = 2,
  WS_STYLE_PATTERN_FOREGROUND = 3,
  WS_STYLE_INDICATOR_BG = 4,
  WS_STYLE_TITLE_BG = 5,
  WS_STYLE_SOFTKEY_BG = 6,
  WS_STYLE_LIST_LINE = 7,
  WS_STYLE_POPUP_BG = 8,
  WS_STYLE_MAIN_MENU_ICON = 9,
  WS_STYLE_MAIN_MENU_ICON_FOCUS = 10,
  WS_STYLE_INDICATOR_ICON = 11,
  WS_STYLE_TITLE_TEXT = 12,
  WS_STYLE_LIST_ICON = 13,
  WS_STYLE_LIST_ICON_FOCUS = 14,
  WS_STYLE_LIST_TEXT = 15,
  WS_STYLE_LIST_TEXT_FOCUS = 16,
  WS_STYLE_SOFTKEY_ICON = 17,
  WS_STYLE_SOFTKEY_TEXT = 18,
  WS_STYLE_ANIMATION = 19,
  WS_STYLE_POPUP_FOCUS = 20,
  WS_STYLE_POPUP_LIST_TEXT = 21,
  WS_STYLE_POPUP_LIST_TEXT_FOCUS = 22,
  WS_STYLE_POPUP_LIST_ICON = 23,
  WS_STYLE_POPUP_LIST_ICON_FOCUS = 24,
  WS_STYLE_POPUP_ANIMATION = 25,
  WS_STYLE_POPUP_SOFTKEY_TEXT = 26,
  WS_STYLE_POPUP_LIST_LINE = 27,
  WS_STYLE_FONT_TYPE = 28,
  WS_STYLE_MAIN_MENU_ICON_TYPE = 29,
  WS_STYLE_MAIN_MENU_LAYOUT_TYPE = 30,
  WS_STYLE_LIST_MENU_ICON_TYPE = 31,
  WS_STYLE_LIST_FOCUS_TYPE = 32,
  WS_STYLE_ANIMATION_TYPE = 33,
  WS_STYLE_PLAYER_TYPE = 34,
  WS_STYLE_RESERVED_1 = 35,
  WS_STYLE_RESERVED_2 = 36,
  WS_STYLE_RESERVED_3 = 37,
  WS_STYLE_RESERVED_4 = 38,
  WS_STYLE_RESERVED_5 = 39,
  WS_STYLE_COUNT = 40,

  // Aliases.
  WS_STYLE_C101 = 0,
  WS_STYLE_C102 = 1,
  WS_STYLE_C103 = 4,
  WS_STYLE_C104 = 5,
  WS_STYLE_C105 = 6,
  WS_STYLE_C106 = 7,
  WS_STYLE_C107 = 8,
  WS_STYLE_C201 = 9,
  WS_STYLE_C202 = 10,
  WS_STYLE_C203 = 11,
  WS_STYLE_C204 = 12,
  WS_STYLE_C205 = 13,
  WS_STYLE_C206 = 14,
  WS_STYLE_C207 = 15,
  WS_STYLE_C208 = 16,
  WS_STYLE_C209 = 17,
  WS_STYLE_C210 = 18,
  WS_STYLE_C211 = 19,
  WS_STYLE_C212 = 20,
  WS_STYLE_C213 = 21,
  WS_STYLE_C214 = 22,
  WS_STYLE_C215 = 23,
  WS_STYLE_C216 = 24,
  WS_STYLE_C217 = 25,
  WS_STYLE_C218 = 26,
  WS_STYLE_C219 = 27,
  WS_STYLE_C301 = 28,
  WS_STYLE_C302 = 29,
  WS_STYLE_C303 = 30,
  WS_STYLE_C304 = 31,
  WS_STYLE_CP101 = 2,
  WS_STYLE_CP102 = 3,
  WS_STYLE_CP103 = 1,
  WS_STYLE_FOCUS = 1,
  WS_STYLE_LINE_SCROLL = 7,
  WS_STYLE_PATTERN = 3,
  WS_STYLE_LIST_FONT = 15,
  WS_STYLE_LIST_FONT_FOCUS = 16,
  WS_STYLE_SOFTKEY_FONT = 18,
  WS_STYLE_TITLE_FONT = 12,
};
static_assert(WS_STYLE_COUNT == WS_STYLE_SET_MAX_ITEM_COUNT);

// Text style of an item (its textStyle field): plain, bold, or outlined
// in black, white or the item's outline colour.
enum WsTextStyle : INT32 {
  WS_TEXT_STYLE_NORMAL = 0,
  WS_TEXT_STYLE_BOLD = 1,
  WS_TEXT_STYLE_OUTLINE_BLACK = 2,
  WS_TEXT_STYLE_OUTLINE_WHITE = 6,
  WS_TEXT_STYLE_OUTLINE_CUSTOM_COLOR = 10,
};

enum WsColorDerivationMethod : INT32 {
  WS_COLOR_DERIVATION_NONE = 0,
  WS_COLOR_DERIVATION_BRIGHTNESS = 1,
  WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE = 2,
  WS_COLOR_DERIVATION_OVERLAY = 3,
};

// ---- One item ------------------------------------------------------------------------------
class CWsStyleSetItem {
 public:
  // The default item (0xFFFFFF, 0, 100, 0, 0, 0).
  CWsStyleSetItem();
  // The default item, then SetItem with the arguments (a value out of range
  // is a REQUIRE report and leaves the default).
  CWsStyleSetItem(COLOR32 color, int brightness, int opacity, int textStyle, COLOR32 outlineRGB,
                  int intData);

  // FALSE and nothing changed for a brightness outside -100..100 or an
  // opacity outside 0..100 (REQUIRE reports).
  BOOL SetItem(COLOR32 color, int brightness, int opacity, int textStyle, COLOR32 outlineRGB,
               int intData);
  BOOL SetBrightness(int brightness);
  BOOL SetOpacity(int opacity);
  void SetColor(COLOR32 color) { m_uColor = color; }
  void SetTextStyle(int textStyle) { m_iTextStyle = textStyle; }
  void SetOutlineRGB(COLOR32 outlineRGB) { m_uOutlineRGB = outlineRGB; }
  void SetIntData(int intData) { m_iIntData = intData; }

  COLOR32 GetColor() const { return m_uColor; }
  int GetBrightness() const { return m_iBrightness; }
  int GetOpacity() const { return m_iOpacity; }
  int GetTextStyle() const { return m_iTextStyle; }
  COLOR32 GetOutlineRGB() const { return m_uOutlineRGB; }
  int GetIntData() const { return m_iIntData; }

  // The base colour at the item's brightness (0xRRGGBB).
  COLOR32 GetColorWithBrightness() const;
  // The base colour at a brightness derived from the item's (see below).
  COLOR32 GetDerivativeColor(WsColorDerivationMethod method, int val) const;
  // percentage x opacity / 100, rounded to the nearest integer.
  int GetPercentOpacity(int percentage) const;

  // 0xRRGGBB at brightness -100 (black) .. 0 (unchanged) .. 100 (near
  // white); 0 and a REQUIRE report outside -100..100.
  static COLOR32 GetRGB32ByBrightness(COLOR32 color, int brightness);
  // The colour at the brightness that `method` derives from `brightness`
  // and `val`; 0 and a NEVER_GET_HERE report for an unknown method.
  static COLOR32 GetDerivativeColor(COLOR32 color, int brightness, WsColorDerivationMethod method,
                                    int val);
  static BOOL IsBrightnessValid(int brightness) {
    return STYLE_BRIGHTNESS_LOWER_LIMIT <= brightness && brightness <= STYLE_BRIGHTNESS_UPPER_LIMIT;
  }
  static BOOL IsOpacityValid(int opacity) {
    return STYLE_OPACITY_LOWER_LIMIT <= opacity && opacity <= STYLE_OPACITY_UPPER_LIMIT;
  }

 private:
  friend class CWsStyleSet;
  friend struct WsStyleSetFileCodec;

  COLOR32 m_uColor;   // 0x00RRGGBB
  int m_iBrightness;  // -100..100
  int m_iOpacity;     // 0..100
  int m_iTextStyle;
  COLOR32 m_uOutlineRGB;
  int m_iIntData;
};

// ---- The manager record --------------------------------------------------------------------
class CWsStyleSet;
struct StyleSetManager {
  CWsStyleSet* pPrimeStyleSet;    // built-in set, made on first use
  CWsStyleSet* pCurrentStyleSet;  // the set widgets use now
};

// ---- One set -------------------------------------------------------------------------------
class CWsStyleSet {
 public:
  MEM_DECLARE_OPERATORS()

  // A new set: every item (0, 0, 0, 0, 0, 0), strings empty, custom data 0,
  // the kind stored, the name copied when not empty, the base image decoded
  // (and its path kept) when a path is given and decoding succeeds, and a
  // blank generated background. NULL when the set cannot be allocated.
  // file and line name the caller for the traced heap.
  static CWsStyleSet* Create(const char* name, WsStyleBackgroundKind backgroundKind,
                             const char* baseImagePath, const char* file, int line);
  // A deep copy (strings, items, custom data, copies of the three
  // pictures); NULL when any part cannot be copied.
  CWsStyleSet* Clone(const char* file, int line) const;
  ~CWsStyleSet();

  void SetPredefined(BOOL bPredefined) { m_bPredefined = bPredefined; }
  BOOL GetPredefined() const { return m_bPredefined; }
  // An empty or null name empties the stored one and answers FALSE; a
  // longer name keeps its first 254 characters.
  BOOL SetName(const char* name);
  // Copies at most 254 characters and the terminator.
  BOOL GetName(char* pszName) const;
  void SetBackgroundKind(WsStyleBackgroundKind kind) { m_iBackgroundKind = kind; }
  WsStyleBackgroundKind GetBackgroundKind() const {
    return (WsStyleBackgroundKind)m_iBackgroundKind;
  }
  void SetFontType(int fontType) { m_iFontType = fontType; }
  int GetFontType() const { return m_iFontType; }

  // Decodes the image file: on failure the stored path is emptied and FALSE
  // returned (the old picture stays); on success the new picture and the
  // path (255 characters at most) replace the old ones.
  BOOL SetBaseImagePath(const char* path, const char* file, int line);
  BOOL GetBaseImagePath(char* pszBaseImagePath) const;
  // The kind changes only when the path succeeded.
  BOOL SetBackgroundKindAndBaseImagePath(WsStyleBackgroundKind kind, const char* path,
                                         const char* file, int line);
  BOOL GetBackgroundKindAndBaseImagePath(WsStyleBackgroundKind* backgroundKind,
                                         char* pszBaseImagePath) const;
  // A copy of the bitmap (none for NULL) replaces the base picture; a failed
  // copy answers FALSE and keeps the old one.
  BOOL SetBaseImage(const WmBitmap* pBitmap, const char* file, int line);
  BOOL SetBackgroundKindAndBaseImage(WsStyleBackgroundKind kind, const WmBitmap* pBitmap);
  const WmBitmap* GetBaseImage() const { return m_pBaseImage; }

  // Index 0..4; a null path empties the slot.
  BOOL SetAdditionalImagePath(const char* path, int itemIndex);
  BOOL GetAdditionalImagePath(char* buffer, int itemIndex) const;

  // id 0..19 (index 0: 1 means a fixed background colour).
  BOOL SetCustomData(int id, int value);
  int GetCustomData(int id) const;

  BOOL SetItem(WsStyleID styleIndex, const CWsStyleSetItem* pStyleSetItem);
  BOOL GetItemData(WsStyleID styleIndex, CWsStyleSetItem* pStyleSetItem) const;
  CWsStyleSetItem* GetItem(WsStyleID styleIndex);

  // Fills the generated picture (screen 0's size, RGB565) from the kind,
  // the base picture and the items. FALSE, and the picture unchanged, when
  // it cannot be made or the kind needs a base picture the set lacks (a
  // pattern's base picture must cover the screen).
  BOOL GenerateBackgroundImage();
  const WmBitmap* GetBackgroundImage() const { return m_pGeneratedBackgroundImage; }

  // The whole screen of a main window, captured from its frame buffer,
  // becomes the preview. FALSE (ASSERT reports) for a window that is not a
  // main window, FALSE when the capture fails (the old preview is gone).
  BOOL SetPreviewImage(HWIN hWinMain);
  const WmBitmap* GetPreviewImage() const { return m_pPreviewImage; }

  // The style-set file (version 4). Save refuses a set without a generated
  // background before touching the file. Load checks the whole file before
  // it changes the set: a refused file leaves the set as it was.
  BOOL Save(const char* pszfilePath) const;
  BOOL Load(const char* pszfilePath, const char* file, int line);

  // ---- Manager ------------------------------------------------------------------------------
  static StyleSetManager* GetManager();
  static BOOL InializePrime();
  // The current set; makes the prime set current when none is (NULL when
  // the prime set cannot be made).
  static CWsStyleSet* GetCurrent();
  // Makes this set current; answers the previous one.
  CWsStyleSet* SetAsCurrent();
  // Windows have no set of their own in this system: both answer NULL.
  static CWsStyleSet* GetLocal(HWIN hWin);
  CWsStyleSet* SetLocal(HWIN hWin);

  // ---- Pictures (each a record and a separate pixel block of the platform heap) -----------
  // The image file decoded to fit screen 0; NULL for an empty path or a
  // file the codec refuses.
  static WmBitmap* GetBitmapFromImageFile(const char* pszImageFilePath, const char* file, int line);
  // An uncompressed copy (RLE and LZ sources decoded first).
  static WmBitmap* CopyBitmap(const WmBitmap* pSrcBitmap, const char* file, int line);
  // Frees a picture of the two calls above (NULL is ignored).
  static void FreeBitmap(WmBitmap* pBitmap);

 private:
  friend struct WsStyleSetFileCodec;

  CWsStyleSet();
  // Replaces the generated picture by a blank one of screen 0's size;
  // FALSE (and none) when it cannot be allocated.
  BOOL GeneratedBackgroundImage(const char* file, int line);
  BOOL MakeBackgroundForNone();
  BOOL MakeBackgroundForPattern();
  BOOL MakeBackgroundForImage();
  static BOOL CopyStringField(char* dst, size_t dstSize, const char* src);

  BOOL m_bPredefined;
  char m_strName[WS_STYLE_SET_NAME_LEN];
  char m_strBaseImagePath[WS_STYLE_SET_PATH_LEN];
  char m_strAdditionalImagePath[WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT][WS_STYLE_SET_PATH_LEN];
  int m_iBackgroundKind;
  int m_iFontType;
  CWsStyleSetItem m_itemTable[WS_STYLE_SET_MAX_ITEM_COUNT];
  int m_iCustomData[WS_STYLE_CUSTOM_DATA_MAX_COUNT];
  WmBitmap* m_pGeneratedBackgroundImage;  // owned
  WmBitmap* m_pPreviewImage;              // owned
  WmBitmap* m_pBaseImage;                 // owned

  static StyleSetManager m_manager;
};
