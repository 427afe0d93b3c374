// The Chinese input front end's user phrases, menus and full-screen editor
// (WsEditChnPhraseCIF.h): the add-phrase popup and its key handlers, the
// deletion of a user phrase, the input-mode menu, the option menu of the
// LS_OPTION_MENU style, and the full-screen editor with its option menu,
// sub-menus, copying back, rotation and keypad launch.
//
// File-static state: the add-phrase popup's record (one popup at a time),
// the records of the edit windows the front end works for (menus, editor,
// operations; found again by handle and editor, dropped when the window is
// gone) and the edit windows the menus and full-screen areas belong to,
// and the soft-key bitmaps of the full-screen editor (loaded on first use
// and kept). Everything runs on the window system's task.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the front end's dispatch (WsEditChnCommonCIF.h), the
// edit field, edit area, popup, menu box, message box, main window,
// effect and simple-window flat functions, the engine's user phrase
// dictionary, the string and bitmap resources and the NV items.
#include "WsEditChnPhraseCIF.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "CWsEditAddWordPopup.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsMenuBox.h"
#include "CWsMessageBox.h"
#include "CWsPopup.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsConfig.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditDeprecated.h"
#include "WsEditFieldCIF.h"
#include "WsEditSymbolPopupCIF.h"
#include "WsEffectCIF.h"
#include "WsMainCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsMessageBoxCIF.h"
#include "WsPopupCIF.h"
#include "WsSimpleCIF.h"
#include "WsWinSetFunction.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"
#include "wmtext/WmText.h"

namespace {

// Filled in by gChnPhStaticInit during static initialisation and null until then. The helpers
// below use it without testing it, so no static constructor in another source file may call into
// this code.
VEZU::CWmWindowManager* chnPhManager = nullptr;

// Its one global object exists for the constructor's side effect: it fetches the manager's
// instance before any handler here can run.
struct ChnPhStaticInit {
  ChnPhStaticInit() { chnPhManager = VEZU::CWmWindowManager::GetInstance(); }
} gChnPhStaticInit;

constexpr UINT32 kChnPhDebug = SYS_DEBUG_CODE(0x0400, MID_WINSET);

// Style bits and notifications of the edit widgets this file reads or
// sends (their values).
constexpr INT32 kChnPhAreaAutoResize = 0x40000000;
// This is the sign bit, so as an INT32 the value is negative. Test it with != 0 or ==, because a
// test for > 0 would miss a window that has it.
constexpr INT32 kChnPhAreaFileName = static_cast<INT32>(0x80000000u);
constexpr UINT16 kChnPhAreaNotifyVkeypadPrecheck = 0x080F;
constexpr UINT16 kChnPhAreaNotifyModeMenuCreating = 0x0823;
constexpr UINT16 kChnPhAreaNotifyModeMenuCreated = 0x0824;

// Sizes of the add-phrase popup.
constexpr int kChnPhPhraseMax = 32;
constexpr int kChnPhFieldHeight = 36;
// Added to the height of the selection box to give the height of the whole popup.
constexpr int kChnPhPopupExtra = 71;

// The saved-phrase sound (silent while NV_SI_MODE_KEYPAD_VOLUME is -1).
constexpr INT32 kChnPhSavedSound = 39;

// ---- Records ----------------------------------------------------------------------------

struct ChnPhEditRec {
  // A record matches only when both handle and editor agree. A handle that now stands for another
  // editor therefore does not pick up the menu state left by the earlier one.
  HWIN hWin = -1;
  const CWsEdit* pEdit = nullptr;
  // In the handle members -1 stands for "no such window". The code that closes a menu or a
  // full-screen area has to put it back.
  WsEditChnMenuInfo info{-1, -1, -1, FALSE, FALSE, -1};
};

// With 16 records for live windows the next new one pushes out the record in slot 0, together with
// its handles and flags.
constexpr int kChnPhRecMax = 16;
ChnPhEditRec gChnPhRecs[kChnPhRecMax];

// A menu box or full-screen area and the edit window it belongs to; a
// secondary menu box also its primary.
struct ChnPhOwner {
  HWIN hWin = -1;
  HWIN hOwner = -1;
  // Set only for the sub-menus of the full-screen option menu. It is what lets their notify
  // handler close the primary box or give the focus back to it.
  HWIN hPrimary = -1;
};

constexpr int kChnPhOwnerMax = 16;
ChnPhOwner gChnPhOwners[kChnPhOwnerMax];

// The add-phrase popup (one at a time).
struct ADDNEWPHRASEINFO {
  HWIN hWinPreMain = -1;
  HWIN hWinPopup = -1;
  HWIN hWinEditField = -1;
  HWIN hWinPreEdit = -1;
  BOOL bLongStar = FALSE;  // a long '*' happened; its release is swallowed
};
// Both creation and closing write this record. A popup destroyed in some other way leaves its
// handles here, which is why the two getters below check them with the manager before handing them
// out.
ADDNEWPHRASEINFO stANPInfo;

// Soft-key bitmaps of the full-screen editor and its title bitmap.
WmBitmap* gpbmSK_Option = nullptr;
WmBitmap* gpbmSK_OptionFC = nullptr;
WmBitmap* gpbmSK_Back = nullptr;
WmBitmap* gpbmSK_BackFC = nullptr;
// The load may have failed, so the title bitmap is tested for null before it is set on the main
// window.
WmBitmap* gpbmFSTitle = nullptr;

// The edit window behind hWin (edit field or edit area), when it is live.
BOOL ChnPhLookup(HWIN hWin, ChnEdit& e) {
  // The validity test comes first, so a handle the manager does not know ends in FALSE without
  // reaching ChnLookup. Callers pass the result of an owner lookup straight in, including the -1
  // that says "no owner".
  return chnPhManager->IsWindowValid(hWin) && ChnLookup(hWin, e);
}

BOOL ChnPhIsArea(const ChnEdit& e) { return e.type == WINDOW_EDITAREA; }

// Finds the window's record or makes a fresh one, so a caller always gets a record. The pointer
// leads into gChnPhRecs itself: a later call for another window may shift or reuse the slots, so
// fetch the record again after running code that may have made or destroyed edit windows.
WsEditChnMenuInfo* ChnPhInfo(const ChnEdit& e) {
  ChnPhEditRec* pFree = nullptr;
  for (ChnPhEditRec& r : gChnPhRecs) {
    if (r.hWin == e.hWin && r.pEdit == e.pEdit) return &r.info;
    // Records of dead windows are cleared on the way, and the first free slot is remembered. The
    // loop does not stop there, because the matching record may still follow in a later slot.
    if (r.hWin == -1 || !chnPhManager->IsWindowValid(r.hWin)) {
      r = ChnPhEditRec{};
      if (pFree == nullptr) pFree = &r;
    }
  }
  if (pFree == nullptr) {
    // Every slot holds a live edit window: the oldest record gives way.
    for (int i = 0; i + 1 < kChnPhRecMax; i++) gChnPhRecs[i] = gChnPhRecs[i + 1];
    pFree = &gChnPhRecs[kChnPhRecMax - 1];
  }
  *pFree = ChnPhEditRec{};
  pFree->hWin = e.hWin;
  pFree->pEdit = e.pEdit;
  return &pFree->info;
}

// Finds the record of a menu box or full-screen area. A record counts only while both the window
// and its owner live; otherwise it is cleared and the answer is null, so a menu that outlived its
// edit window has no owner. Free slots hold -1 as their handle, hence the test that keeps a search
// for -1 from matching one.
ChnPhOwner* ChnPhOwnerOf(HWIN hWin) {
  for (ChnPhOwner& o : gChnPhOwners)
    if (o.hWin == hWin && hWin != -1) {
      if (!chnPhManager->IsWindowValid(hWin) || !chnPhManager->IsWindowValid(o.hOwner)) {
        o = ChnPhOwner{};
        return nullptr;
      }
      return &o;
    }
  return nullptr;
}

// Records the owner of hWin, replacing an earlier record of the same window, so a window has one
// record at most. Like ChnPhInfo it clears dead records while it searches.
void ChnPhSetOwner(HWIN hWin, HWIN hOwner, HWIN hPrimary = -1) {
  ChnPhOwner* pSlot = nullptr;
  for (ChnPhOwner& o : gChnPhOwners) {
    if (o.hWin == hWin || o.hWin == -1 || !chnPhManager->IsWindowValid(o.hWin)) {
      if (o.hWin != hWin) o = ChnPhOwner{};
      // The window's own slot wins over the first free one. With slot 2 free and slot 5 holding
      // hWin, pSlot is first slot 2 and then slot 5, so no second record for hWin arises.
      if (pSlot == nullptr || o.hWin == hWin) pSlot = &o;
    }
  }
  if (pSlot == nullptr) {
    // The table is full of live windows: the record in slot 0 is lost and the last slot becomes
    // free.
    for (int i = 0; i + 1 < kChnPhOwnerMax; i++) gChnPhOwners[i] = gChnPhOwners[i + 1];
    pSlot = &gChnPhOwners[kChnPhOwnerMax - 1];
  }
  *pSlot = ChnPhOwner{hWin, hOwner, hPrimary};
}

// Called when a window is closed on purpose. Handles without a record, -1 included, change
// nothing.
void ChnPhForgetOwner(HWIN hWin) {
  for (ChnPhOwner& o : gChnPhOwners)
    if (o.hWin == hWin) o = ChnPhOwner{};
}

// A string resource; an empty text when it is missing.
MCHAR* ChnPhStr(int id) {
  // Static, so the pointer stays good after the return. The same buffer is shared by all missing
  // strings, so callers must only read what they get.
  static MCHAR empty[1] = {0};
  MCHAR* p = RsrcLoadString(id);
  return p != nullptr ? p : empty;
}

HWIN ChnPhMainOf(HWIN hWin) { return chnPhManager->GetMainWindowHandle(hWin); }

// Accepts -1 and handles of windows already gone, so the closing paths can call it without
// tracking what a parent's destruction has already taken along.
void ChnPhDestroy(HWIN hWin) {
  if (hWin != -1 && chnPhManager->IsWindowValid(hWin))
    WmManagerDestroyWindow(chnPhManager, hWin, TRUE, FALSE);
}

void ChnPhFocus(HWIN hWin) {
  if (chnPhManager->IsWindowValid(hWin)) chnPhManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
}

void ChnPhDraw(HWIN hWin) {
  if (chnPhManager->IsWindowValid(hWin)) chnPhManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
}

void ChnPhShow(HWIN hWin) {
  if (chnPhManager->IsWindowValid(hWin)) chnPhManager->ShowWindow(hWin);
}

// The edit window drawn in its main window, which is drawn first when
// bMain, and the main window shown.
void ChnPhRedraw(HWIN hWinEdit, BOOL bMain) {
  // The main window's handle is fetched before anything is drawn. The main window is drawn first
  // because the edit window lies in it and would otherwise be painted over.
  const HWIN hMain = ChnPhMainOf(hWinEdit);
  if (bMain) ChnPhDraw(hMain);
  ChnPhDraw(hWinEdit);
  ChnPhShow(hMain);
}

WsEditCategory ChnPhCategory(const ChnEdit& e) {
  // Starts at 0, so a getter that writes nothing leaves a category without any mode bit.
  WsEditCategory category = 0;
  if (ChnPhIsArea(e))
    WsGetEditAreaCategory(e.hWin, &category);
  else
    WsGetEditFieldCategory(e.hWin, &category);
  return category;
}

int ChnPhLanguage(const ChnEdit& e) {
  return ChnPhIsArea(e) ? WsGetEditAreaLanguage(e.hWin) : WsGetEditFieldLanguage(e.hWin);
}

// Takes the kind as a flag rather than a ChnEdit, so a caller that has already looked the window
// up does not do so again. ChnPhSetMode follows the same pattern.
BOOL ChnPhSetLanguage(HWIN hWin, BOOL bArea, int language) {
  return bArea ? WsSetEditAreaLanguage(hWin, language) : WsSetEditFieldLanguage(hWin, language);
}

BOOL ChnPhSetMode(HWIN hWin, BOOL bArea, WsEditInputMode mode) {
  return bArea ? WsSetEditAreaInputMode(hWin, mode) : WsSetEditFieldInputMode(hWin, mode);
}

// The editor's letter mode (small 0, shift 1, capital 2) with its indicator.
BOOL ChnPhSetLetterMode(HWIN hWin, int letterMode) {
  // Looks the editor up from the handle, so it serves fields and areas alike. Without an editor
  // nothing changes and the answer is FALSE.
  WsEditWindowInfo info;
  if (!CWsEdit::GetEditWindowInfo(hWin, info) || info.pEdit == nullptr) return FALSE;
  return info.pEdit->ChangeLetterModeAndIndicator((WsEditLetterMode)letterMode);
}

// Notifies the edit window from itself.
void ChnPhNotifySelf(HWIN hWin, UINT16 code) {
  // The window is both sender and target, and the notification carries no parameters beyond its
  // code.
  chnPhManager->NotifyWindow(hWin, hWin, code, 0, 0, nullptr);
}

// The text of an edit window into a new buffer (the caller frees it with
// delete[]); null when no memory is left.
MCHAR* ChnPhText(const ChnEdit& e) {
  const int limit =
      ChnPhIsArea(e) ? WsGetEditAreaLimitLength(e.hWin) : WsGetEditFieldLimitLength(e.hWin);
  // Room for the text limit and a terminator: a limit of 100 gives 101 characters, of which the
  // getter may fill 100. A limit of 0 or less gives a single character, which is an empty text.
  const int size = (limit > 0 ? limit : 0) + 1;
  MCHAR* buf = new (std::nothrow) MCHAR[(size_t)size];
  if (buf == nullptr) return nullptr;
  // An empty string from the start, so a getter that writes nothing does not leave the caller
  // reading raw memory.
  buf[0] = 0;
  if (ChnPhIsArea(e))
    WsGetEditAreaText(e.hWin, buf, size - 1);
  else
    WsGetEditFieldText(e.hWin, buf, size - 1);
  // The last character is set to the terminator whatever the getter did, so loops such as the
  // comparison in __WsCopyEditChnCommonAttachedEditToOwner have an end.
  buf[size - 1] = 0;
  return buf;
}

}  // namespace

// Null when the handle is no live edit field or area, so callers test the result. For a live one
// without a record a fresh record is made, which makes this a way to fetch the state again after
// events have run.
WsEditChnMenuInfo* __WsGetEditChnCommonMenuInfo(HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnPhLookup(hWinEdit, e)) return nullptr;
  return ChnPhInfo(e);
}

// Answers for one step only. A menu of the full-screen editor leads to the area, and a second call
// with the area leads to the source edit window. -1 means that there is no record or that one of
// the two windows is gone.
HWIN __WsGetEditChnCommonOwnerEdit(HWIN hWin) {
  const ChnPhOwner* o = ChnPhOwnerOf(hWin);
  return o != nullptr ? o->hOwner : -1;
}

// ====================================================================================
// User phrase dictionary
// ====================================================================================

namespace {

// Key events of the popup's field come to these handlers first, and what they do not handle is
// passed on to the next listener. The row with 0xFFFF and a null procedure ends the table, as in
// the other event maps here.
WmEventMapEntry __gAddNewPhraseEventMap[] = {
    {EV_KEY_PRESSED, EV_KEY_PRESSED, WsEditCommonAddNewPhraseKeyPressed},
    {EV_KEY_LONGPRESSED, EV_KEY_LONGPRESSED, WsEditCommonAddNewPhraseLongPressed},
    {EV_KEY_RELEASED, EV_KEY_RELEASED, WsEditCommonAddNewPhraseKeyReleased},
    {EV_DESTROY, EV_DESTROY, WsEditCommonAddNewPhraseDestroyed},
    {0xFFFF, 0xFFFF, nullptr},
};

// The checks both dictionary operations start with: live windows, the main
// window the edit's own, the edit a field or an area.
BOOL ChnPhUdbStart(HWIN hWinMain, HWIN hWinEdit, ChnEdit& e) {
  // Dead handles are reported through ChnVerify. A window of another kind, or an edit window that
  // belongs to a different main window, is refused with a plain FALSE.
  if (!ChnVerify(hWinMain, "__WsVerifyWindow(hWinMain)", "hWinMain = %d\n")) return FALSE;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hWinEdit = %d\n")) return FALSE;
  if (!ChnPhLookup(hWinEdit, e)) return FALSE;
  return ChnPhMainOf(hWinEdit) == hWinMain;
}

// Looks the record up anew instead of taking a pointer, because the edit window may have been
// destroyed while the popup or a modal box was up. Then nothing happens.
void ChnPhEndUdb(HWIN hWinEdit) {
  if (WsEditChnMenuInfo* p = __WsGetEditChnCommonMenuInfo(hWinEdit)) p->bActiveEditUDB = FALSE;
}

}  // namespace

HWIN __WsGetEditChnCommonAddNewPhrasePopup() {
  return chnPhManager->IsWindowValid(stANPInfo.hWinPopup) ? stANPInfo.hWinPopup : -1;
}

HWIN __WsGetEditChnCommonAddNewPhraseField() {
  return chnPhManager->IsWindowValid(stANPInfo.hWinEditField) ? stANPInfo.hWinEditField : -1;
}

// Opens the popup in steps that depend on each other: flag, popup, field, input mode, and last the
// engine's phrase editing. A failure to create the popup or the field takes the flag back. A
// successful return leaves bActiveEditUDB set until one of the closing paths clears it.
BOOL WsCreateEditChnCommonAddtoUDB(HWIN hWinMain, HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnPhUdbStart(hWinMain, hWinEdit, e)) return FALSE;
  WsEditChnMenuInfo* pInfo = ChnPhInfo(e);
  pInfo->bActiveEditUDB = TRUE;
  const WsEditInputMode mode = e.pEdit->GetInputMode();
  // Starts from an empty record, so a '*' still marked as held in an earlier popup cannot swallow
  // a release in this one.
  stANPInfo = ADDNEWPHRASEINFO{};
  stANPInfo.hWinPreEdit = hWinEdit;
  stANPInfo.hWinPreMain = hWinMain;
  VEZU::CWmWindow* pMain = chnPhManager->GetWindow(hWinMain);
  WmScreenMetrics metrics{0, 0};
  chnPhManager->GetScreenMetrics(metrics, SCREEN_0);
  const int w = pMain->GetClientRect().w - 5;
  const int h = WsGetEditChnCommonSelBoxHeight() + kChnPhPopupExtra;
  // Puts the popup's bottom edge on the top of the soft-key bar. With a screen of 400, a bar of 30
  // and a selection box of 60, h is 60 + 71 = 131 and y is 400 - 30 - 131 = 239, so the popup ends
  // at 370.
  const int y = metrics.screenH - CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT) - h;
  const HWIN hPopup = WsCreatePopup(hWinMain,
                                    POPUP_STYLE_IN_SELBOX | POPUP_STYLE_FREE_POS |
                                        POPUP_STYLE_NORMAL_TITLE | POPUP_STYLE_BUTTON_TWO,
                                    0, y, w, h, nullptr);
  if (hPopup == -1) {
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonAddtoUDB: WsCreatePopup() failed\n");
    pInfo->bActiveEditUDB = FALSE;
    return FALSE;
  }
  stANPInfo.hWinPopup = hPopup;
  WsSetPopupTitle(hPopup, ChnPhStr(1677));
  const int fieldW = chnPhManager->GetWindow(hPopup)->GetClientRect().w;
  const HWIN hField =
      WsCreateEditField(hPopup, 1, 0, 0, fieldW, kChnPhFieldHeight, __gAddNewPhraseEventMap);
  if (hField == -1) {
    // The popup is of no use without its field, so it goes too, and its handle is cleared so that
    // the getters do not report it.
    ChnPhDestroy(hPopup);
    stANPInfo.hWinPopup = -1;
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonAddtoUDB: WsCreateEditField() failed\n");
    pInfo->bActiveEditUDB = FALSE;
    return FALSE;
  }
  stANPInfo.hWinEditField = hField;
  // The same limit sizes the buffer in ChnPhSavePhrase. Raise both together through the constant.
  WsSetEditFieldLimitLength(hField, kChnPhPhraseMax);
  WsSetPopupButtonText(hPopup, POPUP_BUTTON_LEFT, ChnPhStr(1677));
  WsSetPopupButtonText(hPopup, POPUP_BUTTON_RIGHT, ChnPhStr(1797));
  WsDrawPopupButton(hPopup);
  WsShowPopupButton(hPopup);
  ChnPhFocus(hField);
  ChnPhDraw(hWinMain);
  // The field takes over the mode the source edit had on entry, so the phrase is spelled with the
  // same method.
  WsSetEditChnCommonInputMode(hField, mode, FALSE);
  ChnEdit f;
  // This is the engine state of the popup's field, not that of the source edit. Phrase editing is
  // started on it, and the left soft key later saves through the same state.
  void* pIme = ChnPhLookup(hField, f) ? f.pEdit->GetImeState() : nullptr;
  if (WmImeCPIsUDBEditActive(pIme))
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonAddtoUDB :  T9CPIsUDBEditActive TRUE \n");
  _WmImeCHNGetUdbValue(pIme);
  ChnPhDraw(hField);
  ChnPhShow(hWinMain);
  // Comes after the field has its mode. ChnPhSavePhrase asks whether phrase editing is active and
  // saves nothing if it is not.
  WmImeStartCPUdbEdit(pIme);
  WmImeT9CPNoClearUDBbit(pIme, 1);
  return TRUE;
}

// Shared by the clear key and both soft keys. It destroys the popup, clears the handles, returns
// the focus to the source edit and clears its flag, and then draws the main window before the
// edit. The handles are checked in the helpers, so a popup or edit already gone does no harm here.
BOOL __WsEditCommonAddNewPhraseClose() {
  ChnPhDestroy(stANPInfo.hWinPopup);
  stANPInfo.hWinPopup = -1;
  stANPInfo.hWinEditField = -1;
  ChnPhFocus(stANPInfo.hWinPreEdit);
  ChnPhEndUdb(stANPInfo.hWinPreEdit);
  ChnPhDraw(stANPInfo.hWinPreMain);
  ChnPhDraw(stANPInfo.hWinPreEdit);
  ChnPhShow(stANPInfo.hWinPreMain);
  return TRUE;
}

namespace {

// The save of the phrase typed in the popup's field (left soft key).
void ChnPhSavePhrase(HWIN hField, void* pIme) {
  // Phrase editing that is not active is cancelled, and the field's text is neither saved nor
  // inserted.
  if (!WmImeCPIsUDBEditActive(pIme)) {
    WmImeCancelCPUdbEdit(pIme);
    return;
  }
  // Zero-filled and one longer than the field's limit, so 32 characters still leave a terminator
  // for WmStrlen.
  MCHAR text[kChnPhPhraseMax + 1] = {0};
  WsGetEditFieldText(hField, text, kChnPhPhraseMax);
  const int len = WmStrlen(text);
  WmImeSaveCPUdbEntry(pIme, text, len);
  // The message, the sound and the insertion follow only when the dictionary was written and the
  // field was not empty.
  if (WmImeCPWriteCUdbData(pIme) != 0 && len > 0) {
    WsCreateModalMessageBoxEx(stANPInfo.hWinPreMain, MESSAGEBOX_ICON_INFO, 2000, nullptr,
                              ChnPhStr(385), ChnPhStr(72), nullptr, nullptr);
    if (NvGetInt(NV_SI_MODE_KEYPAD_VOLUME) != -1)
      __AppSndPlayEffectSound(kChnPhSavedSound, nullptr, nullptr, TRUE);
    ChnEdit pre;
    if (ChnPhLookup(stANPInfo.hWinPreEdit, pre)) {
      const int room = ChnPhIsArea(pre) ? WsGetEditAreaRemainLength(pre.hWin)
                                        : WsGetEditFieldRemainLength(pre.hWin);
      // The phrase goes into the source edit whole or not at all. With room for 5 and a phrase of
      // 6 a warning appears and the text stays as it was, while the dictionary keeps the phrase.
      if (room >= len) {
        if (ChnPhIsArea(pre))
          WsInsertEditAreaText(pre.hWin, text);
        else
          WsInsertEditFieldText(pre.hWin, text);
      } else {
        WsCreateModalMessageBoxEx(stANPInfo.hWinPreMain, MESSAGEBOX_ICON_WARNING, 2000, nullptr,
                                  ChnPhStr(1779), ChnPhStr(72), nullptr, nullptr);
      }
    }
    ChnPhEndUdb(stANPInfo.hWinPreEdit);
  }
}

// The popup's field and its engine state from a key event of the field.
BOOL ChnPhPhraseField(WmEvent* pEvent, ChnEdit& f) {
  // Fails for a missing event and for a field that is no longer live. The three key handlers then
  // return TRUE without touching the record.
  if (pEvent == nullptr) return FALSE;
  return ChnPhLookup(pEvent->key.hDestWindow, f);
}

BOOL ChnPhNext(WmState* pState, WmEvent* pEvent) {
  // The window is looked up at the time of the call. If it is gone, the answer is FALSE and no
  // listener runs.
  VEZU::CWmWindow* pWin = chnPhManager->GetWindow(pEvent->key.hDestWindow);
  return pWin != nullptr ? pWin->CallNextListener(pState, *pEvent) : FALSE;
}

}  // namespace

// Decides what a key does in the popup. The end key and the soft keys close it, clear closes it
// unless the front end needs the key, '#' and '*' are dropped, and the rest goes on to the front
// end, which spells with it.
BOOL WsEditCommonAddNewPhraseKeyPressed(WmState* pState, WmEvent* pEvent) {
  ChnEdit f;
  if (!ChnPhPhraseField(pEvent, f)) return TRUE;
  const UINT16 key = pEvent->key.keyCode;
  // The handler can also be given a long-press event. Of those only clear goes further.
  if (pEvent->key.type == EV_KEY_LONGPRESSED && key != VK_HP_CLEAR) return TRUE;
  switch (key) {
    case VK_HP_END: {
      // The next listener gets the key while the field still exists. After that the popup goes
      // without the focus change and redraw of __WsEditCommonAddNewPhraseClose, and ChnPhEndUdb
      // copes with an edit window that has gone meanwhile.
      ChnPhNext(pState, pEvent);
      ChnPhDestroy(stANPInfo.hWinPopup);
      stANPInfo.hWinPopup = -1;
      stANPInfo.hWinEditField = -1;
      ChnPhEndUdb(stANPInfo.hWinPreEdit);
      return TRUE;
    }
    case VK_HP_CLEAR:
      // Clear belongs to the front end while it spells in the field;
      // otherwise it leaves the popup.
      if (WsIsEditChnCommonInputModeActive(f.hWin, 0, key)) return ChnPhNext(pState, pEvent);
      return __WsEditCommonAddNewPhraseClose();
    // The long-press and release handlers drop '#' too, so the front end sees none of its events.
    // For '*' the release after a short press does go on.
    case '#':
    case '*':
      return TRUE;
    case VK_HP_LEFTEASY:
      // Saving must come before closing, because it reads the text from the field and uses the
      // field's engine state, and both go with the popup.
      ChnPhSavePhrase(f.hWin, f.pEdit->GetImeState());
      return __WsEditCommonAddNewPhraseClose();
    case VK_HP_RIGHTEASY:
      return __WsEditCommonAddNewPhraseClose();
    default:
      ChnPhNext(pState, pEvent);
      return TRUE;
  }
}

BOOL WsEditCommonAddNewPhraseLongPressed(WmState* pState, WmEvent* pEvent) {
  ChnEdit f;
  if (!ChnPhPhraseField(pEvent, f)) return TRUE;
  const UINT16 key = pEvent->key.keyCode;
  if (key == '*') {
    // Remembered for the release handler. Without it the release after a held '*' would look like
    // that of a short press and be passed on.
    stANPInfo.bLongStar = TRUE;
    return TRUE;
  }
  if (key == '#') return TRUE;
  ChnPhNext(pState, pEvent);
  return TRUE;
}

BOOL WsEditCommonAddNewPhraseKeyReleased(WmState* pState, WmEvent* pEvent) {
  ChnEdit f;
  if (!ChnPhPhraseField(pEvent, f)) return TRUE;
  const UINT16 key = pEvent->key.keyCode;
  if (key == '*' && stANPInfo.bLongStar) {
    // Cleared at the release, so the next short '*' is passed on again.
    stANPInfo.bLongStar = FALSE;
    return TRUE;
  }
  if (key == '#') return TRUE;
  // In Pinyin mode the release of '1' goes no further while no candidate is being selected and no
  // spelling is active. Once either holds, the front end gets it.
  if (key == '1' && f.pEdit->GetInputMode() == EDIT_INPUTMODE_CHINESE_Pinyin &&
      !WsIsEditChnCommonSelectChar(f.hWin) &&
      WmImeCPGetIsSpellActiveMode(f.pEdit->GetImeState()) == 0)
    return TRUE;
  ChnPhNext(pState, pEvent);
  return TRUE;
}

// Leaves stANPInfo alone: the paths that close the popup clear its handles themselves, and some
// still need the source edit's handle afterwards.
BOOL WsEditCommonAddNewPhraseDestroyed(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  (void)pEvent;
  return TRUE;
}

// Deletes the highlighted candidate from the user phrases after a question. TRUE means that the
// user agreed, even if the engine then refused the deletion; FALSE means a failed check or a
// declined question.
BOOL WsDeleteEditChnCommonFromUDB(HWIN hWinMain, HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnPhUdbStart(hWinMain, hWinEdit, e)) return FALSE;
  void* pIme = e.pEdit->GetImeState();
  // A phrase can be named only while the selection box is open and a candidate is being selected,
  // since the highlight is what picks it.
  if (!WsIsDrawCHNInputBox(hWinEdit) || !WsIsEditChnCommonSelectChar(hWinEdit) || pIme == nullptr)
    return FALSE;
  const UINT8* pHigh = e.pEdit->GetSEAMode(SEAM_nChnSelectionBoxX);
  INT32 highlight = -1;
  // The setting comes back as a pointer to bytes, so the number is copied out, which makes no
  // demand on the pointer's alignment.
  if (pHigh != nullptr) memcpy(&highlight, pHigh, sizeof(highlight));
  WsEditChnMenuInfo* pInfo = ChnPhInfo(e);
  pInfo->bActiveEditUDB = TRUE;
  WmImeCPIsUDBEditActive(pIme);
  WmImeUdbSetCurSelectionPos(pIme, highlight);
  // The question names the phrase: the format string takes it in the local
  // code, and the result comes back as the box's title.
  MCHAR phrase[WM_IME_CHN_PHRASE_MAX] = {0};
  _WmImeCHNGetPhraseofPage(pIme, highlight, phrase, WM_IME_CHN_PHRASE_MAX);
  _WmImeCHNGetPhraseLenofPage(pIme, highlight);
  char local[768];
  WmConvert2LCode(local, (INT32)sizeof(local), phrase);
  char format[256];
  WmConvert2LCode(format, (INT32)sizeof(format), ChnPhStr(1790));
  // The format is the resource's own text with one string conversion; a
  // text without a "%s" takes the phrase after it.
  char formatted[1024];
  // The resource text serves as a format only if its first '%' begins "%s" and no '%' follows it,
  // so snprintf cannot look for an argument it was not given. "Delete %s?" is used as it is. "100%
  // %s" fails the test, because its first '%' is another one, and the phrase is put after it.
  const char* at = strstr(format, "%s");
  if (at != nullptr && strchr(at + 2, '%') == nullptr && strchr(format, '%') == at)
    snprintf(formatted, sizeof(formatted), format, local);
  else
    snprintf(formatted, sizeof(formatted), "%s %s", format, local);
  MCHAR title[512];
  WmConvert2PCode(title, (INT32)sizeof(title), formatted);
  const int answer = WsCreateModalMessageBox(hWinMain, MESSAGEBOX_STYLE_YESNO,
                                             MESSAGEBOX_ICON_DIALOG, 0, title, ChnPhStr(1800));
  // The middle button counts as a yes like the left one. Everything else, including a box closed
  // without a choice, leaves the phrase in place.
  if (answer == MESSAGEBOX_NOTIFY_LEFT || answer == MESSAGEBOX_NOTIFY_MID) {
    WmImeCPIsUDBEditActive(pIme);
    // Set again just before the deletion. The modal box ran in between, and the entry removed has
    // to be the one its question named.
    WmImeUdbSetCurSelectionPos(pIme, highlight);
    // Zero is the engine's success here. On another result no message appears, but the window is
    // redrawn and the flag cleared all the same.
    if (WmImeUdbDeleteEntry(pIme) == 0)
      WsCreateModalMessageBoxEx(hWinMain, MESSAGEBOX_ICON_CONFIRM, 2000, nullptr, ChnPhStr(383),
                                ChnPhStr(72), nullptr, nullptr);
    ChnPhRedraw(hWinEdit, TRUE);
    ChnPhEndUdb(hWinEdit);
    return TRUE;
  }
  ChnPhEndUdb(hWinEdit);
  return FALSE;
}

// ====================================================================================
// Input-mode menu
// ====================================================================================

namespace {

WmEventMapEntry __gEditChnLangMenuEventMap[] = {
    {EV_NOTIFY, EV_NOTIFY, WsEditChnCommonLangMenuNotify},
    {0xFFFF, 0xFFFF, nullptr},
};

constexpr int kChnPhModeMenuStyle = 1025;

// The menu item of an input mode, -1 for none.
int ChnPhModeItem(WsEditInputMode mode) {
  // A mode without a case of its own gives -1, and the menu then opens without a preselected item.
  switch (mode) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      return IDM_WS_S_PINYIN;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      return IDM_WS_S_STROKE;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      return IDM_WS_T_STROKE;
    case EDIT_INPUTMODE_NUMERIC:
      return IDM_WS_NUMERIC;
    case EDIT_INPUTMODE_SYMBOL:
      return IDM_WS_SYMBOL;
    case EDIT_INPUTMODE_T9:
      return IDM_WS_T9;
    case EDIT_INPUTMODE_ALPHA:
      return IDM_WS_ABC;
    default:
      return -1;
  }
}

// The menu box of a notify or key event, and the edit window it belongs
// to; FALSE when either is gone.
BOOL ChnPhMenuAndEdit(WmEvent* pEvent, HWIN* phMenu, ChnEdit& e) {
  if (pEvent == nullptr) return FALSE;
  // The notify member is read for key events as well, since the menu's key handler uses this
  // function too. That relies on hDestWindow having the same place in both event kinds.
  const HWIN hMenu = pEvent->notify.hDestWindow;
  if (!ChnVerify(hMenu, "__WsVerifyWindow(hWinMenu)", "hWinMenu = %d\n")) return FALSE;
  VEZU::CWmWindow* pMenu = chnPhManager->GetWindow(hMenu);
  if (!ASSERT_TEXT(pMenu->GetWindowType() == WINDOW_MENUBOX,
                   "pMenuBoxInfo->type == WINDOW_MENUBOX"))
    return FALSE;
  *phMenu = hMenu;
  // The owner comes from the table, so a menu whose edit window has been destroyed ends in FALSE
  // here and its handler does nothing more.
  return ChnPhLookup(__WsGetEditChnCommonOwnerEdit(hMenu), e);
}

// The symbol popup of the edit closed before the mode leaves symbol.
void ChnPhCloseSymbolPopup(const ChnEdit& e) {
  // The text is treated while the popup still exists. Then the popup goes, its handle is cleared
  // so that nobody takes it for open, and the edit window is told with the code of its own kind.
  if (MCHAR* text = WsGetEditTextData(e.hWin)) WsEditConvertSymbolChartoCR(text);
  ChnPhDestroy(e.pEdit->GetSymbolPopupHandle());
  e.pEdit->SetSymbolPopupHandle(-1);
  ChnPhNotifySelf(e.hWin, ChnPhIsArea(e) ? EDITAREA_NOTIFY_SYMBOLBOX_CLOSED
                                         : EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED);
}

void ChnPhSea(CWsEdit* p, WsEditSEAMode mode, int value) {
  // The setter takes the address of the value, and the size it stands for depends on the setting:
  // one byte for the backup mode, an INT32 for the others. A new byte-sized setting would need its
  // own branch here.
  INT32 v = value;
  UINT8 b = (UINT8)value;
  if (mode == SEAM_backupModeForNumber)
    p->SetSEAMode(mode, &b);
  else
    p->SetSEAMode(mode, &v);
}

}  // namespace

BOOL _WsCreateEditChnInputModeMenu(HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnPhLookup(hWinEdit, e)) return FALSE;
  const BOOL bArea = ChnPhIsArea(e);
  // Sent before the menu exists. The matching "created" notification follows at the end once the
  // menu is shown, and the failure returns skip it.
  ChnPhNotifySelf(
      hWinEdit, bArea ? kChnPhAreaNotifyModeMenuCreating : EDITFIELD_NOTIFY_INPUTMODEMENU_CREATING);
  const HWIN hMain = ChnPhMainOf(hWinEdit);
  const HWIN hMenu = WsCreateMenuBox(hMain, kChnPhModeMenuStyle, nullptr, MENUBOX_ALIGN_CENTER,
                                     __gEditChnLangMenuEventMap);
  if (hMenu == -1) {
    SysDebugPrintf(kChnPhDebug, "_WsCreateEditChnInputModeMenu: create language menu failed\n");
    return FALSE;
  }
  // Recorded before the menu can send anything, because its notify handler finds the edit window
  // through this record alone.
  ChnPhSetOwner(hMenu, hWinEdit);
  const int language = ChnPhLanguage(e);
  const WsEditCategory category = ChnPhCategory(e);
  const INT32 style = e.pWin->GetWindowStyle();
  const BOOL bFileName = bArea ? style == kChnPhAreaFileName : style == EDITFIELD_STYLE_FILENAME;
  struct Item {
    BOOL bOn;
    int stringID;
    int command;
  };
  // An item needs its category bit, and the Chinese ones the fitting language as well. Category
  // 0x2F in simplified Chinese gives Pinyin, simplified stroke, numeric, T9 and ABC: bit 0x10 is
  // not set, and neither is 0x40, so traditional stroke and symbol are missing. In traditional
  // Chinese the same category leaves numeric, T9 and ABC. A file name window gets no T9.
  const Item items[] = {
      {language == LOC_LANG_CHINESE_S && (category & 0x04) != 0, 1770, IDM_WS_S_PINYIN},
      {language == LOC_LANG_CHINESE_S && (category & 0x08) != 0, 1771, IDM_WS_S_STROKE},
      {language == LOC_LANG_CHINESE_T && (category & 0x10) != 0, 1772, IDM_WS_T_STROKE},
      {(category & 0x20) != 0, 1757, IDM_WS_NUMERIC},
      {(category & 0x40) != 0, 211, IDM_WS_SYMBOL},
      {(category & 0x02) != 0 && !bFileName, 1755, IDM_WS_T9},
      {(category & 0x01) != 0, 1756, IDM_WS_ABC},
  };
  for (const Item& item : items) {
    if (!item.bOn) continue;
    if (!WsAddMenuBoxTextItem(hMenu, ChnPhStr(item.stringID), item.command)) {
      WsHideMenuBox(hMenu);
      return FALSE;
    }
  }
  const int current = ChnPhModeItem(e.pEdit->GetInputMode());
  if (current != -1) {
    const int pos = WsGetMenuBoxPositionByCommand(hMenu, current);
    CWsMenuBox* pBox = WsFrameLookupWindow<CWsMenuBox>(hMenu);
    // The current mode may have no item, for example when its category bit is off, so the
    // selection is made only if the command is found in the box.
    if (pBox != nullptr && pBox->GetPositionByCommand(current) >= 0)
      WsSelectMenuBoxItem(hMenu, pos);
  }
  ChnPhInfo(e)->hWinCrnRM = hMenu;
  ChnPhFocus(hMenu);
  WsShowMenuBox(hMenu);
  ChnPhNotifySelf(hWinEdit,
                  bArea ? kChnPhAreaNotifyModeMenuCreated : EDITFIELD_NOTIFY_INPUTMODEMENU_CREATED);
  return TRUE;
}

// Carries out the choice made in the mode menu. The menu is closed first, the old mode's popup,
// selection and highlighted text are cleared next, and the new mode is set last, so the new mode
// does not start with remains of the old one.
BOOL WsEditChnCommonLangMenuNotify(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  HWIN hMenu = -1;
  ChnEdit e;
  if (!ChnPhMenuAndEdit(pEvent, &hMenu, e)) return FALSE;
  const UINT16 code = pEvent->notify.nType;
  // Other notifications, such as those of a moving highlight, leave the menu open.
  if (code != MENUBOX_NOTIFY_ITEM_SELECTED && code != MENUBOX_NOTIFY_CLOSE) return TRUE;
  CWsEdit* p = e.pEdit;
  WsEditChnMenuInfo* pInfo = ChnPhInfo(e);
  p->SetLongPressed(FALSE);
  // The edit window and its editor are already held in e, so the owner record and the menu can go
  // before the command is carried out.
  ChnPhForgetOwner(hMenu);
  ChnPhDestroy(hMenu);
  pInfo->hWinCrnRM = -1;
  if (code == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const int command = (int)pEvent->notify.param1;
    const WsEditInputMode old = p->GetInputMode();
    // Choosing the Chinese method or symbol mode already in use changes nothing but focus and
    // drawing, and spelling in progress is kept. Numeric, T9 and ABC are set again even when
    // current; for the latter two this puts the letter mode back to the item's own.
    if (command == ChnPhModeItem(old) &&
        (command == IDM_WS_S_PINYIN || command == IDM_WS_S_STROKE || command == IDM_WS_T_STROKE ||
         command == IDM_WS_SYMBOL)) {
      ChnPhFocus(e.hWin);
      ChnPhRedraw(e.hWin, TRUE);
      return FALSE;
    }
    if (old == EDIT_INPUTMODE_SYMBOL) ChnPhCloseSymbolPopup(e);
    // Keeps the mode being left, as a byte, before any call below changes the editor's mode.
    ChnPhSea(p, SEAM_backupModeForNumber, old);
    WsDeleteEditChnCommonIMESpace(e.hWin, FALSE);
    // Puts focus, selection box, candidate selection, index digits and the shown spelling range
    // back to zero, so a box of the old method does not stay open in the new mode.
    for (WsEditSEAMode m : {SEAM_bChangeNumberMode, SEAM_bFocusSelectionList,
                            SEAM_bDrawSelectionBox, SEAM_bCHNCharSelectMode, SEAM_bDrawSpellIndex,
                            SEAM_nSpellIndexStart, SEAM_nSpellIndexEnd})
      ChnPhSea(p, m, 0);
    if (old != EDIT_INPUTMODE_SYMBOL) {
      // Removes a text block. An area that reports one is unblocked through its own function;
      // otherwise the block of the text object is switched off, provided there is one.
      if (ChnPhIsArea(e) && p->IsBlocked())
        WsEditAreaUnblock(e.hWin);
      else if (p->GetHText() != -1)
        p->TextSetBlock(p->GetHText(), FALSE);
      // A focused object of the area is left as a released left key
      // leaves it.
      CWsEditArea* pArea = ChnPhIsArea(e) ? CWsEditArea::FromHandle(e.hWin) : nullptr;
      if (pArea != nullptr && pArea->GetCurObject() != nullptr &&
          pArea->GetCurObject()->IsFocused()) {
        BOOL bConsumed = FALSE;
        __WsEditAreaCursorMove(e.hWin, EV_KEY_RELEASED, EDITAREA_KEY_LEFT, &bConsumed);
      }
    }
    const BOOL bArea = ChnPhIsArea(e);
    switch (command) {
      // Commands 0 and 1 are handled apart from IDM_WS_T9 and IDM_WS_ABC. They set the plain T9
      // and alpha modes through the front end and leave the letter mode alone.
      case 0:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_T9, FALSE);
        break;
      case 1:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_ALPHA, FALSE);
        break;
      case IDM_WS_S_PINYIN:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_CHINESE_Pinyin, FALSE);
        break;
      case IDM_WS_S_STROKE:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_CHINESE_S_Stroke, FALSE);
        break;
      case IDM_WS_T_STROKE:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_CHINESE_T_Stroke, FALSE);
        break;
      case IDM_WS_NUMERIC:
        WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_NUMERIC, FALSE);
        break;
      case IDM_WS_SYMBOL: {
        INT32 bSymbol = 0;
        if (const UINT8* a = p->GetSEAMode(SEAM_fEnableSymbolMode)) memcpy(&bSymbol, a, 4);
        // With symbol mode disabled in the editor the input mode stays as it was, though the
        // selection state has been cleared by now. Focus and drawing are done on the spot because
        // this case returns early.
        if (bSymbol != 0) ChnPhSetMode(e.hWin, bArea, EDIT_INPUTMODE_SYMBOL);
        ChnPhFocus(e.hWin);
        ChnPhRedraw(e.hWin, TRUE);
        return TRUE;
      }
      case IDM_WS_T9:
      case IDM_WS_T9_CAPITAL:
      case IDM_WS_T9_SMALL:
      case IDM_WS_ABC:
      case IDM_WS_ABC_CAPITAL:
      case IDM_WS_ABC_SMALL: {
        // The arithmetic depends on the order of the command numbers: the three T9 ones lie below
        // the ABC ones, and in both groups the base, capital and small commands follow one
        // another.
        const BOOL bT9 = command <= IDM_WS_T9_SMALL;
        const int step = command - (bT9 ? IDM_WS_T9 : IDM_WS_ABC);
        ChnPhSetMode(e.hWin, bArea, bT9 ? EDIT_INPUTMODE_T9_SEA : EDIT_INPUTMODE_ALPHA_SEA);
        // Step 0, the plain item, gives letter mode 1 (shift); step 1, capital, gives 2; step 2,
        // small, gives 0.
        ChnPhSetLetterMode(e.hWin, step == 0 ? 1 : (step == 1 ? 2 : 0));
        break;
      }
      default:
        break;
    }
  }
  // Reached by a closed menu and by an unknown command as well, so the focus does not stay with
  // the destroyed menu.
  ChnPhFocus(e.hWin);
  ChnPhRedraw(e.hWin, TRUE);
  return TRUE;
}

// Hands the key to the menu's own listener and answers TRUE whatever that listener said.
BOOL WsEditChnCommonLangMenuKeyPressed(WmState* pState, WmEvent* pEvent) {
  HWIN hMenu = -1;
  ChnEdit e;
  if (!ChnPhMenuAndEdit(pEvent, &hMenu, e)) return FALSE;
  VEZU::CWmWindow* pMenu = chnPhManager->GetWindow(hMenu);
  if (pMenu != nullptr) pMenu->CallNextListener(pState, *pEvent);
  return TRUE;
}

// ====================================================================================
// Option menu (LS_OPTION_MENU style)
// ====================================================================================

namespace {

WmEventMapEntry __gLSOptionMenuEventMap[] = {
    {EV_NOTIFY, EV_NOTIFY, __WsEditChnCommonLSOptionMenuNotify},
    {0xFFFF, 0xFFFF, nullptr},
};

// A key press of `key` made for the edit window and processed at once.
void ChnPhPressKey(HWIN hWinEdit, UINT16 key) {
  // Builds the event by hand and runs it before returning. The handlers it reaches may close the
  // edit window, so callers must look up again whatever they need afterwards.
  VEZU::CWmWindow* pWin = chnPhManager->GetWindow(hWinEdit);
  if (pWin == nullptr) return;
  WmEvent ev;
  // Members not set below are zero rather than stack contents.
  memset(&ev, 0, sizeof(ev));
  ev.key.type = EV_KEY_PRESSED;
  ev.key.hDestEventHandler = pWin->GetEventHandler();
  ev.key.hDestWindow = hWinEdit;
  ev.key.keyCode = key;
  WmProcessEvent(&ev);
}

}  // namespace

HWIN WsCreateEditChnCommonLSOpMenuBox(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hWinEdit = %d\n")) return -1;
  ChnEdit e;
  if (!ChnPhLookup(hWinEdit, e)) return -1;
  const INT32 style = e.pWin->GetWindowStyle();
  // Fields and areas have different bits for this style, so the kind picks the one to test.
  // Without it no menu is made and the answer is -1.
  if ((style & (ChnPhIsArea(e) ? EDITAREA_STYLE_LS_OPTION_MENU : EDITFIELD_STYLE_LS_OPTION_MENU)) ==
      0)
    return -1;
  const HWIN hMenu = WsCreateMenuBox(ChnPhMainOf(hWinEdit), 1, nullptr, MENUBOX_ALIGN_CENTER,
                                     __gLSOptionMenuEventMap);
  if (hMenu == -1) {
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonLSOpMenuBox: create language menu failed\n");
    return -1;
  }
  ChnPhInfo(e)->hWinLSOptionMenu = hMenu;
  // Done and cancel are offered in any mode, add word between them only in T9. After a failed step
  // the following ones are skipped through bOk, and the half-filled box is destroyed.
  BOOL bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(168), IDM_WS_DONE);
  if (bOk && e.pEdit->GetInputMode() == EDIT_INPUTMODE_T9)
    bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(1799), IDM_WS_ADD_WORD);
  if (bOk) bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(153), IDM_WS_CANCEL);
  if (!bOk) {
    ChnPhDestroy(hMenu);
    ChnPhInfo(e)->hWinLSOptionMenu = -1;
    return -1;
  }
  // Recorded only once the box is complete, so the failure path above has no owner record to undo.
  ChnPhSetOwner(hMenu, hWinEdit);
  ChnPhFocus(hMenu);
  WsShowMenuBox(hMenu);
  return hMenu;
}

BOOL __WsEditChnCommonLSOptionMenuNotify(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return FALSE;
  const HWIN hMenu = pEvent->notify.hDestWindow;
  ChnEdit e;
  // Without its edit window the menu has nothing to act on, so it is hidden and no command runs.
  if (!ChnPhLookup(__WsGetEditChnCommonOwnerEdit(hMenu), e)) {
    WsHideMenuBox(hMenu);
    return FALSE;
  }
  WsEditChnMenuInfo* pInfo = ChnPhInfo(e);
  const HWIN hEdit = e.hWin;
  const UINT16 code = pEvent->notify.nType;
  if (code == MENUBOX_NOTIFY_ITEM_SELECTED) {
    // The menu goes before the command runs, since the commands open popups and message boxes of
    // their own or press a key on the edit window.
    WsHideMenuBox(hMenu);
    pInfo->hWinLSOptionMenu = -1;
    switch ((int)pEvent->notify.param1) {
      case IDM_WS_ADD_WORD:
        pInfo->bProcessOp = FALSE;
        if (ChnPhIsArea(e))
          WsCreateEditAreaAddWord(hEdit);
        else
          WsCreateEditFieldAddWord(hEdit);
        break;
      case IDM_WS_ADD_TO_UDB:
        WsCreateEditChnCommonAddtoUDB(ChnPhMainOf(hEdit), hEdit);
        break;
      case IDM_WS_DELETE_FROM_UDB:
        // Redraws the edit window, so the question of the deletion does not appear over the
        // remains of the menu.
        ChnPhRedraw(hEdit, FALSE);
        WsDeleteEditChnCommonFromUDB(ChnPhMainOf(hEdit), hEdit);
        break;
      case IDM_WS_CANCEL:
      case IDM_WS_DONE:
        // Done and cancel are replayed to the edit window as the left and right soft key, so its
        // ordinary key handling does the work.
        ChnPhPressKey(hEdit,
                      pEvent->notify.param1 == IDM_WS_CANCEL ? VK_HP_RIGHTEASY : VK_HP_LEFTEASY);
        // Fetched again rather than using pInfo: the replayed key may have closed the edit window,
        // and then the lookup gives null.
        if (WsEditChnMenuInfo* pAfter = __WsGetEditChnCommonMenuInfo(hEdit))
          pAfter->bProcessOp = FALSE;
        break;
      default:
        break;
    }
  } else if (code == MENUBOX_NOTIFY_CLOSE) {
    WsHideMenuBox(hMenu);
    pInfo->hWinLSOptionMenu = -1;
    pInfo->bProcessOp = FALSE;
    ChnPhFocus(hEdit);
    ChnPhRedraw(hEdit, FALSE);
  }
  return TRUE;
}

// ====================================================================================
// Full-screen editor
// ====================================================================================

namespace {

WmEventMapEntry __gAttachedMainEventMap[] = {
    {EV_ROTATE, EV_ROTATE, __AttachedMainRotateProc},
    {EV_EXPOSE, EV_EXPOSE, __AttachedMainExposeProc},
    {0xFFFF, 0xFFFF, nullptr},
};

WmEventMapEntry __gAttachedEditAreaEventMap[] = {
    {EV_KEY_PRESSED, EV_KEY_PRESSED, __AttachedEditAreaKeyPressed},
    {0xFFFF, 0xFFFF, nullptr},
};

WmEventMapEntry __gAtachedEditOptionMenuEventMap[] = {
    {EV_NOTIFY, EV_NOTIFY, _AttachedEditAreaOptionMenuNotify},
    {0xFFFF, 0xFFFF, nullptr},
};

WmEventMapEntry __gAEChangeLangSubMenuEventMap[] = {
    {EV_NOTIFY, EV_NOTIFY, __AEChangeLangSubMenuNotify},
    {0xFFFF, 0xFFFF, nullptr},
};

WmEventMapEntry __gAEChangeMethodSubMenuEventMap[] = {
    {EV_NOTIFY, EV_NOTIFY, __AEChangeMethodSubMenuNotify},
    {0xFFFF, 0xFFFF, nullptr},
};

constexpr int kChnPhFsMainStyle = 65;
// The style of a full-screen area. A source with the file name style adds the bits of the next
// constant to it.
constexpr int kChnPhFsAreaStyle = kChnPhAreaAutoResize | EDITAREA_STYLE_INDEX;
constexpr int kChnPhFsFileNameStyle = kChnPhAreaFileName | EDITAREA_STYLE_CRSKIP;

void ChnPhLoadSoftKeys() {
  // Each bitmap is tested by itself, so one whose load failed stays null and is tried again the
  // next time the editor opens.
  if (gpbmSK_Option == nullptr) gpbmSK_Option = RsrcLoadSysBitmap(346);
  if (gpbmSK_OptionFC == nullptr) gpbmSK_OptionFC = RsrcLoadSysBitmap(347);
  if (gpbmSK_Back == nullptr) gpbmSK_Back = RsrcLoadSysBitmap(350);
  if (gpbmSK_BackFC == nullptr) gpbmSK_BackFC = RsrcLoadSysBitmap(351);
  if (gpbmFSTitle == nullptr) gpbmFSTitle = RsrcLoadSysBitmap(165);
}

// Closing the full-screen editor: the owner forgets it, its main window
// goes, and the owner takes the focus and is drawn again.
void ChnPhCloseFullScreen(HWIN hArea, HWIN hOwner) {
  // The owner's link is cleared first. The area's main window must be found while the area still
  // lives, and destroying it takes the area along. hOwner is a copy, so dropping the record does
  // not lose it for the drawing that follows.
  if (WsEditChnMenuInfo* p = __WsGetEditChnCommonMenuInfo(hOwner)) p->hWinAttachedEditArea = -1;
  ChnPhDestroy(ChnPhMainOf(hArea));
  ChnPhForgetOwner(hArea);
  const HWIN hOwnerMain = ChnPhMainOf(hOwner);
  ChnPhDraw(hOwnerMain);
  ChnPhFocus(hOwner);
  ChnPhDraw(hOwner);
  ChnPhShow(hOwnerMain);
}

}  // namespace

// Opens a full-screen copy of the source's text and settings. The source is not changed until
// __WsCopyEditChnCommonAttachedEditToOwner writes back. Returns the new area, or -1 with the
// windows made so far destroyed.
HWIN WsCreateEditChnCommonFSEditArea(HWIN hWinSrcEdit) {
  if (!ChnVerify(hWinSrcEdit, "__WsVerifyWindow(hWinSrcEdit)", "hWinSrcEdit = %d\n")) return -1;
  ChnEdit src;
  if (!ChnPhLookup(hWinSrcEdit, src)) {
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonFSEditArea: invalid window type !\n");
    return -1;
  }
  const BOOL bArea = ChnPhIsArea(src);
  const INT32 srcStyle = src.pWin->GetWindowStyle();
  // Only a window with the Chinese input style of its kind can be opened full screen.
  if ((srcStyle & (bArea ? EDITAREA_STYLE_CHN_INPUT : EDITFIELD_STYLE_CHN_INPUT)) == 0) return -1;
  // 1. What the source holds.
  const int limit =
      bArea ? WsGetEditAreaLimitLength(hWinSrcEdit) : WsGetEditFieldLimitLength(hWinSrcEdit);
  // Fields and areas have separate types for this value, so it is carried as an int and converted
  // to the area's type further down.
  int limitType = 0;
  if (bArea) {
    WsEditAreaLimitLengthType t{};
    WsGetEditAreaLimitLengthType(hWinSrcEdit, &t);
    limitType = t;
  } else {
    WsEditFieldLimitLengthType t{};
    WsGetEditFieldLimitLengthType(hWinSrcEdit, &t);
    limitType = t;
  }
  const int language = ChnPhLanguage(src);
  const int letterMode = src.pEdit->GetLetterMode();
  const WsEditCategory category = ChnPhCategory(src);
  const WsEditInputMode mode = src.pEdit->GetInputMode();
  const BOOL bFileName =
      bArea ? (srcStyle & kChnPhAreaFileName) != 0 : (srcStyle & EDITFIELD_STYLE_FILENAME) != 0;
  const int areaStyle = kChnPhFsAreaStyle | (bFileName ? kChnPhFsFileNameStyle : 0);
  // 2. Main window, simple window, edit area.
  WmScreenMetrics metrics{0, 0};
  chnPhManager->GetScreenMetrics(metrics, SCREEN_0);
  const HWIN hMain = WsCreateMain(0, 0, metrics.screenW, metrics.screenH, kChnPhFsMainStyle,
                                  SCREEN_0, __gAttachedMainEventMap);
  if (hMain == -1) {
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonFSEditArea: WsCreateMain failed\n");
    return -1;
  }
  ChnPhLoadSoftKeys();
  if (gpbmFSTitle != nullptr) WsSetMainTitleBitmap(hMain, gpbmFSTitle);
  WsSetMainTitleText(hMain, ChnPhStr(1689));
  const WmRect client = chnPhManager->GetWindow(hMain)->GetClientRect();
  const HWIN hSimple = WsCreateSimple(hMain, 0, 0, client.w, client.h, nullptr);
  if (hSimple == -1) {
    ChnPhDestroy(hMain);
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonFSEditArea: WsCreateSimple failed\n");
    return -1;
  }
  const HWIN hArea =
      WsCreateEditArea(hSimple, areaStyle, 0, 0, client.w, client.h, __gAttachedEditAreaEventMap);
  // The windows are nested, main, simple, area, and the failure paths destroy them from the inside
  // out.
  if (hArea == -1) {
    ChnPhDestroy(hSimple);
    ChnPhDestroy(hMain);
    SysDebugPrintf(kChnPhDebug, "WsCreateEditChnCommonFSEditArea: WsCreateEditArea failed\n");
    return -1;
  }
  // 3. The source's settings and text.
  WsSetEditAreaCategory(hArea, category, TRUE);
  WsSetEditAreaLanguage(hArea, language);
  WsSetEditAreaInputMode(hArea, mode);
  ChnPhSetLetterMode(hArea, letterMode);
  WsSetEditAreaLimitLengthType(hArea, (WsEditAreaLimitLengthType)limitType);
  WsSetEditAreaLimitLength(hArea, limit);
  // The text is read and set after the limit and its type, so the area takes it under the limit it
  // had in the source.
  MCHAR* text = ChnPhText(src);
  if (text == nullptr) {
    ChnPhDestroy(hArea);
    ChnPhDestroy(hSimple);
    ChnPhDestroy(hMain);
    return -1;
  }
  if (text[0] != 0) WsSetEditAreaText(hArea, text);
  delete[] text;
  WsEnableEditAreaUDB(hArea, TRUE);
  // The link is kept in both directions: the source's record names the area, and the owner record
  // of the area names the source. Every way of closing the editor has to clear both.
  ChnPhInfo(src)->hWinAttachedEditArea = hArea;
  ChnPhSetOwner(hArea, hWinSrcEdit);
  // 4. Soft keys, focus, drawing.
  WmPoint origin{0, 0};
  WsSetMainSoftKeyBitmap(hMain, MAIN_LEFT_SOFT_KEY, &origin, gpbmSK_Option, &origin,
                         gpbmSK_OptionFC);
  WsSetMainSoftKeyBitmap(hMain, MAIN_RIGHT_SOFT_KEY, &origin, gpbmSK_Back, &origin, gpbmSK_BackFC);
  ChnPhFocus(hArea);
  ChnPhDraw(hMain);
  ChnPhShow(hMain);
  return hArea;
}

// Handles the keys that leave the full-screen editor or open its menu, and passes the rest to the
// area's next listener, where the text is typed.
BOOL __AttachedEditAreaKeyPressed(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hArea = pEvent->key.hDestWindow;
  if (!ChnVerify(hArea, "__WsVerifyWindow(hWinAttachedEditArea)", "hWinAttachedEditArea = %d\n"))
    return FALSE;
  const HWIN hOwner = __WsGetEditChnCommonOwnerEdit(hArea);
  ChnEdit owner;
  if (!ChnPhLookup(hOwner, owner)) {
    SysDebugPrintf(kChnPhDebug, "__AttachedEditAreaKeyPressed: invalid main window\n");
    return FALSE;
  }
  VEZU::CWmWindow* pArea = chnPhManager->GetWindow(hArea);
  const UINT16 key = pEvent->key.keyCode;
  // Asked before anything is done with the key. While the front end needs the right soft key or
  // OK, for spelling or selecting, the key must not close the editor.
  const BOOL bTaken = WsIsEditChnCommonInputModeActive(hArea, 0, key);
  if (key == VK_HP_END) {
    // The end key closes without copying, so changes in the area are dropped. The main window's
    // handle is fetched before the listener runs, because the area may be gone afterwards.
    ChnPhInfo(owner)->hWinAttachedEditArea = -1;
    const HWIN hMain = ChnPhMainOf(hArea);
    pArea->CallNextListener(pState, *pEvent);
    ChnPhForgetOwner(hArea);
    ChnPhDestroy(hMain);
    return TRUE;
  }
  if ((key == VK_HP_RIGHTEASY || key == VK_HP_OK) && !bTaken) {
    const BOOL bOk = key == VK_HP_OK;
    // OK copies without asking and carries cursor, language and mode over. The right soft key
    // passes FALSE twice: it asks if the texts differ, and a yes copies the text alone.
    __WsCopyEditChnCommonAttachedEditToOwner(hArea, hOwner, bOk, bOk);
    ChnPhCloseFullScreen(hArea, hOwner);
    return TRUE;
  }
  if (key == VK_HP_LEFTEASY) {
    CWsEditArea* pEditArea = CWsEditArea::FromHandle(hArea);
    // While the area's user dictionary is both turned on and enabled, the left soft key goes to
    // adding a word instead of the option menu.
    if (pEditArea != nullptr && pEditArea->IsUdbTurnedOn() && pEditArea->IsUdbEnabled())
      return WsCreateEditAreaAddWord(hArea);
    const HWIN hMenu = WsCreateMenuBox(ChnPhMainOf(hArea), 1, nullptr, MENUBOX_ALIGN_CENTER,
                                       __gAtachedEditOptionMenuEventMap);
    if (hMenu == -1) {
      SysDebugPrintf(kChnPhDebug, "__AttachedEditAreaKeyPressed: create option menu failed\n");
      return FALSE;
    }
    ChnEdit area;
    ChnPhLookup(hArea, area);
    // Stored in the record of the full-screen area, not in that of the source edit. The sub-menus
    // look for it there when they close the primary box.
    ChnPhInfo(area)->hWinCrnRM = hMenu;
    const int language = WsGetEditAreaLanguage(hArea);
    BOOL bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(72), IDM_WS_DONE) &&
               WsAddMenuBoxTextItem(hMenu, ChnPhStr(643), IDM_WS_CHANGE_LANGUAGE);
    // Marks the item just added as one that opens a sub-menu. Two items so far make its index 2 -
    // 1 = 1; the method item below, when present, gets index 2.
    if (bOk) WsCascadeMenuBoxItem(hMenu, WsGetMenuBoxItemCount(hMenu) - 1, TRUE);
    if (bOk && (language == LOC_LANG_CHINESE_S || language == LOC_LANG_CHINESE_T)) {
      bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(642), IDM_WS_CHANGE_METHOD);
      if (bOk) WsCascadeMenuBoxItem(hMenu, WsGetMenuBoxItemCount(hMenu) - 1, TRUE);
    }
    if (bOk) bOk = WsAddMenuBoxTextItem(hMenu, ChnPhStr(153), IDM_WS_CANCEL);
    if (!bOk) {
      SysDebugPrintf(kChnPhDebug, "__AttachedEditAreaKeyPressed: create option menu failed\n");
      WsHideMenuBox(hMenu);
      return FALSE;
    }
    // The menu's owner is the area. Its handler reaches the source edit by asking for the owner of
    // that owner.
    ChnPhSetOwner(hMenu, hArea);
    ChnPhFocus(hMenu);
    WsShowMenuBox(hMenu);
    return TRUE;
  }
  return pArea->CallNextListener(pState, *pEvent);
}

BOOL _AttachedEditAreaOptionMenuNotify(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return FALSE;
  const HWIN hMenu = pEvent->notify.hDestWindow;
  const HWIN hArea = __WsGetEditChnCommonOwnerEdit(hMenu);
  const HWIN hOwner = __WsGetEditChnCommonOwnerEdit(hArea);
  ChnEdit owner;
  // With the source edit gone there is nowhere to copy to, so the menu is hidden and the main
  // window under it destroyed.
  if (!ChnPhLookup(hOwner, owner)) {
    WsHideMenuBox(hMenu);
    ChnPhDestroy(ChnPhMainOf(hMenu));
    return FALSE;
  }
  // Fetched up front, while the area lives; the cases below need it after windows have been
  // closed.
  const HWIN hFsMain = ChnPhMainOf(hArea);
  const UINT16 code = pEvent->notify.nType;
  if (code == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const int command = (int)pEvent->notify.param1;
    switch (command) {
      case IDM_WS_CHANGE_METHOD:
        // The primary menu stays open under its sub-menu, which is linked to the position of the
        // chosen item.
        if (!__WsCreateEditChnCommonChangeMethodSubMenuBox(
                WsGetMenuBoxPositionByCommand(hMenu, command), hMenu)) {
          SysDebugPrintf(kChnPhDebug,
                         "_AttachedEditAreaOptionMenuNotify: "
                         "__WsCreateEditChnCommonChangeMethodSubMenuBox failed\n");
          return FALSE;
        }
        break;
      case IDM_WS_CHANGE_LANGUAGE:
        if (!__WsCreateEditChnCommonChangeLangSubMenuBox(
                WsGetMenuBoxPositionByCommand(hMenu, command), hMenu)) {
          SysDebugPrintf(kChnPhDebug,
                         "_AttachedEditAreaOptionMenuNotify: "
                         "__WsCreateEditChnCommonChangeLangSubMenuBox failed\n");
          return FALSE;
        }
        break;
      case IDM_WS_ADD_WORD:
        WsCreateEditAreaAddWord(hArea);
        break;
      case IDM_WS_ADD_TO_UDB:
        WsCreateEditChnCommonAddtoUDB(hFsMain, hArea);
        break;
      case IDM_WS_DELETE_FROM_UDB:
        ChnPhFocus(hArea);
        ChnPhRedraw(hArea, TRUE);
        WsDeleteEditChnCommonFromUDB(hFsMain, hArea);
        break;
      case IDM_WS_DONE:
      case IDM_WS_CANCEL: {
        WsHideMenuBox(hMenu);
        const BOOL bDone = command == IDM_WS_DONE;
        // Done copies text, cursor and mode without a question. Cancel asks when the texts differ,
        // which is why the menu is hidden beforehand.
        __WsCopyEditChnCommonAttachedEditToOwner(hArea, hOwner, bDone, bDone);
        ChnPhForgetOwner(hMenu);
        ChnPhCloseFullScreen(hArea, hOwner);
        break;
      }
      default:
        break;
    }
  } else if (code == MENUBOX_NOTIFY_CLOSE) {
    WsHideMenuBox(hMenu);
    ChnPhForgetOwner(hMenu);
    if (WsEditChnMenuInfo* p = __WsGetEditChnCommonMenuInfo(hArea)) p->hWinCrnRM = -1;
    ChnPhFocus(hArea);
    ChnPhRedraw(hArea, TRUE);
  } else if (code == MENUBOX_NOTIFY_END) {
    ChnPhForgetOwner(hMenu);
    ChnPhDestroy(hMenu);
    if (WsEditChnMenuInfo* p = __WsGetEditChnCommonMenuInfo(hOwner)) p->hWinAttachedEditArea = -1;
    ChnPhForgetOwner(hArea);
    ChnPhDestroy(hFsMain);
  }
  return TRUE;
}

namespace {

// A secondary menu box of the full-screen option menu hWinMenuBox: made,
// recorded with the area and its primary, filled by `fill`.
template <class Fill>
BOOL ChnPhSubMenu(int nPosition, HWIN hWinMenuBox, WmEventMapEntry* pMap, const char* who,
                  Fill fill) {
  if (!ASSERT_TEXT(chnPhManager->VerifyWindowInstance(hWinMenuBox),
                   "__WsVerifyWindow(hWinMenuBox)"))
    return FALSE;
  const HWIN hMain = ChnPhMainOf(hWinMenuBox);
  if (!ChnVerify(hMain, "__WsVerifyWindow(hWinMain)", "hWinMain = %d\n")) return FALSE;
  ChnEdit area;
  // The owner of the primary menu is the full-screen area. Without a live one there is nothing
  // whose language or method could be changed.
  if (!ChnPhLookup(__WsGetEditChnCommonOwnerEdit(hWinMenuBox), area)) return FALSE;
  WsEditChnMenuInfo* pInfo = ChnPhInfo(area);
  const HWIN hSub = WsCreateMenuBox(hMain, 2, nullptr, MENUBOX_ALIGN_CENTER, pMap);
  if (hSub == -1) {
    SysDebugPrintf(kChnPhDebug, "%s: WsCreateMenuBox() failed! (LastError %d)\n", who,
                   (int)SysGetLastError());
    return FALSE;
  }
  // Stored before the box is filled, because __AESecMenuBoxEffect takes the address of this member
  // and opens the box it names. A failed fill puts it back to -1.
  pInfo->hWinSubMenuBox = hSub;
  if (!fill(hSub, area)) {
    ChnPhDestroy(hSub);
    pInfo->hWinSubMenuBox = -1;
    return FALSE;
  }
  // Recorded before the box is shown, as its notify handler needs both the area and the primary
  // box from the first event on.
  ChnPhSetOwner(hSub, area.hWin, hWinMenuBox);
  return __AESecMenuBoxEffect(hWinMenuBox, &pInfo->hWinSubMenuBox, TRUE, nPosition);
}

// failure is used as a format and gets the last error code, so the text passed must hold exactly
// one %d conversion.
BOOL ChnPhAddItem(HWIN hMenu, int stringID, int command, const char* failure) {
  if (WsAddMenuBoxTextItem(hMenu, ChnPhStr(stringID), command)) return TRUE;
  SysDebugPrintf(kChnPhDebug, failure, (int)SysGetLastError());
  return FALSE;
}

// The common part of both sub-menus' notify handlers.
BOOL ChnPhSubMenuNotify(WmEvent* pEvent, BOOL bLanguage) {
  if (!REQUIRE_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  if (!ASSERT_TEXT(INVALID_HOBJ != pEvent->key.hDestWindow,
                   "INVALID_HOBJ != pEvent->key.hDestWindow"))
    return FALSE;
  const HWIN hSub = pEvent->notify.hDestWindow;
  if (!ASSERT_TEXT(chnPhManager->IsWindowValid(hSub), "getManager->IsWindowValid(hWinSubMenuBox)"))
    return FALSE;
  const ChnPhOwner* o = ChnPhOwnerOf(hSub);
  if (o == nullptr) return TRUE;
  // Copied out of the record, since closing the boxes clears the slot that o points to.
  const HWIN hPrimary = o->hPrimary;
  const HWIN hArea = o->hOwner;
  ChnEdit area;
  if (!ChnPhLookup(hArea, area)) return TRUE;
  WsEditChnMenuInfo* pInfo = ChnPhInfo(area);
  const UINT16 code = pEvent->notify.nType;
  // Closes the sub-menu before the primary it hangs on and drops both records. The effect call
  // also sets the stored sub-menu handle to -1.
  auto closeBoth = [&]() {
    __AESecMenuBoxEffect(hPrimary, &pInfo->hWinSubMenuBox, FALSE, 0);
    ChnPhForgetOwner(hSub);
    ChnPhForgetOwner(hPrimary);
    ChnPhDestroy(hPrimary);
    // Cleared only if it still names this primary, so a handle stored for another menu stays.
    if (pInfo->hWinCrnRM == hPrimary) pInfo->hWinCrnRM = -1;
  };
  if (code == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const int command = (int)pEvent->notify.param1;
    closeBoth();
    // A command without its own case below ends up with alpha input and letter mode 1.
    WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
    int letter = 1;
    if (bLanguage) {
      // Simplified Chinese starts in Pinyin. Any other command of this menu switches to English
      // and keeps the alpha default.
      if (command == IDM_WS_T9_CHANGE_LANGUAGE_CHINESE_S) {
        WsSetEditAreaLanguage(hArea, LOC_LANG_CHINESE_S);
        mode = EDIT_INPUTMODE_CHINESE_Pinyin;
      } else {
        WsSetEditAreaLanguage(hArea, LOC_LANG_ENGLISH);
      }
    } else {
      switch (command) {
        case IDM_WS_S_PINYIN:
          mode = EDIT_INPUTMODE_CHINESE_Pinyin;
          break;
        case IDM_WS_S_STROKE:
          mode = EDIT_INPUTMODE_CHINESE_S_Stroke;
          letter = 2;
          break;
        case IDM_WS_T_STROKE:
          mode = EDIT_INPUTMODE_CHINESE_T_Stroke;
          letter = 0;
          break;
        case IDM_WS_NUMERIC:
          mode = EDIT_INPUTMODE_NUMERIC;
          break;
        case IDM_WS_SYMBOL:
          mode = EDIT_INPUTMODE_SYMBOL;
          letter = 2;
          break;
        case IDM_WS_T9:
          mode = EDIT_INPUTMODE_T9;
          break;
        default:
          break;
      }
    }
    // The language has been set by now when the language menu was used, and the letter mode comes
    // last, so the mode change cannot overwrite it.
    WsSetEditAreaInputMode(hArea, mode);
    ChnPhSetLetterMode(hArea, letter);
    ChnPhFocus(hArea);
    ChnPhRedraw(hArea, TRUE);
  } else if (code == MENUBOX_NOTIFY_CLOSE) {
    closeBoth();
    ChnPhFocus(hArea);
    ChnPhRedraw(hArea, TRUE);
  } else if (code == MENUBOX_NOTIFY_END) {
    // Main window and source edit are looked up before the records go. As with the end key, the
    // source keeps its old text.
    const HWIN hFsMain = ChnPhMainOf(hArea);
    const HWIN hOwner = __WsGetEditChnCommonOwnerEdit(hArea);
    closeBoth();
    if (WsEditChnMenuInfo* p = __WsGetEditChnCommonMenuInfo(hOwner)) p->hWinAttachedEditArea = -1;
    ChnPhForgetOwner(hArea);
    ChnPhDestroy(hFsMain);
  } else if (code == MENUBOX_NOTIFY_SECONDARY_CLOSE || code == MENUBOX_NOTIFY_BACK) {
    ChnPhForgetOwner(hSub);
    __AESecMenuBoxEffect(hPrimary, &pInfo->hWinSubMenuBox, FALSE, 0);
    ChnPhFocus(hPrimary);
  }
  return TRUE;
}

}  // namespace

BOOL __WsCreateEditChnCommonChangeMethodSubMenuBox(int nPosition, HWIN hWinMenuBox) {
  static const char kWho[] = "__WsCreateEditChnCommonChangeMethodSubMenuBox";
  return ChnPhSubMenu(
      nPosition, hWinMenuBox, __gAEChangeMethodSubMenuEventMap, kWho,
      [](HWIN hSub, const ChnEdit& area) {
        if (WsGetEditAreaLanguage(area.hWin) != LOC_LANG_CHINESE_S) return TRUE;
        const WsEditCategory category = ChnPhCategory(area);
        // These are the category bits of the input-mode menu, 0x04 for Pinyin and 0x08 for
        // simplified stroke, so both menus offer the same methods for a category.
        if ((category & 0x04) != 0 &&
            !ChnPhAddItem(hSub, 1770, IDM_WS_S_PINYIN,
                          "__WsCreateEditChnCommonChangeMethodSubMenuBox: WsAddMenuBoxTextItem() "
                          "for IDM_WS_S_PINYIN failed! (LastError %d)\n"))
          return FALSE;
        if ((category & 0x08) != 0 &&
            !ChnPhAddItem(hSub, 1771, IDM_WS_S_STROKE,
                          "__WsCreateEditChnCommonChangeMethodSubMenuBox: WsAddMenuBoxTextItem() "
                          "for IDM_WS_S_STROKE failed! (LastError %d)\n"))
          return FALSE;
        return TRUE;
      });
}

BOOL __WsCreateEditChnCommonChangeLangSubMenuBox(int nPosition, HWIN hWinMenuBox) {
  static const char kWho[] = "__WsCreateEditChnCommonChangeLangSubMenuBox";
  return ChnPhSubMenu(
      nPosition, hWinMenuBox, __gAEChangeLangSubMenuEventMap, kWho,
      [](HWIN hSub, const ChnEdit& area) {
        if (!ChnPhAddItem(hSub, 1801, IDM_WS_T9_ENG,
                          "__WsCreateEditChnCommonChangeLangSubMenuBox: WsAddMenuBoxTextItem() for "
                          "IDM_WS_T9_ENG failed! (LastError %d)\n"))
          return FALSE;
        // 0x0C joins the bits for Pinyin and simplified stroke, so one of them is enough: category
        // 0x08 gives 0x08 and the item appears, category 0x03 gives 0 and it does not.
        if ((ChnPhCategory(area) & 0x0C) != 0 &&
            !ChnPhAddItem(hSub, 1767, IDM_WS_T9_CHANGE_LANGUAGE_CHINESE_S,
                          "__WsCreateEditChnCommonChangeLangSubMenuBox: WsAddMenuBoxTextItem() for "
                          "IDM_WS_T9_CHANGE_LANGUAGE_CHINESE_S failed! (LastError %d)\n"))
          return FALSE;
        return TRUE;
      });
}

// Opens or closes the secondary box whose handle is stored at phWinSubMenuBox. When opening,
// Command is the position in the primary box to link to. When closing it is not used, and the
// stored handle becomes -1 even if the box had gone before.
BOOL __AESecMenuBoxEffect(HWIN hWinMenuBox, HWIN* phWinSubMenuBox, BOOL bOpenMenuBox, int Command) {
  if (phWinSubMenuBox == nullptr) return FALSE;
  const HWIN hSub = *phWinSubMenuBox;
  if (!bOpenMenuBox) {
    ChnPhForgetOwner(hSub);
    ChnPhDestroy(hSub);
    *phWinSubMenuBox = -1;
    return TRUE;
  }
  if (!chnPhManager->IsWindowValid(hSub)) return FALSE;
  ChnPhFocus(hSub);
  // Linked to its item before it is drawn and shown, so the two boxes already belong together when
  // it appears.
  WsLinkMenuBoxSecondaryMenuBox(hWinMenuBox, Command, hSub);
  ChnPhDraw(hSub);
  WsShowMenuBox(hSub);
  return TRUE;
}

BOOL __AEChangeLangSubMenuNotify(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  return ChnPhSubMenuNotify(pEvent, TRUE);
}

BOOL __AEChangeMethodSubMenuNotify(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  return ChnPhSubMenuNotify(pEvent, FALSE);
}

// Writes the full-screen text back to the source edit. bCopyAlways skips both the question and the
// need for a difference; bCopyMode also carries cursor, language, input mode and letter mode over,
// but only if the text was copied. TRUE means that the work ran through, including the case where
// the user declined.
BOOL __WsCopyEditChnCommonAttachedEditToOwner(HWIN hWinAttachedEdit, HWIN hWinOwnerEdit,
                                              BOOL bCopyAlways, BOOL bCopyMode) {
  if (!ChnVerify(hWinAttachedEdit, "__WsVerifyWindow(hWinAttachedEdit)", "hWinAttachedEdit = %d\n"))
    return FALSE;
  if (!ChnVerify(hWinOwnerEdit, "__WsVerifyWindow(hWinOwnerEdit)", "hWinOwnerEdit = %d\n"))
    return FALSE;
  ChnEdit area;
  if (!ASSERT_TEXT(ChnPhLookup(hWinAttachedEdit, area) && ChnPhIsArea(area),
                   "pAttachedEditAreaInfo"))
    return FALSE;
  ChnEdit owner;
  // The two windows must be linked in the owner table, so text cannot be written into an edit
  // window that did not open this area.
  if (__WsGetEditChnCommonOwnerEdit(hWinAttachedEdit) != hWinOwnerEdit ||
      !ChnPhLookup(hWinOwnerEdit, owner))
    return FALSE;
  MCHAR* fsText = ChnPhText(area);
  MCHAR* ownerText = ChnPhText(owner);
  if (fsText == nullptr || ownerText == nullptr) {
    // Either pointer may be the null one; delete[] accepts null.
    delete[] fsText;
    delete[] ownerText;
    return FALSE;
  }
  // Texts that differ only in letter case still differ: the user's change
  // of case is kept.
  BOOL bDiffer = FALSE;
  // Stops at the first difference or at the common end, so it does not read past either
  // terminator. With "ab" against "abc", index 2 compares the terminator with 'c', which is a
  // difference and ends the loop.
  for (int i = 0; !bDiffer; i++) {
    bDiffer = fsText[i] != ownerText[i];
    if (fsText[i] == 0) break;
  }
  BOOL bCopy = bCopyAlways;
  // Equal texts need no question and no copy, so the editor then closes silently.
  if (!bCopyAlways && bDiffer) {
    const int answer =
        WsCreateModalMessageBox(ChnPhMainOf(hWinAttachedEdit), MESSAGEBOX_STYLE_YESNO,
                                MESSAGEBOX_ICON_DIALOG, 0, nullptr, ChnPhStr(1802));
    bCopy = answer == MESSAGEBOX_NOTIFY_LEFT || answer == MESSAGEBOX_NOTIFY_MID;
  }
  const BOOL bOwnerArea = ChnPhIsArea(owner);
  if (bCopy) {
    if (bOwnerArea)
      WsSetEditAreaText(hWinOwnerEdit, fsText);
    else
      WsSetEditFieldText(hWinOwnerEdit, fsText);
  }
  delete[] fsText;
  delete[] ownerText;
  if (bCopy && bCopyMode) {
    const int cursor = WsGetEditAreaCursorPos(hWinAttachedEdit);
    // The cursor is set after the text, which it has to lie in. A position of 0 is not carried
    // over, so the owner keeps the one that setting the text gave it.
    if (cursor > 0) {
      if (bOwnerArea)
        WsSetEditAreaCursorPos(hWinOwnerEdit, cursor);
      else
        WsSetEditFieldCursorPos(hWinOwnerEdit, cursor);
    }
    ChnPhSetLanguage(hWinOwnerEdit, bOwnerArea, WsGetEditAreaLanguage(hWinAttachedEdit));
    WsEditInputMode mode = area.pEdit->GetInputMode();
    // QWERTY mode is kept only on a handset with a horizontal screen; elsewhere the owner gets
    // alpha instead.
    if (mode == EDIT_INPUTMODE_QWERTY && !gConfigParams.lcd[0].bHorizontal)
      mode = EDIT_INPUTMODE_ALPHA;
    ChnPhSetMode(hWinOwnerEdit, bOwnerArea, mode);
    // Tested on the mode after that replacement, so a change from QWERTY to alpha still carries
    // the letter mode over.
    if (mode != EDIT_INPUTMODE_NUMERIC)
      ChnPhSetLetterMode(hWinOwnerEdit, area.pEdit->GetLetterMode());
  }
  return TRUE;
}

// Closes the full-screen editor when the handset turns: finds the area from the window with the
// focus, copies it back and opens the virtual keypad on the source edit. If no area is found the
// event goes to the main window's next listener.
BOOL __AttachedMainRotateProc(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hMain = pEvent->rotate.hDestWindow;
  if (!ChnVerify(hMain, "__WsVerifyWindow(hDestWindow)", "hDestWindow = %d\n")) return FALSE;
  VEZU::CWmWindow* pMain = chnPhManager->GetWindow(hMain);
  HWIN hArea = -1;
  if (!gConfigParams.lcd[0].bHorizontal && pMain->GetWindowType() == WINDOW_MAIN) {
    const HWIN hFocus = chnPhManager->GetFocusWindow(SCREEN_0);
    VEZU::CWmWindow* pFocus = chnPhManager->GetWindow(hFocus);
    const INT32 focusType = pFocus != nullptr ? pFocus->GetWindowType() : 0;
    // A focused area counts only if it has an owner, which tells a full-screen area from an
    // ordinary edit area.
    if (focusType == WINDOW_EDITAREA && __WsGetEditChnCommonOwnerEdit(hFocus) != -1) {
      hArea = hFocus;
    } else if (focusType == WINDOW_MENUBOX) {
      const HWIN hEdit = __WsGetEditChnCommonOwnerEdit(hFocus);
      // The menu's edit window must itself have an owner. The option menu and sub-menus of the
      // full-screen editor pass this test; an input-mode menu on an ordinary edit window does not,
      // and leaves hArea at -1.
      if (__WsGetEditChnCommonOwnerEdit(hEdit) != -1) hArea = hEdit;
    } else if (focusType == WINDOW_POPUP) {
      // The area's own symbol popup: closed, the focus back on the area.
      for (const ChnPhOwner& o : gChnPhOwners) {
        ChnEdit a;
        if (o.hWin == -1 || !ChnPhLookup(o.hWin, a) || a.pEdit->GetSymbolPopupHandle() != hFocus)
          continue;
        if (MCHAR* text = WsGetEditTextData(a.hWin)) WsEditConvertSymbolChartoCR(text);
        ChnPhDestroy(hFocus);
        a.pEdit->SetSymbolPopupHandle(-1);
        ChnPhFocus(a.hWin);
        hArea = a.hWin;
        break;
      }
    }
  }
  if (hArea == -1) return pMain->CallNextListener(pState, *pEvent);
  const HWIN hOwner = __WsGetEditChnCommonOwnerEdit(hArea);
  ChnEdit owner;
  if (ChnPhLookup(hOwner, owner)) {
    // No question at rotation: text, cursor and mode go back in any case.
    __WsCopyEditChnCommonAttachedEditToOwner(hArea, hOwner, TRUE, TRUE);
    ChnPhInfo(owner)->hWinAttachedEditArea = -1;
    ChnPhForgetOwner(hArea);
    ChnPhDestroy(hMain);
    ChnPhFocus(hOwner);
    // A field with this style is left without a keypad after the turn. Areas are not tested for
    // it, and for them the keypad is launched.
    const BOOL bExit = !ChnPhIsArea(owner) && (owner.pWin->GetWindowStyle() &
                                               EDITFIELD_STYLE_CHN_INPUT_EXITEDIT_AT_ROTATE) != 0;
    if (!bExit) __AttachedLaunchVirtualKeypad(hOwner);
  }
  return TRUE;
}

BOOL __AttachedMainExposeProc(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hMain = pEvent->expose.hDestWindow;
  // The window is drawn and shown first and then looked up again for its next listener.
  ChnPhDraw(hMain);
  ChnPhShow(hMain);
  VEZU::CWmWindow* pMain = chnPhManager->GetWindow(hMain);
  return pMain != nullptr ? pMain->CallNextListener(pState, *pEvent) : FALSE;
}

BOOL __AttachedLaunchVirtualKeypad(HWIN hWinEditOrg) {
  if (!ChnVerify(hWinEditOrg, "__WsVerifyWindow(hWinEditOrg)", "hWinEditOrg = %d\n")) return FALSE;
  VEZU::CWmWindow* pWindow = chnPhManager->GetWindow(hWinEditOrg);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  const INT32 type = pWindow->GetWindowType();
  if (type != WINDOW_EDITFIELD && type != WINDOW_EDITAREA) {
    // The values are saved for the assertion in the next statement, so the order of the two
    // matters.
    _SysSaveAssertMsg("handle = %d \t type = %d\n", (int)hWinEditOrg, (int)type);
    ASSERT_TEXT(FALSE, "pWindow->type == WINDOW_EDITFIELD || pWindow->type == WINDOW_EDITAREA");
    return FALSE;
  }
  ChnEdit e;
  if (!ChnPhLookup(hWinEditOrg, e)) return FALSE;
  const BOOL bArea = ChnPhIsArea(e);
  // An area already linked to a keypad is turned away before the notification. A field is checked
  // after it, so a receiver that opens a keypad in answer to the notification does not get a
  // second one.
  if (bArea && e.pEdit->IsLinkedToVirtualKeyPad()) {
    SysDebugPrintf(kChnPhDebug, "__AttachedLaunchVirtualKeypad: WsCreateVirtualKeypad failed\n");
    return FALSE;
  }
  ChnPhNotifySelf(hWinEditOrg,
                  bArea ? kChnPhAreaNotifyVkeypadPrecheck : EDITFIELD_NOTIFY_VKEYPAD_PRECHECK);
  if (!bArea && e.pEdit->IsLinkedToVirtualKeyPad()) {
    SysDebugPrintf(kChnPhDebug,
                   "__AttachedLaunchVirtualKeypad: pEditFieldInfo->bOnVirtualKeypad is TRUE. So "
                   "skip launching Vkeypad\n");
    return FALSE;
  }
  WsSetScreenEffect();
  const HWIN hMain = ChnPhMainOf(hWinEditOrg);
  const WmRect client = chnPhManager->GetWindow(hMain)->GetClientRect();
  // A field with either bit of 0x8002 in its style gets keypad style 2. Other fields and all areas
  // get style 1.
  const int style = !bArea && (e.pWin->GetWindowStyle() & 0x8002) != 0 ? 2 : 1;
  const HWIN hKeypad =
      WsCreateVirtualKeypad(hMain, style, 0, 0, client.w, client.h, nullptr, hWinEditOrg);
  // Only -1 is a failure. Another handle ends in TRUE even when it names no keypad window and
  // nothing is shown.
  if (hKeypad == -1) {
    SysDebugPrintf(kChnPhDebug, "__AttachedLaunchVirtualKeypad: WsCreateVirtualKeypad failed\n");
    return FALSE;
  }
  // Only a keypad window is shown (the keypad of this handset may answer
  // with a fixed handle).
  VEZU::CWmWindow* pKeypad = chnPhManager->GetWindow(hKeypad);
  if (pKeypad != nullptr && pKeypad->GetWindowType() == WINDOW_VIRTUALKEYPAD) {
    ChnPhFocus(hKeypad);
    ChnPhDraw(hKeypad);
    WsShowEffectWindow(hKeypad, WINDOW_EFFECT_H_SLIDE_UP, EFFECT_STATUS_START);
    WsDrawMainTitle(hMain);
    WsDrawMainIndicator(hMain);
    WsDrawMainSoftKey(hMain);
    ChnPhShow(hMain);
  }
  return TRUE;
}
