// CWsVirtualEditLayoutManager: the button model of one on-screen keypad.
// Each keypad (CWsVirtualEditPad) owns one manager and hands it to its
// input modules. The manager chooses the button layout of the pad's
// current module type from fixed tables (12-key pad, QWERTY, handwriting
// boxes) and copies it into the keypad record, loads the multi-tap lists
// from the input engine and the symbol pages from the symbol tables, fills
// the buttons' captions, keeps the application's per-button settings,
// finds the button under a touch point and draws the buttons.
//
// The modules read and write the keypad record directly (current button,
// symbol page, selection flags): its fields are an interface.
//
// Relies on the keypad window (CWsVirtualEditPad), the abstract editor,
// the input-method engine, the graphics core and the resource manager.
#pragma once

#include "CWsEdit.h"
#include "CWsVirtualEditModuleManager.h"
#include "WsWidget.h"

class CWsVirtualEditPad;

// ---- Limits ----------------------------------------------------------------------------
#define VIRTUALEDIT_KEYPAD_MAX 40                // buttons of a layout
#define VIRTUALEDIT_BUTTONCHAR_MAX 20            // characters of a button string
#define VIRTUALEDIT_SYMCOUNT_MAX 401             // symbol entries (10 pages x 40 + 1)
#define VIRTUALEDIT_SYMPAGE_MAX 6                // symbol page records
#define VIRTUALEDIT_SYMCHAR_MAX 6                // characters of a symbol
#define VIRTUALEDIT_USERSETTING_MAX 40           // application entries
#define VIRTUALEDIT_SYM_AND_EMOTICONPAGE_MAX 10  // symbol and emoticon pages
#define VIRTUALEDIT_SYMMAXPERPAGE 40             // pages that may precede a page

// The QWERTY tables and the typing balloon's shapes are drawn up for a
// keypad of 800 x 312 (ten keys of 80 x 78 a row, four rows); a QWERTY
// layout is laid out within the pad's keypad rectangle in these
// proportions.
constexpr int VIRTUALEDIT_QWERTY_TABLE_W = 800;
constexpr int VIRTUALEDIT_QWERTY_TABLE_H = 312;

// ---- Key codes of the command keys -----------------------------------------------------
#define WS_VE_CMD_EMOTCHG 0xFFC0
#define WS_VE_CMD_SYMCHG 0xFFC1
#define WS_VE_CMD_LANCHG 0xFFC2
#define WS_VE_CMD_MODECHG 0xFFC3
#define WS_VE_CMD_FWDSYM 0xFFC4
#define WS_VE_CMD_RWDSYM 0xFFC5
#define WS_VE_CMD_WORDCHG 0xFFC6
#define WS_VE_CMD_ADDWORD 0xFFC7
#define WS_VE_CMD_CAPSCHG 0xFFC8
#define WS_VE_SYMBOL_1 0xFFC9
#define WS_VE_SYMBOL_2 0xFFCA
#define WS_VE_SYMBOL_3 0xFFCB
#define WS_VE_SYMBOL_4 0xFFCC
#define WS_VE_SYMBOL 0xFFCD
#define WS_VE_CMD_SYMPAGE 0xFFCE
#define WS_VE_CMD_T9 0xFFCF
#define WS_VE_CMD_ALPHA 0xFFD0
#define WS_VE_CMD_CURSORMOVE 0xFFD1
#define WS_VE_CMD_LEFTDSYM 0xFFD2
#define WS_VE_CMD_RIGHTSYM 0xFFD3
#define WS_VE_CMD_UPSYM 0xFFD4
#define WS_VE_CMD_DOWNSYM 0xFFD5
#define WS_VE_CMD_BLOCK 0xFFD6
#define WS_VE_CMD_SCREENCHG 0xFFD7
#define WS_VE_CMD_RET2INPUT 0xFFD8
#define WS_VE_CMD_DONE 0xFFD9
#define WS_VE_CMD_LAYOUTCHG 0xFFDA
#define WS_VE_BLANK 0xFFDA  // an empty symbol cell
#define WS_VE_CMD_BACK VK_HP_RIGHTEASY
#define WS_VE_SPACE VK_HP_SHARP
#define WS_VE_USER_DEFINE (-1)
#define WS_VE_SYS_DEFINE (-2)
#define WS_VKEY_HWR_SPIN_LEFT 0xFFE1
#define WS_VKEY_HWR_SPIN_RIGHT 0xFFE2
#define WS_VKEY_HWR_SPIN_TEXT 0xFFE3
#define WS_VKEY_HWR_SPIN_INDEX 0xFFE4
#define WS_VKEY_HWR_BUTTON_AREA1 0xFFE5
#define WS_VKEY_HWR_BUTTON_AREA2 0xFFE6
#define WS_VKEY_HWR_BUTTON_AREA3 0xFFE7
#define WS_VKEY_HWR_BUTTON_AREA4 0xFFE8
#define WS_VKEY_HWR_BUTTON_5 0xFFE9
#define WS_VKEY_HWR_AREA 0xFFEA

// Pictures drawn on a key.
enum WsVESysBmpID : UINT8 {
  VE_SYSBMP_ID_NONE = 0,
  VE_SYSBMP_ID_NORMAL_ON_BUTTON = 1,
  VE_SYSBMP_ID_NORMAL_OFF_BUTTON = 2,
  VE_SYSBMP_ID_NORMAL_SPACE = 3,
  VE_SYSBMP_ID_NORMAL_ENTER = 4,
  VE_SYSBMP_ID_NORMAL_SPACE_ENTER = 5,
  VE_SYSBMP_ID_NORMAL_CLEAR = 6,
  VE_SYSBMP_ID_NORMAL_CURSORMOVE = 7,
  VE_SYSBMP_ID_NORMAL_MODECHG = 8,
  VE_SYSBMP_ID_NORMAL_LAYOUTCHG = 9,
  VE_SYSBMP_ID_QWERTY_CLEAR = 10,
  VE_SYSBMP_ID_QWERTY_ENTER = 11,
  VE_SYSBMP_ID_CHANGEWORD = 12,
  VE_SYSBMP_ID_QWERTY_PREVIOUS = 13,
  VE_SYSBMP_ID_QWERTY_NEXT = 14,
  VE_SYSBMP_ID_NORMAL_PREVIOUS = 15,
  VE_SYSBMP_ID_NORMAL_NEXT = 16,
  VE_SYSBMP_ID_QWERTY_ON_BUTTON = 17,
  VE_SYSBMP_ID_QWERTY_OFF_BUTTON = 18,
  VE_SYSBMP_ID_QWERTY_CAPS_BUTTON = 19,
  VE_SYSBMP_ID_QWERTY_BACK = 20,
  VE_SYSBMP_ID_NORMAL_BG_INDEX = 21,
  VE_SYSBMP_ID_NORMAL_BG_PINYIN = 22,
};

// ---- Records ---------------------------------------------------------------------------
typedef struct tagVIRTUALEDITBUTTONINFO {
  int index;            // index in the layout; -1 ends a layout
  int buttonEventType;  // the key code the button sends
  WmRect rcSelected;    // relative to the keypad rectangle
  WmRect rcUnSelected;  // the one hit testing and drawing use
  BOOL bSelected;
  BOOL bDisabled;
  int iCurChar;                                    // multi-tap character now offered; -1 none
  int nTotalChar;                                  // multi-tap characters of the key
  MCHAR mszTitleChar[VIRTUALEDIT_BUTTONCHAR_MAX];  // big caption
  MCHAR mszInputChar[VIRTUALEDIT_BUTTONCHAR_MAX];  // small caption
  BOOL bLongPressed;
  WsVESysBmpID veSysbmpID;
} WsVEButtonInfo;

typedef struct tagVIRTUALEDITSYMBOLBUTTONINFO {
  int pageNum;
  int buttonID;
  int buttonEventType;
  MCHAR mszSymString[VIRTUALEDIT_SYMCHAR_MAX];
  BOOL bDisabled;
  MCHAR mszSymTitleChar[30];
  WmBitmap* pSymBitmap;
} WsVESymButtonInfo;

typedef struct tagVIRTUALEDITSYMBOLPAGEINFO {
  int iPage;
  int nButton;
} WsVESymPageInfo;

typedef struct tagVIRTUALEDITUSERSETCHARINFO {
  int buttonID;  // button index + 1; 0 marks an unused entry
  WsEditInputMode inputMode;
  WsEditInputType inputType;
  MCHAR userSetChar[VIRTUALEDIT_BUTTONCHAR_MAX];
  int bDisabled;
  WmBitmap* pbmTitle;
  WmBitmap* pbmInput;
  WmBitmap* pbmSelected;
} WsVEUserSetCharInfo;

typedef struct tagVIRTUALEDITUSERSETTINGINFO {
  WsVEUserSetCharInfo veUserSetCharInfo[VIRTUALEDIT_USERSETTING_MAX];
  MCHAR disabledChars[VIRTUALEDIT_USERSETTING_MAX];
} WsVEUserSettingInfo;

typedef struct tagVIRTUALEDITKEYPADINFO {
  int row, column;
  int nTotalButton;
  int type;  // WsVEModuleType; -1 none
  int previousType, backupTypeForSymbol;
  int iPreviousButton, iCurrentButton;
  int iSelectButtonInAlpha;
  int iCurrrentSYMPage;
  int nSYMPage;
  BOOL bFnButton;
  BOOL bIsTypingEffect;
  BOOL bIsEffectToRight;
  WmRect buttonEffectRect;
  MCHAR mszUpperInputChar[VIRTUALEDIT_KEYPAD_MAX][VIRTUALEDIT_BUTTONCHAR_MAX];
  MCHAR mszLowerInputChar[VIRTUALEDIT_KEYPAD_MAX][VIRTUALEDIT_BUTTONCHAR_MAX];
  MCHAR* pmszDisabledSym;
  WsVEButtonInfo buttonInfo[VIRTUALEDIT_KEYPAD_MAX];
  WsVESymButtonInfo symbolInfo[VIRTUALEDIT_SYMCOUNT_MAX];
  WsVESymPageInfo symbolPageInfo[VIRTUALEDIT_SYMPAGE_MAX];
  WsVEUserSettingInfo userSettingInfo;
} WsVEKeypadInfo;

// One row of a layout table; the row whose index is -1 ends it.
typedef struct tagVIRTUALEDITBUTTONLAYOUTCINFO {
  int index;
  int retKeyEvent;
  WmRect rcSelectedButton;
  WmRect rcUnSelectedButton;
} WsVirtualEditButtonLayoutInfo;

// One row of a symbol table; the row with page -1 ends it.
typedef struct tagVIRTUALEDITSYMBOLCHARACTERINFO {
  int pageNum;
  int buttonID;
  int retKeyValue;
  MCHAR symString[VIRTUALEDIT_SYMCHAR_MAX];
} WsVirtualEditSymbolCharInfo;

class CWsVirtualEditLayoutManager {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditLayoutManager(CWsVirtualEditPad* pVirtualEditPad);
  ~CWsVirtualEditLayoutManager();

  WsVEKeypadInfo* GetKeypadInfo() const { return m_pCurKeypadInfo; }
  CWsVirtualEditPad* GetVirtualEditPad() const { return m_pVirtualEditPad; }
  int GetNormalNextButtonID() const { return m_normalNextButtonID; }
  int GetQwertyNextButtonID() const { return m_qwertyNextButtonID; }

  // ---- Layouts, multi-tap lists, symbol pages ----
  const WsVirtualEditButtonLayoutInfo* GetCurrrentLayoutRsrc();
  BOOL InitButtonLayoutInfo();
  BOOL UpdateMultipTapSymbols();
  BOOL UpdateNormalMultipTapSymbols();
  BOOL UpdateQwertyMultipTapSymbols();
  BOOL UpdateHwrMultipTapSymbols();
  BOOL UpdateSymbols(const WsVirtualEditSymbolCharInfo* pSymbolTable);
  BOOL UpdateNormalSymbols();
  BOOL UpdateNormalSymbolTextEmoticons();
  BOOL UpdateQwertySymbols();
  BOOL UpdateQwertySymbolTextEmoticons();
  int FindNormalSymBasicInfoIndexByButtonIndex(int buttonIndex);

  // ---- Hit testing and multi-tap position ----
  int FindButtonIndex(int x, int y);
  int FindButtonIndexByXY(int x, int y) { return FindButtonIndex(x, y); }
  int FindButtonIndexByTocuhEvent(const WmEvent& event);
  BOOL GetMTapButtonInputCharID(const MCHAR* pChar, int buttonIndex, int* retIndex);
  BOOL IsControlButton(int keyCode) const;

  // ---- Application settings ----
  BOOL SetUserButtonChar(int buttonID, WsEditInputType inputType, WsEditInputMode inputMode,
                         MCHAR ch, WmBitmap* pbmTitle, WmBitmap* pbmSelected);
  BOOL DisableButton(int buttonID, WsEditInputType inputType, WsEditInputMode inputMode);
  BOOL SetDisabledSymbols(const MCHAR* pmszDisabledSymbols);
  BOOL ApplyUserSettings();
  BOOL ProcessUserSettingOperation(int keyIndex, BOOL bLongPress);

  // ---- Captions ----
  BOOL UpdateKeypadInputStringInfo();
  BOOL UpdateNormalKeypadInputStringInfo();
  BOOL UpdateQwertyKeypadInputStringInfo();
  BOOL UpdateHwrKeypadInputStringInfo();
  BOOL UpdateSYMNormalKeypadInputStringInfo();
  BOOL UpdateSYMQwertyKeypadInputStringInfo();
  // Resets, by `init`, every button of the current keypad whose event
  // type `match` accepts.
  void InitButtonsWhere(bool (*match)(int key), BOOL (CWsVirtualEditLayoutManager::*init)(int));
  BOOL InitNormalKeypadButtonInfo(int index);
  BOOL InitQwertyKeypadButtonInfo(int index);
  BOOL InitHwrKeypadButtonInfo(int index);
  BOOL UpdateNormalButtonInputStringInfo(int index);
  BOOL UpdateQwertyButtonInputStringInfo(int index);
  BOOL UpdateHwrButtonInputStringInfo(int index);
  BOOL UpdateNormalSYMInputStringInfo(int index);
  BOOL UpdateQwertySYMInputStringInfo(int index);
  BOOL UpdateAlphabetButtonInputStringByCurrentInputType(int index);

  // ---- Drawing: one button into the caller's GC ----
  // The 12-key and QWERTY buttons: background, picture, captions. Index -1
  // (no current button) draws nothing; every failure returns FALSE.
  BOOL DrawNormalQwertyButton(HGC hGC, int index);
  BOOL DrawNormalQwertyButtonBG(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawNormalQwertyButtonImage(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawTitleOnlyNormalQwertyButtonText(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawInputOnlyNormalQwertyButtonText(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawNormalQwertyMTapButton(HGC hGC, int index, const WmRect& rcButton);
  // The balloon of a pressed QWERTY key, and the redraw of the keys it
  // covered once the key is released.
  BOOL DrawQwertyTypingEffect(HGC hGC, int index);
  BOOL DrawQwertyTypingEffectedButtons(HGC hGC, int index);
  // The handwriting keypads' buttons.
  BOOL DrawHwrTypeButton(HGC hGC, int index);
  BOOL DrawHwrButtonBG(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawHwrButtonImage(HGC hGC, int index, const WmRect& rcButton);
  BOOL DrawHwrMTapButton(HGC hGC, int index, const WmRect& rcButton);

  // ---- Tables ----
  static constexpr int m_normalNextButtonID = 10;
  static constexpr int m_qwertyNextButtonID = 20;
  static const MCHAR m_disabledVKeyGsmSymbol[7];
  static const MCHAR m_disabledVKeyCRSymbol[2];
  static const WsVirtualEditButtonLayoutInfo* const m_normalMTapLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_normalAmbigLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_normalNumLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_normalSymLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_normalPinyinLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_normalSTstorkeLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyMTapLayoutInfoEng;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyMTapLayoutInfoFrench;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyMTapLayoutInfoGerman;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyAmbigLayoutInfoEng;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyAmbigLayoutInfoFrench;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyAmbigLayoutInfoGerman;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertyNumLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_qwertySymLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_hwrMTapLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_hwrContinuousModeLayoutInfo;
  static const WsVirtualEditButtonLayoutInfo* const m_hwrFullScreenModeLayoutInfo;
  static const WsVirtualEditSymbolCharInfo* const m_defaultVENormalSymbol;
  static const WsVirtualEditSymbolCharInfo* const m_defaultVENormalTextEmoticon;
  static const WsVirtualEditSymbolCharInfo* const m_defaultVEQwertySymbol;
  static const WsVirtualEditSymbolCharInfo* const m_defaultVEQwertyTextEmoticon;

 private:
  BOOL IsSymbolDisabled(const MCHAR* pSymbol);
  // The context and index checks every drawing operation starts with.
  BOOL CheckDrawGC(HGC hGC, const char* pOperation);
  BOOL CheckDrawIndex(int index, const char* pOperation);
  // rcUnSelected moved by the keypad rectangle (unchanged on the
  // full-screen handwriting keypad).
  WmRect ButtonDrawRect(int index) const;
  // A 12-key or QWERTY key drawn in its rectangle: background, picture and
  // captions.
  BOOL DrawNormalQwertyButtonIn(HGC hGC, int index, const WmRect& rc);
  // A horizontal or vertical QWERTY table measure (a position, or a length
  // from position 0) within the pad's keypad rectangle.
  int FitQwertyX(int x) const;
  int FitQwertyY(int y) const;
  // A QWERTY table rectangle within the keypad rectangle: the keys of a row
  // (and the rows) adjoin and the last one ends at its edge.
  WmRect FitQwertyRect(const WmRect& rc) const;
  BOOL DrawMTapString(HGC hGC, int index, const WmRect& rcButton, INT32 normalColor,
                      INT32 disabledColor);
  WsEditInputType PadInputType() const;

  WsVEKeypadInfo* m_pCurKeypadInfo;
  CWsVirtualEditPad* m_pVirtualEditPad;
};
