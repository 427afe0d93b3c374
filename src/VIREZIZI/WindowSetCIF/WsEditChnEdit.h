// The edit window the Chinese input front end works for, found by its
// handle, and the small pieces every part of the front end reads it with:
// the assertion report of a handle that is no live window, the editor's
// selection settings, the landscape flag, the edit kinds' text measures,
// the shapes and fonts of the current screen mode. Shared by the front
// end's dispatch and key procedures (WsEditChnCommonCIF.cpp), its
// selection box, touches and handwriting candidates (WsEditChnBoxCIF.cpp),
// its IME space (WsEditChnSpaceCIF.cpp) and its user phrases, menus and
// full-screen editor (WsEditChnPhraseCIF.cpp).
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the editor's window lookup and settings, the edit field
// and edit area flat functions, the widget configuration and the window
// manager.
#pragma once

#include "CWsEdit.h"
#include "SysBase.h"
#include "WsEditChnCommonCIF.h"

// The edit window behind a handle: its window, type and editor.
struct ChnEdit {
  HWIN hWin = -1;
  VEZU::CWmWindow* pWin = nullptr;
  INT32 type = 0;
  CWsEdit* pEdit = nullptr;
};

// The REQUIRE report of a handle that is no live window; FALSE then.
BOOL ChnVerify(HWIN hWin, const char* expression = "__WsVerifyWindow(hWinEdit)",
               const char* format = "hWinEdit = %d\n");

// Fills e for an edit field or edit area; FALSE for other windows.
BOOL ChnLookup(HWIN hWin, ChnEdit& e);

// The front end's debug lines.
constexpr UINT32 kChnDebug = SYS_DEBUG_CODE(0x0400, MID_WINSET);

// The code of a key event that carries no key.
constexpr UINT16 kChnNoKey = 0xFFFF;
// Characters of a candidate phrase read from the engine.
constexpr int kChnPhraseMax = 256;

// The editor's selection settings as numbers (handles, indexes, flags).
int ChnGet(CWsEdit* p, WsEditSEAMode mode);
void ChnSet(CWsEdit* p, WsEditSEAMode mode, int value);

// The handset is built for a horizontal screen.
BOOL ChnLandscape();
BOOL ChnIsChineseMode(WsEditInputMode mode);
BOOL ChnIsHwrType(WsEditInputType type);

// The selection state back to "closed" in one go: focus, box (with bBox),
// selection, index digits off and the highlight `highlight`.
void ChnResetSelection(CWsEdit* p, BOOL bBox, int highlight);
// The spellings shown from the first.
void ChnSpellRange0(CWsEdit* p);
// Everything spelled dropped (the engine's clear key until it is empty).
void ChnClearAllSpelling(void* pIme);

// The selection state moved in steps the key procedures share:
// selection and index digits off at `highlight`; spelling going on (box
// and focus on, selection and index digits off); selection on with the
// index digits at `highlight`; a committed candidate (selection off,
// spelling range 0..0, at `highlight`); the highlight moved left (while
// above 0) or right (while below `last`) with the index digits on.
void ChnSelectOff(CWsEdit* p, int highlight);
void ChnSpellingOn(CWsEdit* p);
void ChnSelectOn(CWsEdit* p, int highlight);
void ChnAfterCommit(CWsEdit* p, int highlight);
void ChnHighlightLeft(CWsEdit* p);
void ChnHighlightRight(CWsEdit* p, int last);
// The error sound when the text has less room than `need`; TRUE then.
BOOL ChnNoRoom(const ChnEdit& e, int need = 1);
// Right at the end of the text a space (the error sound without room);
// TRUE when the editor goes on with the key.
BOOL ChnSpaceAtEnd(const ChnEdit& e, void* pIme);
// Down from the text into the box (an edit field, or an area's last
// line) with the highlight at `highlight`: FALSE; TRUE otherwise.
BOOL ChnDownFromText(const ChnEdit& e, int highlight);
// A held CLEAR while something is spelled: the choice left, or the
// spelling dropped; the release that follows is swallowed.
void ChnLongClear(CWsEdit* p, void* pIme);

// A key procedure's edit window, engine and key, and the selection state
// as the key found it (FALSE without a live edit window or an engine).
struct ChnKey {
  ChnEdit e;
  CWsEdit* p = nullptr;
  void* pIme = nullptr;
  UINT16 key = 0;
  BOOL bBox = FALSE;
  BOOL bFocus = FALSE;
  BOOL bSelect = FALSE;
  BOOL bIndex = FALSE;
};

BOOL ChnKeyStart(WmEvent* pEvent, ChnKey& k);
// CLEAR with the focus in the box (the predictive and handwriting
// methods): the choice left, or the last key spelled removed (FALSE); with
// nothing spelled, TRUE (the choice reset when the box is open).
BOOL ChnClearInBox(CWsEdit* p, void* pIme, BOOL bBox);

// The two key dispatches (the methods' and the handwriting's): the
// event's edit window, its editor, the event's type and key; the procedure of the event's kind
// (TRUE for another event); the IME space following the box the procedure opened or closed (TRUE
// when the closing said TRUE).
struct ChnDispatch {
  ChnEdit e;
  CWsEdit* p = nullptr;
  UINT16 type = 0;
  UINT16 key = 0;
};
BOOL ChnDispatchStart(WmEvent* pEvent, ChnDispatch& d);
BOOL ChnRunProcedure(const SChnModeEventHandler* h, WmState* pState, WmEvent* pEvent);
BOOL ChnSpaceFollowsBox(const ChnEdit& e, BOOL bBoxBefore, BOOL bShow);

HWIN ChnMainOf(HWIN hWin);
VEZU::CWmWindow* ChnParentOf(const ChnEdit& e);
INT32 ChnTypeOf(const VEZU::CWmWindow* p);
// The client rectangle of a window in screen coordinates.
WmRect ChnClientAbs(const VEZU::CWmWindow* p);
// The edit window (and its main window first with bMainToo) drawn and the
// main window shown.
void ChnDrawAndShow(HWIN hWinEdit, BOOL bMainToo);

// An edit area whose current text object (a picture in the text) has the
// focus: the object takes the keys.
BOOL ChnAreaObjectFocused(const ChnEdit& e);

// The edit kind's text length, cursor and room left.
int ChnTextLength(const ChnEdit& e);
int ChnCursorPos(const ChnEdit& e);
int ChnRemainLength(const ChnEdit& e);

// Shapes and fonts of the current screen mode (the window's when it is
// live).
INT32 ChnShape(HWIN hWin, INT32 id);
HFNT ChnFont(HWIN hWin, INT32 id);

// The procedures of the edit window's Chinese mode under the input method
// category (null in other modes), and those of a handwriting input type.
const SChnModeEventHandler* ChnHandlerOf(CWsEdit* p);
const SChnModeEventHandler* ChnHwrDrawHandlerOf(CWsEdit* p);
// The candidate row lists the recogniser's candidates: a handwriting input
// type with a recognition other than pinyin.
BOOL ChnHwrUsesList(CWsEdit* p);

// The method families (rows of WsEditChnCommonModes.def).
enum ChnKind : UINT8 {
#define CHN_KIND(kind, predictive, stroke, bpmf, keyMap, mapWhen) kind,
#include "WsEditChnCommonModes.def"
  kChnKindCount
};

// The work of the mode procedures (the rows of WsEditChnCommonModes.def
// name them): a family's long press and release, its box drawn, and the
// handwriting methods' (bPhrases: the predicted phrases may be listed).
BOOL ChnLongPress(WmEvent* pEvent, ChnKind kind);
BOOL ChnRelease(WmEvent* pEvent, ChnKind kind);
BOOL ChnDrawBox(HWIN hWinEdit, ChnKind kind);
BOOL ChnHwrLongPress(WmEvent* pEvent);
BOOL ChnHwrRelease(WmEvent* pEvent);
BOOL ChnHwrDrawBox(HWIN hWinEdit, BOOL bPhrases);
// The plain methods' candidate page: as many as the box shows.
void ChnNptiPage(HWIN hWinEdit, void* pIme);
