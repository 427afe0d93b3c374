// The Chinese input front end of the edit field and the edit area: pinyin,
// bopomofo and stroke input in the editor's three Chinese modes. It turns the keys
// of an edit window into operations of the editor's input-method engine,
// keeps the selection state in the editor's South-East-Asian and Chinese
// settings, draws the selection box (a spelling row and a candidate row)
// across the bottom of the edit window's main window, and makes room for it
// (the IME space) while it is open.
//
// The input method category is one value for the whole system; each edit
// window's input mode picks the method's procedures (key pressed, long
// pressed, released, spelling box) from the category's row of the method
// table. Key procedures answer FALSE when they consumed the key and TRUE
// when the edit widget goes on with it.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the abstract editor and its settings, the edit field and
// edit area and their flat functions, the input-method engine's Chinese
// input, the label widget, the window manager and the graphics core.
#pragma once

#include "CWsEdit.h"
#include "WsEditCIF.h"
#include "WsFunctionFrame.h"

// Input-method categories: phonetic entry (pinyin or bopomofo), prediction
// (the odd values) and whether a traditional-stroke mode exists.
enum ChnInputMethodCategory : UINT8 {
  CIMS_NPTI_PS = 0,
  CIMS_PTI_PS = 1,
  CIMS_NPTI_BS = 2,
  CIMS_PTI_BS = 3,
  CIMS_NPTI_PST = 4,
  CIMS_PTI_PST = 5,
  CIMS_NPTI_BST = 6,
  CIMS_PTI_BST = 7,
  CIMS_MAX = 8,
};

typedef BOOL (*ChnDrawSpellBox)(HWIN hWinEdit);

// The procedures of one method; a null entry: the method has none.
struct tagChnModeEventHandler {
  WmHandleEvent m_KeyPressedProc;
  WmHandleEvent m_KeyLongPressedProc;
  WmHandleEvent m_KeyReleasedProc;
  ChnDrawSpellBox m_DrawSpellBoxProc;
};
typedef tagChnModeEventHandler SChnModeEventHandler;

struct tagChnMethod {
  SChnModeEventHandler m_PY_BPMF;
  SChnModeEventHandler m_S_Stroke;
  SChnModeEventHandler m_T_Stroke;
};
typedef tagChnMethod SChnMethod;

extern const SChnMethod gChnMethodTable[CIMS_MAX];

// ---- Selection box: spelling record ----
constexpr int SELBOX_SPELL_COUNT_MAX = 20;
constexpr int SELBOX_SPELL_CODE_MAX = 256;
constexpr MCHAR SELBOX_SPELL_CHAR_DELIMITER = 0x00B7;

struct tagSpellNodeInfo {
  MCHAR mszSpellCode[SELBOX_SPELL_CODE_MAX];
  int nTone;       // the tone character found, -1 none
  BOOL bDelimter;  // the spelling holds a syllable delimiter
};

struct tagSpellInfo {
  tagSpellNodeInfo SpellNode[SELBOX_SPELL_COUNT_MAX];
  int nCount;
  int nIndexStart;
  int nIndexEnd;
  UINT8 chDelimiter;
  UINT8 chDelimiterBar;
  UINT8 chToneStart;
  UINT8 chToneEnd;
};
typedef tagSpellInfo SpellInfo;

// ---- Key dispatch and state (the front end's entry points) ----
BOOL _WsEditChnCommonKeyProc(WmState* pState, WmEvent* pEvent);
BOOL _WsEditChnCommonKeySecondProc(WmState* pState, WmEvent* pEvent, BOOL bOldLongPress,
                                   BOOL* pbParam1, BOOL* pbParam2, BOOL* pbParam3, int* pnParam4);
BOOL WsIsEditChnCommonInputModeActive(HWIN hWinEdit, int nKeyType, int nKeyCode);
BOOL WsSetEditChnCommonInputMode(HWIN hWinEdit, WsEditInputMode NewInputMode, BOOL bFlagNext);
BOOL WsSetEditChnCommonInputMethod(ChnInputMethodCategory nChnInputMethod);
ChnInputMethodCategory WsGetEditChnCommonInputMethod();
BOOL WsSetCHNInputInit(HWIN hWinEdit);
BOOL WsClearEditChnCommonAllSpellCode(HWIN hWinEdit);
int WsCheckEditChnCommonChnSpellcode(HWIN hWinEdit);
BOOL WsIsEditChnCommonSpellActiveMode(HWIN hWinEdit);
BOOL WsIsEditChnCommonSelectChar(HWIN hWinEdit);
// TRUE when hWinEdit is a live edit field or edit area, its input mode is
// not the symbol mode and its editor has the selection box drawn.
BOOL WsIsDrawCHNInputBox(HWIN hWinEdit);
BOOL _WsEnabledEditChnCommonDrawing(HWIN hWinEdit, BOOL bFocused);
BOOL WsIsEditKeyProcess(HWIN hWinEdit, int nKeyCode);
BOOL WsEditChnCommonKeyProcEx(WmState* pState, WmEvent* pEvent);
BOOL __WsEditChnCommonKeyPressed(WmState* pState, WmEvent* pEvent);
// The editor description of an edit area or edit field; null for other
// windows and a handle without a window.
WsEditInfo* __WsGetEditChnCommonEditInfo(HWIN hWin);
int __WsGetEditChnCommonWordCount(WsEditInfo* pEditInfo);
int WsGetEditChnCommonStrLengthUniToUTF8(unsigned short* pmszsrc, int nChar);
BOOL __WsConvertEditChnCommonDelimiter(MCHAR* pmszStr, int nStrLen, MCHAR mcSrcDelimiter,
                                       MCHAR mcDestDelimiter);
// Fixed answers.
WmHandleEvent WsGetEditChnCommonKeyProc(HWIN hWinEdit);
WmBitmap* WsGetEditChnCommonBitmap();
BOOL WsEditEditChnCommonUDB();
int _WsEditRMenuTimeout(int value);
HWIN WsCreateEditChinesePanel(HWIN hWinEdit);
BOOL __WsEditCommonDisplay_CHN_CLBDraw(WmState* pState, WmEvent* pEvent);

// ---- Mode procedures (pinyin, bopomofo and stroke, predictive and not;
// handwriting) and their tables: rows of WsEditChnCommonModes.def ----
#define CHN_KEY_PROC(name, work) BOOL name(WmState* pState, WmEvent* pEvent);
#define CHN_DRAW_PROC(name, draw) BOOL name(HWIN hWinEdit);
#include "WsEditChnCommonModes.def"

// ---- Selection box geometry and drawing ----
int WsGetEditChnCommonSelBoxHeight();
BOOL __WsGetEditChnCommonSelectionBoxColor(BOOL bSelectChar, COLOR* pcrSpellBg, COLOR* pcrSpellFg,
                                           COLOR* pcrPage, COLOR* pcrCharBg, COLOR* pcrCharFg,
                                           COLOR* pcrSelRect, COLOR* pcrSelChar, COLOR* pcrIndex);
BOOL WsDrawEditChnCommonSpellBox(HWIN hWinEdit);
BOOL WsGetEditChnCommonSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw);
BOOL __WsGetEditChnVKeypadSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw);
HGC __WsDrawEditChnCommonSelectionBox(HWIN hWinEdit, WmRect* prcDraw);
// The box below an edit window on a valid virtual keypad painted, on hGC
// or (-1) on a new context of the keypad's main window; prcDraw receives
// the box in that window's coordinates. -1 when the edit is not on a
// keypad or the context cannot be had.
HGC __WsDrawEditChnVKeypadSelectionBox(HGC hGC, HWIN hWinEdit, WmRect* prcDraw);
BOOL __ParseWsEditChnCommonSpell(HGC hGC, void* pImeState, MCHAR* pszSpell, int nSpellLen,
                                 int nSelectIndex, WmRect rcSelBox, SpellInfo* pSpellInfo,
                                 BOOL bPinyinMode);
BOOL __WsConvertToneChar(MCHAR* pmszText, int nTextLen);
unsigned short __WsEditChnCommonBPMFInternalToUnicode(unsigned char bChar);
BOOL __WsIsEditChnCommonBPMFChar(unsigned char bChar);
BOOL __WsDrawEditChnCommonSpellBoxLRArrow(HGC hGC, HWIN hWinEdit, WmRect* pRect);
BOOL __WsEditCommonDrawCHNIndexListPage(HGC hGC, HWIN hWinEdit, int nCurrentPage, int nPages,
                                        WmRect* pRect);

// ---- IME space, label window and container hooks ----
BOOL WsSetEditChnCommonIMESpace(HWIN hWinEdit, BOOL bFocused, BOOL bDraw);
BOOL WsDeleteEditChnCommonIMESpace(HWIN hWinEdit, BOOL bShow);
BOOL _WsEditChnLabelDrawProc(WmState* pState, WmEvent* pEvent);
BOOL _WsEditChnLabelDestroyProc(WmState* pState, WmEvent* pEvent);
BOOL _WsHookEditChnCommonKeyPressedProc(WmState* pState, WmEvent* pEvent);
BOOL _WsHookEditChnCommonTouchPressedProc(WmState* pState, WmEvent* pEvent);
BOOL _WsHookEditChnCommonTouchReleasedProc(WmState* pState, WmEvent* pEvent);

// ---- Touch on the selection box ----
BOOL __WsEditChnUtil_IsInRect(WmRect* pRect, int pointX, int pointY);
BOOL _WsEditChnLabelTouchPressedProc(WmState* pState, WmEvent* pEvent);
BOOL _WsEditChnLabelTouchReleasedProc(WmState* pState, WmEvent* pEvent);
BOOL _WsEditChnLabelNavigateSelectionBox(WmState* pState, WmEvent* pEvent);
BOOL __WsEditChnLabelNavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                          WmRect* prcSelectionBox);
BOOL __WsEditChnLabelNavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                                  HWIN hWinEdit, WmRect* prcSelectionBox);
BOOL _WsEditChnLabelCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                    int nKeyEventType);
BOOL _WsVENavigateSelectionBox(WmState* pState, WmEvent* pEvent, HWIN hWinEdit);
BOOL __WsVENavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                WmRect* prcSelectionBox);
BOOL __WsVENavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                        WmRect* prcSelectionBox);
BOOL __WsVEpadCHNCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                 int nKeyEventType);
BOOL __WsVENavigateHwrCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                           HWIN hWinEdit, WmRect* prcSelectionBox);

// ---- Handwriting: candidates of the recogniser and predicted phrases ----
// The handwriting procedures, one set per recogniser family; the pinyin
// recognition uses the predictive pinyin set.
struct tagHwrChnMethod {
  SChnModeEventHandler m_Hwr_PY_BPMF;
  SChnModeEventHandler m_Hwr_S_Stroke;
  SChnModeEventHandler m_Hwr_T_Stroke;
  SChnModeEventHandler m_Hwr_Eng;
  SChnModeEventHandler m_Hwr_Thai;
  SChnModeEventHandler m_Hwr_Vietnamese;
};
typedef tagHwrChnMethod SHwrChnMethod;
extern const SHwrChnMethod gHwrChnMethodTable;

// Width of one recognition candidate's cell in the candidate list.
constexpr int HWR_CAND_CELL_WIDTH = 25;

BOOL _WsEditHwrChnCommonKeyProc(WmState* pState, WmEvent* pEvent);
