// CWsIndicator: the indicator bar of a main window, the status strip at the
// top of the screen (window type WINDOW_SIMPLE, class name "CWsIndicator",
// built on CWsContainer). Fixed slots show the signal (or broadcast-TV
// signal), the packet service with its transmit animation, the profile,
// the battery and the clock; the movable area between them shows up to
// three event icons, chosen from the shared item queue
// (CWsIndicatorManager). Phone-status changes arrive through
// IndicatePhoneStatus; items blink or animate on their own timers.
// Editors borrow the clock slot for the input-mode icon and the signal
// slot for a remaining-characters counter.
//
// The bar's window style is a WsIndicatorStyle value (not a bit set). The
// pictures come from the indicator picture file (string NV item 235) and
// the input-mode picture files (246, 252), loaded for each draw and freed
// right after it; only the background (system bitmap 47, or 644 for the
// white theme) stays loaded.
//
// Relies on the container, the main window, the label (overlay style),
// the animation window, the item model and the status derivations and
// picture choice (WsIndicatorStatus.h, CWsIndicatorLoadBitmap.h), the
// locale service (time format), the time manager and the LCD status.
#pragma once

#include "CWsContainer.h"
#include "CWsIndicatorManager.h"

class CWsLabel;
class CWsAnimation;
class CWsIndicator;
class CWsMain;

enum WsIndicatorStyle : INT32 {
  MAIN_INDICATOR_STATUS_INVALID = 0,
  MAIN_INDICATOR_STATUS_NORMAL = 1,
  MAIN_INDICATOR_STATUS_DMB = 2,
  MAIN_INDICATOR_STATUS_IGNORE_EDIT = 3,
  MAIN_INDICATOR_STATUS_BROWSER_CONTROL = 4,
  MAIN_INDICATOR_STATUS_OVERLAY = 5,
};
// The names the main window uses for the two styles it asks for.
constexpr INT32 MAIN_INDICATOR_STYLE_NORMAL = MAIN_INDICATOR_STATUS_NORMAL;
constexpr INT32 MAIN_INDICATOR_STYLE_OVERLAY_KEYPAD = MAIN_INDICATOR_STATUS_OVERLAY;

// Pictures of the indicator picture file (NV item 235) the bar itself
// loads; the item pictures are CWsIndicatorLoadBitmap's.
constexpr INT32 INDI_BMP_DIGIT_0 = 121;  // 121..130 the digits
constexpr INT32 INDI_BMP_AM = 131;
constexpr INT32 INDI_BMP_COLON = 132;
constexpr INT32 INDI_BMP_PM = 133;
// Pictures of the input-mode picture file (NV item 246).
constexpr INT32 INDI_INPUTMODE_BMP_BG = 36;
constexpr INT32 INDI_INPUTMODE_BMP_REMAINBYTE = 37;
// System bitmaps of the background.
constexpr INT32 INDI_SYS_BMP_BG = 47;
constexpr INT32 INDI_SYS_BMP_BG_WHITE = 644;
// Label style of the overlay label.
constexpr int INDI_OVERLAY_LABEL_STYLE = 20;

// Languages the input-mode icon distinguishes (NvSiLanguage).
constexpr INT32 NV_SI_LANGUAGE_ENGLISH = 1;
constexpr INT32 NV_SI_LANGUAGE_CHINESE_S = 31;
constexpr INT32 NV_SI_LANGUAGE_MALAY = 40;
constexpr INT32 NV_SI_LANGUAGE_INDONESIAN = 41;
constexpr INT32 NV_SI_LANGUAGE_VIETNAMESE = 42;
constexpr INT32 NV_SI_LANGUAGE_THAI = 43;

// The transmit animation's adaptor: its notifications and its destruction
// go to the bar.
class CWsIndicatorEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsIndicatorEventAdaptor(CWsIndicator* pIndicator) : m_pIndicator(pIndicator) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

 private:
  CWsIndicator* m_pIndicator;
};

class CWsIndicator : public CWsContainer {
 public:
  // The bar under hWinParent; null when none could be made. w and h at
  // least 1 (else the REQUIRE report "rectH > 0 && rectW > 0").
  static CWsIndicator* Create(HWIN hWinParent, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners);
  // Hands one phone-status change to the item model and, with a bar and
  // bDraw, to the bar's drawing; FALSE for a status the bar does not show
  // or a bar that is not a main window's.
  static BOOL IndicatePhoneStatus(CWsIndicator* pIndicator, PhoneStatusType status, BOOL bDraw);
  // The input-mode picture index for (language, mode, capitals): Algorithms
  // of the input-mode icon; 0 and 1 come from the second file.
  static INT32 GetInputModeBmpIndex(INT32 langID, INT32 inputMode, INT32 capsMode);

  CWsIndicator(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsIndicator() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;

  // ---- Drawing ----
  BOOL DrawItem(WsMainIndiType type, BOOL bDraw, BOOL bShow);
  BOOL Draw(BOOL bDraw, BOOL bShow);  // the movable area
  BOOL DrawPhoneStatus(WsMainIndiType type, BOOL bDraw, BOOL bShow);
  BOOL DrawBatteryLevel(WsMainIndiType type, BOOL bDraw, BOOL bShow);
  BOOL DrawTime(BOOL bDraw, BOOL bShow);
  BOOL DrawRemainByte(BOOL bDraw, BOOL bShow);

  // ---- Editors ----
  BOOL SetInputMode(int langID, int inputMode, int capsMode);
  BOOL SetInputModeBitmap(WmBitmap* pBitmap);
  BOOL DrawInputMode() { return DrawTime(TRUE, FALSE); }
  BOOL ShowInputMode() { return DrawTime(FALSE, TRUE); }
  BOOL SetRemainByte(int remain);
  BOOL SetSRemainByte(HWIN hWinEdit, const MCHAR* text);
  BOOL DrawRemainByte() { return DrawRemainByte(TRUE, FALSE); }
  BOOL ShowRemainByte() { return DrawRemainByte(FALSE, GetShowComplete()); }

  // ---- Appearance ----
  BOOL SetBgColorWithOpacity(COLOR color, int opacity);
  BOOL SetBgTransparent(BOOL bTransparent);
  BOOL SetIconColor(COLOR32 icon, COLOR32 iconBg, int opacity);
  using CWsContainer::SetBgBitmap;
  BOOL SetBgBitmap(WmBitmap* pBitmap);
  BOOL SetUserBgBitmap(WmBitmap* pBitmap);
  BOOL SetUsableRectBitmap(WmBitmap* pBitmap);
  BOOL IsStyle(INT32 indicatorStyle) const { return GetWindowStyle() == indicatorStyle; }
  HWIN GetHandleForOverlayKeypad() const;
  BOOL GetUsableRect(WmRect* pRect);
  BOOL DrawBmpInUsableRect() { return DrawBmpInUsableRect(TRUE, FALSE); }
  BOOL ShowBmpInUsableRect() { return DrawBmpInUsableRect(FALSE, TRUE); }
  BOOL DrawBmpInUsableRect(BOOL bDraw, BOOL bShow);

  // ---- Picture utilities ----
  // A copy of the bitmap whose opaque pixels of the replacement colour
  // take the alpha of the opacity level; null on failure.
  WmBitmap* GetOpacityBitmap(WmBitmap* pBitmap, int opacity);
  // The item picture drawn at pt on a memory context cleared to 0xF81F and
  // captured as a chroma-keyed bitmap; null on failure.
  WmBitmap* GetColoredPhoneStatusBitmap(HGC hMemGC, int type, WmPoint* pt, WmBitmap* pBitmap);

  // ---- Transmit animation ----
  BOOL NotifyRxTxAnimation(WmState* pState, const WmEvent& event);
  BOOL DestroyRxTxAnimation(WmState* pState, const WmEvent& event);
  CWsAnimation* GetRxTxAnimation() const { return m_pWinRxtxAni; }

  // Starts the blink or animation timer of an item shown in the movable
  // area; FALSE when it needs none or it could not be started.
  BOOL DoBlinkPhoneStatus(WsMainIndiType type);
  // The point of an item (x stored in the item); FALSE for no place.
  BOOL GetPoint(WsMainIndiType type, WmPoint* pPt);
  BOOL LoadBgBitmap();

 private:
  BOOL Initialize();
  CWsMain* MainWindow() const;
  INT32 MainStyle() const;
  // Paints the piece of the bar background under (x, width) of a sub
  // context at bar x.
  void PaintBackground(HGC hGC, int x, int w);
  void PaintTintedBackground(HGC hGC, int x, int w);
  BOOL DrawNFreeIndicatorBitmap(HGC hGC, int type, int x, int y, WmBitmap* pBitmap);
  BOOL DrawStaticPhoneStatus(BOOL bDraw, BOOL bShow);
  void DestroyAnimation();
  BOOL DrawInputModeIcon(HGC hGC, BOOL bShow);
  void FreeInputModeBitmaps();
  BOOL IsLcdOn() const;
  INT32 Shape(INT32 id) const { return WsGetShape(this, id); }

  CWsIndicatorManager* m_pIndiManager;
  WmBitmap* m_pbmIndicatorBg;
  WmBitmap* m_pbmUserIndicatorBg;
  BOOL m_bUserSetBgBitmap;
  VEZU::CWmListener* m_pIndicatorEventListenerForAnimation;
  BOOL m_bBgTransparent;
  COLOR32 m_iconReplacementColor;
  COLOR32 m_iconBgReplacementColor;
  INT32 m_iconBgOpacity;
  CWsLabel* m_pIndicatorLabelForOverlayKeypad;
  WmBitmap* m_pbmUsableRect;
  INT32 m_drawCnt;
  BOOL m_bInputMode;
  INT32 m_iInputMode;
  INT32 m_iLangID;
  INT32 m_iCapsMode;
  WmBitmap* m_pbmInputMode;
  WmBitmap* m_pbmInputModeBg;
  WmBitmap* m_pbmInputModeNation;
  WmBitmap* m_pbmInputModeShift;
  INT32 m_iPrevMainPsType;
  INT32 m_iPrevMainSvcType;
  BOOL m_bPrevflipOpen;
  INT32 m_iPrevMainStyle;
  INT32 m_iRemainByte;
  MCHAR m_szRemainByte[10];
  // The editor whose count m_szRemainByte holds (-1 none): a count is not
  // shown after its editor is gone.
  HWIN m_hWinRemainOwner;
  CWsAnimation* m_pWinRxtxAni;
  // Background opacity level last set (SetBgColorWithOpacity).
  INT32 m_iBgOpacity;
  // An application's input-mode picture (SetInputModeBitmap), borrowed.
  WmBitmap* m_pbmUserInputMode;
};

// The handle of the overlay label of a main window's indicator (the
// indicator shown over the keypad); 0 when hWinMain is no main window or
// has no indicator.
HWIN WsGetOverlayKeypadIndicatorHandle(HWIN hWinMain);
