// The combo box at run time (CWsComboBox.h): opening and closing the
// drop-down, the full-screen virtual edit of touch screens, the box's key,
// focus and touch handlers, the adaptors on its edit field, list, popup and
// virtual edit, and the notifications to the application.
//
// Relies on the widget conventions, the main window, the popup, the
// extended list, the graphics core and the application sound service.
#include <cstring>
#include <vector>

#include "CWsComboBox.h"
#include "CWsEditField.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsVirtualEdit.h"
#include "CWsWinSetEffect.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {
// Fetched once during static initialisation; the window lookups, drawing, focus changes and touch
// areas below go through this pointer.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
// First argument of the SysDebugPrintf calls in this file. Ordinary notification traces use it as
// well as failures, so a log line with this code does not by itself mean that something went
// wrong.
constexpr int kComboCodeError = 184;
constexpr INT32 kComboSoundListPopup = 52;  // APP_SND_EFFECT_TOUCH_LIST_POPUP
// Results of TouchZone. The arrow, text and frame zones belong to the closed box, the list and
// drop zones to the opened part.
enum ComboZone { kZoneArrow, kZoneText, kZoneFrame, kZoneList, kZoneDrop, kZoneOutside };

// Tests a handle before use, and also tells whether the box survived a call that may run
// application code. Callers copy the handle into a local first, so the test needs no member of an
// object that may be gone.
bool ComboLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }
// The right and bottom edges are exclusive, so neighbouring rectangles do not share a pixel. With
// r = {10, 5, 20, 8}, x = 29 is inside and x = 30 is not; a rectangle of zero width or height
// contains nothing.
bool ComboIn(const WmRect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// The box behind a list or popup listener's state word.
CWsComboBox* ComboFromState(WmState* pState) {
  // The state word carries a window handle, not an address, so it must be turned back into a
  // handle and looked up, never dereferenced. Callers test the result for null.
  return CWsComboBox::FromHandle((HWIN)(intptr_t)pState);
}
}  // namespace

// The result is that of ShowWindow alone; the outcome of the drawing is not reported. A handle of
// -1 or of a destroyed window gives FALSE and draws nothing.
BOOL CWsComboBox::RedrawAndShow(HWIN hWin) {
  if (!ComboLive(hWin)) return FALSE;
  pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  return pWindowManager->ShowWindow(hWin);
}

// Picks the item a drop-down should start at. Empty text and text without a match both give 0, so
// a caller cannot tell them from a real match on the first item, and must check GetItemCount
// itself because 0 is returned for an empty list too.
int CWsComboBox::FindItemForText(const MCHAR* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  if (n == 0) return 0;
  int idx = -1;
  if (HasStyle(COMBOBOX_STYLE_HISTORY)) {
    // Looks for the longest prefix that matches: for "abcd" it compares 4 characters, then 3, 2
    // and 1, and stops at the first length that yields an index.
    for (int len = n; len >= 1 && idx < 0; --len) idx = StrnCmp(0, text, len);
  } else {
    idx = FindTextItem(0, text);
  }
  return idx < 0 ? 0 : idx;
}

// ---- ShowList ------------------------------------------------------------------------------

BOOL CWsComboBox::ShowDrop(BOOL bShow) {
  // Both values are reduced to TRUE or FALSE first, so a bShow of 2 and a drop state of 1 count as
  // equal. ShowList toggles, so calling it when the state is already the wanted one would do the
  // opposite of the request.
  if ((bShow ? TRUE : FALSE) == (m_bDropState ? TRUE : FALSE)) return TRUE;
  return ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_PLAIN);
}

// Toggles the drop-down: m_bDropState alone decides between closing and opening. iData records
// what caused the call; it steers the close and is handed to the item-reset callback and to the
// ITEM_SELECTED notification.
BOOL CWsComboBox::ShowList(BOOL bSaved, BOOL bChangeFocus, ULONG iData) {
  if (!VerifySelf(TRUE)) return FALSE;
  if (!REQUIRE_TEXT(GetWindowType() == WINDOW_COMBOBOX, "GetWindowType() == WINDOW_COMBOBOX"))
    return FALSE;
  // Opening and closing move the focus, and the focus handlers call ShowList in turn. While one
  // pass is running, such nested calls end here and report TRUE without doing anything.
  if (m_ListExProcessing != COMBOBOX_LIST_PROCESSING_INVALID) return TRUE;
  // A list that is permanently shown has no open or closed state, so the request becomes a plain
  // redraw.
  if (HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) {
    RedrawAndShow(m_hWinListEx);
    return TRUE;
  }
  return m_bDropState ? ShowListClose(bSaved, bChangeFocus, iData)
                      : ShowListOpen(bSaved, bChangeFocus, iData);
}

// Undoes ShowListOpen: restores the pixels behind the popup, hides the windows, hands the focus
// back and finally tells the application. COMBOBOX_LIST_DATA_SILENT leaves out the repainting and
// the notifications.
BOOL CWsComboBox::ShowListClose(BOOL bSaved, BOOL bChangeFocus, ULONG iData) {
  const HWIN hSelf = GetHandle();
  m_ListExProcessing = COMBOBOX_LIST_PROCESSING_HIDE;
  pWindowManager->RemoveTouchArea(m_hWinListEx, COMBOBOX_LIST_TOUCH_AREA);
  // Read once, before anything is hidden, so that the selection applied here and the index
  // reported in ITEM_SELECTED further down are the same.
  const int i = GetCurSelItemIndex();
  // Only a close caused by a choice applies the selection. Closing with the right soft key, the
  // clear key or a touch elsewhere passes another iData and skips this step.
  if (iData == COMBOBOX_LIST_DATA_CHOICE && bSaved && i >= 0) SetCurSelItem(i);
  m_bDropState = FALSE;
  m_dropPos = COMBOBOX_DROP_POS_INVALID;
  // The bitmap holds what lay under the popup when it opened. It is painted back at the popup's
  // own origin while the popup is still shown, then freed; the null pointer marks that nothing is
  // left to restore.
  if (m_pbmBackup != nullptr) {
    const HGC hGC = WmCreateWindowGC(m_hWinPopup);
    if (hGC == -1) {
      SysDebugPrintf(kComboCodeError, "showList: Window GC creation is failed!\n");
      m_ListExProcessing = COMBOBOX_LIST_PROCESSING_INVALID;
      return FALSE;
    }
    WmDrawBitmap(hGC, 0, 0, m_pbmBackup);
    if (iData != COMBOBOX_LIST_DATA_SILENT)
      pWindowManager->ShowWindowRectArea(
          m_hWinPopup, WmRect{0, 0, m_rcDropDownFrameRect.w, m_rcDropDownFrameRect.h});
    WmDeleteGC(hGC);
    _WmFreeBitmap(m_pbmBackup);
    m_pbmBackup = nullptr;
  }
  // The list's scroll bar has a window handle of its own, so its show state is set separately from
  // the list's.
  if (CWsListEx* l = List())
    if (l->GetScrollHandle() != -1)
      pWindowManager->SetShowState(l->GetScrollHandle(), WINDOW_STATE_HIDE);
  pWindowManager->SetShowState(m_hWinListEx, WINDOW_STATE_HIDE);
  pWindowManager->SetShowState(m_hWinPopup, WINDOW_STATE_HIDE);
  // An editable box gets the focus back in its edit field, others in the box itself. ListFocus
  // accepts both as belonging to the box, and the processing flag is still set, so this change
  // does not start another toggle.
  if (bChangeFocus)
    pWindowManager->_SetFocusWindow(
        (HasStyle(COMBOBOX_STYLE_DROP_DOWN) && EditFieldLive()) ? m_hWinEditField : hSelf, __FILE__,
        __LINE__);
  // Opening switched clipping off for the box and the popup so that they could be drawn over each
  // other; it is switched on again once both are hidden.
  if (VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx)) l->SetDoClipping(TRUE);
  if (VEZU::CWmWindow* p = pWindowManager->GetWindow(m_hWinPopup)) p->SetDoClipping(TRUE);
  SetDoClipping(TRUE);
  if (iData != COMBOBOX_LIST_DATA_SILENT) RedrawAndShow(hSelf);
  // Runs after the focus change above and regardless of bChangeFocus, so with this style the
  // window that had the focus before the box ends up with it. That window may have been destroyed
  // in the meantime, hence the check.
  if (HasStyle(COMBOBOX_STYLE_RETURN_FOCUS) && ComboLive(m_hWinFormerFocus))
    pWindowManager->_SetFocusWindow(m_hWinFormerFocus, __FILE__, __LINE__);
  // Cleared before the notifications, so the application can call ShowList from its handler
  // without being turned away by the guard.
  m_ListExProcessing = COMBOBOX_LIST_PROCESSING_INVALID;
  if (iData != COMBOBOX_LIST_DATA_SILENT) {
    // A choice sends ITEM_SELECTED first and CLOSEUP second. If NotifyComboBox returns false after
    // the first, the method leaves at once, touches no member again and sends no CLOSEUP.
    if (iData == COMBOBOX_LIST_DATA_CHOICE && i >= 0) {
      SysDebugPrintf(kComboCodeError,
                     "showList: [COMBOBOX_NOTIFY_ITEM_SELECTED][hWinComboBox = %d][SelItemIndex = "
                     "%d][Param2 = %d]\n",
                     (int)hSelf, i, (int)iData);
      if (!NotifyComboBox(COMBOBOX_NOTIFY_ITEM_SELECTED, (ULONG)i, iData)) return TRUE;
    }
    SysDebugPrintf(kComboCodeError, "showList: [COMBOBOX_NOTIFY_CLOSEUP][hWinComboBox = %d]\n",
                   (int)hSelf);
    NotifyComboBox(COMBOBOX_NOTIFY_CLOSEUP, 0, 0);
  }
  return TRUE;
}

// Opens the drop-down in a fixed order: refresh the items, settle the focus and geometry, save the
// background, place the list, select an item, notify, and only then draw the popup. The first
// parameter is not used.
BOOL CWsComboBox::ShowListOpen(BOOL, BOOL bChangeFocus, ULONG iData) {
  const HWIN hSelf = GetHandle();
  // The callback may change the items, so it runs before they are counted, which lets it fill a
  // box that was empty. It may also destroy the box, so the handle is checked before any member is
  // read again.
  if (m_pResetItemsProc != nullptr) {
    m_pResetItemsProc((int)hSelf, iData);
    if (!ComboLive(hSelf)) return TRUE;
  }
  // A box without items does not open, yet this counts as success; no state has changed at this
  // point.
  if (GetItemCount() <= 0) return TRUE;
  // Frees a bitmap left from an earlier opening, so that the new capture does not overwrite the
  // only pointer to it.
  if (m_pbmBackup != nullptr) _WmFreeBitmap(m_pbmBackup);
  m_pbmBackup = nullptr;
  m_ListExProcessing = COMBOBOX_LIST_PROCESSING_SHOW;
  // Must be read before the box takes the focus below, otherwise the former owner would be lost.
  const HWIN focus = ScreenFocus();
  // Only a window outside the box is remembered. If the list, popup or edit field were stored,
  // closing would return the focus to a part of the box instead of to the window the user came
  // from.
  if (HasStyle(COMBOBOX_STYLE_RETURN_FOCUS) && focus != hSelf && focus != m_hWinListEx &&
      focus != m_hWinPopup && !(EditFieldLive() && focus == m_hWinEditField))
    m_hWinFormerFocus = focus;
  // With the processing flag already set to SHOW, FocusIn does not pass this focus on to the edit
  // field.
  if (focus != hSelf) pWindowManager->_SetFocusWindow(hSelf, __FILE__, __LINE__);

  // All geometry is settled before a window is shown: the popup's position, the size of the saved
  // background and the list's position below are read from these rectangles.
  CalcDropPosition();
  CalcListFrameRect();
  m_rcDefaultComboBoxWinRect = GetWindowRect();
  CalcListFrameRect();
  CalcListExRect();
  CWsListEx* pList = List();
  if (pList != nullptr) pList->SetItemCountInClientRect(m_nMaxLineCount);
  // Set before the redraw, so drawing from here on already sees the box as open.
  m_bDropState = TRUE;

  RedrawAndShow(hSelf);
  VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hWinPopup);
  if (pPopup != nullptr) {
    pWindowManager->SetShowState(m_hWinPopup, WINDOW_STATE_SHOW);
    pPopup->SetWindowRect(m_rcDropDownFrameRect);
    pPopup->AdjustAbsClientRect();
    pPopup->SetDoClipping(FALSE);
  }
  SetDoClipping(FALSE);

  // The typed text of an editable key-handset box, else the box's own.
  MCHAR* typed = nullptr;
  // An editable box may hold typed text that has not reached m_mszText, so the edit field is asked
  // first. If reading fails the buffer becomes an empty string, which selects item 0. For other
  // boxes typed stays null and the delete[] below does nothing.
  if (HasStyle(COMBOBOX_STYLE_DROP_DOWN) && EditFieldLive()) {
    typed = new MCHAR[MAX_COMBOBOX_ITEM_TEXT + 1];
    if (typed != nullptr && !EditFieldGetText(typed, MAX_COMBOBOX_ITEM_TEXT)) typed[0] = 0;
  }
  const int index = FindItemForText(typed != nullptr ? typed : m_mszText);
  delete[] typed;

  const HGC hGC = WmCreateWindowGC(m_hWinPopup);
  if (hGC == -1) {
    m_ListExProcessing = COMBOBOX_LIST_PROCESSING_INVALID;
    SysDebugPrintf(kComboCodeError, "showList: Window GC creation is failed!\n");
    return FALSE;
  }
  // Saves the pixels the drop-down is about to cover, so it has to happen after the popup has been
  // moved into place and before the popup or the list is drawn. ShowListClose paints the bitmap
  // back and frees it.
  m_pbmBackup = WmCaptureBitmapEx(hGC, 0, 0, m_rcDropDownFrameRect.w, m_rcDropDownFrameRect.h);
  if (m_pbmBackup == nullptr) {
    m_ListExProcessing = COMBOBOX_LIST_PROCESSING_INVALID;
    SysDebugPrintf(kComboCodeError, "showList: WmCaptureBitmap() is failed!\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  WmDeleteGC(hGC);

  // The list becomes visible and enabled before it is offered the focus, and its rectangle is
  // final before the touch area is taken from it at the end.
  if (pList != nullptr) {
    pWindowManager->SetShowState(m_hWinListEx, WINDOW_STATE_SHOW);
    pList->SetEnable(TRUE);
    pList->SetWindowRect(m_rcListExWinRect);
    pList->AdjustAbsClientRect();
  }
  if (bChangeFocus) {
    pWindowManager->_SetFocusWindow(m_hWinListEx, __FILE__, __LINE__);
    // While the list has the focus the title no longer slides: its timer is stopped and the title
    // is drawn once, cut to fit. A box without a title skips this.
    if (m_mszTitle[0] != 0) {
      DeleteTimer(&m_pTitleSlideTimer);
      DrawTitleAbbreviated();
    }
  }
  if (pList != nullptr) {
    // A history box stores the index directly instead of going through SetCurSelItem. In
    // landscape, when no key opened it, the list only scrolls to the match and leaves no item
    // focused (-1); otherwise the matching item is focused.
    if (HasStyle(COMBOBOX_STYLE_HISTORY) && index < GetItemCount()) {
      m_nCurSelectedItemIndex = index;
      if (IsLandscape() && !m_bKeyPressed) {
        pList->SetStartItem2Draw(index);
        pList->SetFocusedItem(-1);
      } else {
        pList->SetFocusedItem(index);
      }
    } else if (!HasStyle(COMBOBOX_STYLE_HISTORY)) {
      // Without a match the index is 0, so an ordinary list opens with its first item selected.
      SetCurSelItem(index);
    }
  }
  SysDebugPrintf(kComboCodeError, "showList: [COMBOBOX_NOTIFY_DROPDOWN][hWinComboBox = %d]\n",
                 (int)hSelf);
  // The application is told before the popup is first drawn. A false result ends the opening here,
  // without another access to the object.
  if (!NotifyComboBox(COMBOBOX_NOTIFY_DROPDOWN, 0, 0)) return TRUE;
  if (m_bDropEffect) {
    // The drop-down wipes in from the box's side.
    CWsLibSetScreenEffect();
    pWindowManager->CallDrawWindowNoChangeZOrder(m_hWinPopup, TRUE, TRUE);
    // The wipe runs downwards when the list opens below the box, and upwards for any other value
    // of m_dropPos.
    CWsLibShowEffectWindow(m_hWinPopup,
                           m_dropPos == COMBOBOX_DROP_POS_DOWN ? WINDOW_EFFECT_H_BARWIPE_DOWN
                                                               : WINDOW_EFFECT_H_BARWIPE_UP,
                           EFFECT_STATUS_START);
  } else {
    RedrawAndShow(m_hWinPopup);
  }
  if (pList != nullptr) {
    // Makes the list the current touch target. Touches that miss it then arrive as a TOUCH_BLOCKED
    // notification, which ListNotify handles. ShowListClose removes the area under the same
    // identifier.
    pWindowManager->AddTouchArea(m_hWinListEx, COMBOBOX_LIST_TOUCH_AREA, pList->GetAbsRect());
    pWindowManager->SetCurrentTouchArea(m_hWinListEx);
  }
  m_ListExProcessing = COMBOBOX_LIST_PROCESSING_INVALID;
  return TRUE;
}

// Repaints just the title area, with the text cut short. The frame is redrawn first to cover the
// earlier title, and only that rectangle is sent to the screen.
void CWsComboBox::DrawTitleAbbreviated() {
  const WmRect& d = m_rcDspTitleText;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(kComboCodeError, "showList :GC creation failed!\n");
    return;
  }
  WmSetClipRect(hGC, d.x, d.y, d.w, d.h);
  DrawFrame(hGC, TRUE);
  // Set again so that the text stays within the title rectangle whatever clip DrawFrame left
  // behind.
  WmSetClipRect(hGC, d.x, d.y, d.w, d.h);
  // A text handle of -1 means there is no title text to draw; the cleared frame is still shown.
  if (m_hTextTitle != -1) {
    WmTextSetAction(m_hTextTitle, WM_ACTION_CUT_SHORT);
    WmTextSetAlign(m_hTextTitle, WM_ALIGN_MIDDLE);
    WmTextDisplay(hGC, &d, m_hTextTitle);
  }
  pWindowManager->ShowWindowRectArea(GetHandle(), d);
  WmDeleteGC(hGC);
}

// ---- Virtual edit --------------------------------------------------------------------------

BOOL CWsComboBox::ShowVirtualEdit(BOOL bShow, BOOL bSaved, BOOL) {
  // The full-screen editor exists for touch devices only. Elsewhere the call fails without side
  // effects.
  if (!IsTouch()) return FALSE;
  if (!VerifySelf(TRUE)) return FALSE;
  const HWIN hSelf = GetHandle();
  if (bShow) {
    // Neither the title nor the text of the box needs to slide while the full-screen window covers
    // it.
    DeleteTimer(&m_pTitleSlideTimer);
    DeleteTimer(&m_pTextSlideTimer);
    // At most one virtual edit exists per box, so a leftover one is destroyed before a new one is
    // built. Here and on closing, only its main window is destroyed, and both handles are reset
    // together.
    if (ComboLive(m_hWinVirtualMain))
      pWindowManager->_DestroyWindow(m_hWinVirtualMain, 1, 0, __FILE__, __LINE__);
    m_hWinVirtualMain = -1;
    m_hWinVirtualEdit = -1;
    CWsMain* pMain = CWsMain::Create(
        SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY, 0, 0,
        CWsLibGetScreenWidth(SCREEN_0), CWsLibGetScreenHeight(SCREEN_0), nullptr, -1);
    if (pMain == nullptr) {
      SysDebugPrintf(kComboCodeError, "showVirtualEdit: WsCreateMain() is failed!\n");
      return FALSE;
    }
    m_hWinVirtualMain = pMain->GetHandle();
    pMain->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_AUTO);
    pWindowManager->_SetFocusWindow(m_hWinVirtualMain, __FILE__, __LINE__);
    // The box owns the adaptor. The old one is deleted only after the window that listened to it
    // is gone, and the new one must exist before Create because it is passed in the listener list.
    delete m_pComboBoxVirtualEditEventAdaptor;
    m_pComboBoxVirtualEditEventAdaptor = new CWsComboBoxVirtualEditEventAdaptor(this);
    const WmRect& client = pMain->GetClientRect();
    WsListenerVector listeners = {m_pComboBoxVirtualEditEventAdaptor};
    CWsVirtualEdit* pVe =
        CWsVirtualEdit::Create(m_hWinVirtualMain, 1, 0, 0, client.w, client.h, &listeners);
    // Undoes the half-built state: the new main window goes, its handle is reset and the focus
    // returns to the box. The adaptor is kept and replaced at the next opening.
    if (pVe == nullptr) {
      SysDebugPrintf(kComboCodeError, "showVirtualEdit: WsCreateVirtualEdit() is failed!\n");
      pWindowManager->_DestroyWindow(m_hWinVirtualMain, 1, 0, __FILE__, __LINE__);
      m_hWinVirtualMain = -1;
      pWindowManager->_SetFocusWindow(hSelf, __FILE__, __LINE__);
      return FALSE;
    }
    m_hWinVirtualEdit = pVe->GetHandle();
    // Stores the box's handle, cast to the pointer type, as the state word; ComboFromState expects
    // the same form.
    pVe->SetWmState((WmState*)(intptr_t)hSelf);
    // The box's length limit is in place before its current text is loaded into the editor.
    if (CWsEdit* pEdit = pVe->GetEdit()) pEdit->SetLimitLengthAndInitText(m_nTextMaxLength);
    pVe->SetEditWindowText(m_mszText);
    pWindowManager->_SetFocusWindow(m_hWinVirtualEdit, __FILE__, __LINE__);
    // Shown last, after the text and focus are set, so the user does not see an empty editor
    // first.
    return RedrawAndShow(m_hWinVirtualMain);
  }
  if (!ComboLive(m_hWinVirtualEdit)) return FALSE;
  if (bSaved) {
    // The edited text selects the item it names and becomes the box's text.
    CWsVirtualEdit* pVe =
        dynamic_cast<CWsVirtualEdit*>(pWindowManager->GetWindow(m_hWinVirtualEdit));
    // Room for 2048 characters and a terminator, filled with zeros. If reading the text fails, the
    // box keeps its selection and text.
    std::vector<MCHAR> text(2048 + 1, 0);
    if (pVe != nullptr && pVe->GetEditWindowText(text.data(), (int)text.size())) {
      // The selection is set before the text on purpose. Text that matches nothing selects item 0,
      // and SetText afterwards makes sure the box still shows what was typed rather than that
      // item's text.
      if (GetItemCount() > 0) SetCurSelItem(FindItemForText(text.data()));
      SetText(text.data());
    }
  }
  pWindowManager->_DestroyWindow(m_hWinVirtualMain, 1, 0, __FILE__, __LINE__);
  m_hWinVirtualMain = -1;
  m_hWinVirtualEdit = -1;
  pWindowManager->_SetFocusWindow(hSelf, __FILE__, __LINE__);
  // The editor covered the whole screen, so the main window is redrawn, not just the box.
  return RedrawAndShow(MainHandle());
}

BOOL CWsComboBox::VirtualEditNotify(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* p = pWindowManager->GetWindow(VEZU::DestWindowOf(event));
  if (!REQUIRE_TEXT(p != nullptr && p->GetWindowType() == WINDOW_VIRTUALEDIT,
                    "pVirtualEditWin->GetWindowType() == WINDOW_VIRTUALEDIT"))
    return FALSE;
  // The virtual edit's own listeners see the notification first, since the close below destroys
  // the window they belong to. If they return FALSE, the editor stays open.
  if (!p->CallNextListener(pState, event)) return FALSE;
  // The two ways out differ only in bSaved: a confirmed edit is copied into the box, a cancelled
  // one is dropped.
  if (event.notify.nType == COMBOBOX_VEDIT_NOTIFY_SELECTED)
    return ShowVirtualEdit(FALSE, TRUE, TRUE);
  if (event.notify.nType == COMBOBOX_VEDIT_NOTIFY_CANCELED)
    return ShowVirtualEdit(FALSE, FALSE, TRUE);
  return TRUE;
}

// ---- Handlers of the box -------------------------------------------------------------------

BOOL CWsComboBox::KeyPressed(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  return CallNextListener(pState, event);
}

BOOL CWsComboBox::KeyReleased(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  const HWIN hSelf = GetHandle();
  const UINT16 key = event.key.keyCode;
  // The down key does not open the list; it only tells the application, which can end the handling
  // here by way of a false result from NotifyComboBox.
  if (key == VK_HP_DOWN) {
    SysDebugPrintf(kComboCodeError,
                   "KeyReleased: [COMBOBOX_NOTIFY_LIST_SETFOCUS][hWinComboBox = %d]\n", (int)hSelf);
    if (!NotifyComboBox(COMBOBOX_NOTIFY_LIST_SETFOCUS, 0, 0)) return TRUE;
  } else if (key == VK_HP_ENTER) {
    if (HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST)) {
      // Marks the opening as made by key, so that ShowListOpen focuses the matching item of a
      // history list even in landscape. It holds only for the duration of the call.
      m_bKeyPressed = TRUE;
      ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_BUTTON);
      // Opening runs the item-reset callback and a notification, either of which may destroy the
      // box; the flags below may only be written if it still exists.
      if (!ComboLive(hSelf)) return TRUE;
      m_bKeyPressed = FALSE;
      m_bTouchMoved = FALSE;
    } else if (IsTouch()) {
      ShowVirtualEdit(TRUE, TRUE, TRUE);
      if (!ComboLive(hSelf)) return TRUE;
    }
  }
  return CallNextListener(pState, event);
}

// Serves both gain and loss of focus, since FocusOut calls it too. The first branch applies while
// the box is the focus window of its main window, the second when it has lost the focus to another
// window.
BOOL CWsComboBox::FocusIn(WmState*, const WmEvent& event) {
  const HWIN hSelf = GetHandle();
  if (CWsLibGetFocusWindowByMain(hSelf) == hSelf) {
    const HWIN pair = event.focus.hPairWindow;
    // Records where the focus came from, for COMBOBOX_STYLE_RETURN_FOCUS. Moves between the box
    // and its own parts are ignored, as they would overwrite the outside window.
    if (HasStyle(COMBOBOX_STYLE_RETURN_FOCUS) && pair != m_hWinListEx && pair != m_hWinPopup &&
        pair != hSelf && !(EditFieldLive() && pair == m_hWinEditField))
      m_hWinFormerFocus = pair;
    // An editable box passes the focus on to its edit field, except while the list is opening or
    // closing, when ShowListOpen needs it to stay on the box.
    if (HasStyle(COMBOBOX_STYLE_DROP_DOWN) && EditFieldLive() &&
        m_ListExProcessing == COMBOBOX_LIST_PROCESSING_INVALID) {
      pWindowManager->_SetFocusWindow(m_hWinEditField, __FILE__, __LINE__);
      RedrawAndShow(hSelf);
    } else if (HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) {
      if (m_ListExProcessing == COMBOBOX_LIST_PROCESSING_INVALID)
        pWindowManager->_SetFocusWindow(m_hWinListEx, __FILE__, __LINE__);
      RedrawAndShow(m_hWinListEx);
    } else {
      RedrawAndShow(hSelf);
    }
  } else if (!event.focus.bFocus) {
    DeleteTimer(&m_pTextSlideTimer);
    if (IsLandscape()) RedrawAndShow(hSelf);
  }
  return TRUE;
}

BOOL CWsComboBox::FocusOut(WmState* pState, const WmEvent& event) { return FocusIn(pState, event); }

// The order of the tests matters where rectangles overlap: kZoneFrame means the frame outside the
// arrow and the text, and kZoneDrop the popup outside the list. The point must be in the box's own
// coordinates.
int CWsComboBox::TouchZone(int x, int y) const {
  if (ComboIn(m_rcDownArrowButton, x, y)) return kZoneArrow;
  if (ComboIn(m_rcEditWinRect, x, y)) return kZoneText;
  if (ComboIn(m_rcEditFrameRect, x, y)) return kZoneFrame;
  if (ComboIn(m_rcListExWinRect, x, y)) return kZoneList;
  if (ComboIn(m_rcDropDownFrameRect, x, y)) return kZoneDrop;
  return kZoneOutside;
}

// Packs a position relative to the text area, x in the upper 16 bits and y in the lower. With the
// text area at {10, 4, 100, 20}, a touch at (15, 9) gives 0x00050005.
ULONG CWsComboBox::PressTextParam(int x, int y, BOOL bFrame) const {
  const WmRect& t = m_rcEditWinRect;
  if (!bFrame) return ((ULONG)(UINT16)(x - t.x) << 16) | (UINT16)(y - t.y);
  // A touch on the frame is moved to an edge of the text: anything right of t.x becomes the last
  // column, the rest column 0, and likewise for rows. For the same text area, (115, 2) gives
  // column 99 and row 0, so 0x00630000.
  const UINT16 hx = x > t.x ? (UINT16)(t.w - 1) : 0;
  const UINT16 hy = y > t.y ? (UINT16)(t.h - 1) : 0;
  return ((ULONG)hx << 16) | hy;
}

// A press only plays the sound; the list opens on release. A disabled box stays silent but still
// passes the event on.
BOOL CWsComboBox::TouchPressed(WmState* pState, const WmEvent& event) {
  if (GetEnable()) {
    // Touch points arrive in the window's own coordinates.
    const int z = TouchZone(event.touch.rectX, event.touch.rectY);
    if ((z == kZoneArrow || z == kZoneText || z == kZoneFrame) && m_bTouchSound)
      __AppSndPlayEffectSound(kComboSoundListPopup, nullptr, nullptr, TRUE);
  }
  return CallNextListener(pState, event);
}

BOOL CWsComboBox::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  const HWIN hSelf = GetHandle();
  // Kept from before ShowList changes it, because the press notifications report whether the list
  // was open at the time of the touch.
  const BOOL S = m_bDropState;
  const int x = event.touch.rectX;
  const int y = event.touch.rectY;
  const int z = TouchZone(x, y);
  const BOOL fullPopup = HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP);
  auto openByButton = [&](ULONG data) {
    if (!fullPopup) {
      ShowList(TRUE, TRUE, data);
    } else if (!HasStyle(COMBOBOX_STYLE_INACTIVE_TEXT)) {
      // Resize is run with the drop state set, so that it lays the box out as if open. The flag
      // must be FALSE again before ShowList, which would otherwise close instead of open.
      if (IsLandscape()) {
        m_bDropState = TRUE;
        Resize();
        m_bDropState = FALSE;
      }
      ShowList(TRUE, TRUE, data);
    }
  };
  switch (z) {
    case kZoneOutside:
      // A touch outside every zone closes an open list without taking a choice, and is otherwise
      // swallowed.
      if (m_bDropState) ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_PLAIN);
      return TRUE;
    case kZoneArrow:
      openByButton(COMBOBOX_LIST_DATA_BUTTON);
      if (ComboLive(hSelf)) NotifyComboBox(COMBOBOX_NOTIFY_PRESS_DOWNBUTTON, (ULONG)S, 0);
      return TRUE;
    case kZoneText:
    case kZoneFrame: {
      const BOOL frame = z == kZoneFrame;
      // In a full popup the frame behaves like the arrow button, apart from the data value that
      // names the text as the cause.
      if (frame && fullPopup) {
        openByButton(COMBOBOX_LIST_DATA_TEXT);
      } else if (HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST)) {
        if (!HasStyle(COMBOBOX_STYLE_INACTIVE_TEXT)) ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_TEXT);
      } else if (HasStyle(COMBOBOX_STYLE_DROP_DOWN)) {
        // This path returns directly, so a touch that opens the virtual edit sends no PRESS_TEXT
        // notification.
        if (IsTouch()) return ShowVirtualEdit(TRUE, TRUE, TRUE);
        return frame ? TRUE : CallNextListener(pState, event);
      }
      // Sent even when COMBOBOX_STYLE_INACTIVE_TEXT kept the list shut, so the application can
      // react to the touch itself.
      if (ComboLive(hSelf))
        NotifyComboBox(COMBOBOX_NOTIFY_PRESS_TEXT, (ULONG)S, PressTextParam(x, y, frame));
      return TRUE;
    }
    case kZoneList:
      return CallNextListener(pState, event);
    // Covers kZoneDrop, the popup's border around the list: such a touch is swallowed and leaves
    // the list as it is.
    default:
      return TRUE;
  }
}

// ---- Edit-field handlers (key handsets) -----------------------------------------------------

// The edit field's own handlers process its keys and touches: the box's
// adaptor is the first listener of the field, so the event goes on along
// the field's chain once (running it again from the first listener would
// come back to the adaptor).
BOOL CWsComboBox::EditFieldInputEnabled(BOOL bReleased) const {
  // bReleased only selects the wording of the log message; the answer depends on the enabled state
  // alone.
  if (GetEnable()) return TRUE;
  SysDebugPrintf(kComboCodeError,
                 bReleased
                     ? "editFieldKeyPressed: ComboBox is disabled now. It cannot be released.!\n"
                     : "editFieldKeyPressed: ComboBox is disabled now. It cannot be pressed.!\n");
  return FALSE;
}

BOOL CWsComboBox::EditFieldKeyPressed(WmState* pState, const WmEvent& event) {
  if (!EditFieldInputEnabled(FALSE)) return FALSE;
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  if (e == nullptr) return FALSE;
  // The chain's own result is dropped: once the field has been given the key, it counts as
  // handled.
  e->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsComboBox::EditFieldKeyReleased(WmState* pState, const WmEvent& event) {
  if (!EditFieldInputEnabled(TRUE)) return FALSE;
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  if (e == nullptr) return FALSE;
  // The field handles the key first, so that its text is up to date when EDIT_CHANGE reaches the
  // application. Its listeners may also destroy the box, hence the check that follows.
  e->CallNextListener(pState, event);
  if (!ComboLive(GetHandle())) return TRUE;
  if (event.key.keyCode == VK_HP_ENTER) {
    // With this flag cleared, a history list in landscape opens scrolled to the match but with no
    // item focused.
    m_bKeyPressed = FALSE;
    m_bTouchMoved = FALSE;
    ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_BUTTON);
  } else {
    // Sent for each released key other than Enter, without comparing the text, so it also arrives
    // for keys that changed nothing.
    NotifyComboBox(COMBOBOX_NOTIFY_EDIT_CHANGE, 0, 0);
  }
  return TRUE;
}

BOOL CWsComboBox::EditFieldTouchPressed(WmState* pState, const WmEvent& event) {
  if (!EditFieldInputEnabled(FALSE)) return FALSE;
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  if (e == nullptr) return FALSE;
  const HWIN f = ScreenFocus();
  // A touch while the list or the field has the focus counts as the box's
  // own operation: the focus changes it causes do not close the list.
  const BOOL own = f == m_hWinListEx || f == m_hWinEditField;
  // EditFieldFocus tests this flag and returns before it reaches its ShowList call.
  if (own) m_bKeyPressed = TRUE;
  const BOOL r = e->CallNextListener(pState, event);
  if (own) m_bKeyPressed = FALSE;
  return r;
}

BOOL CWsComboBox::EditFieldTouchReleased(WmState* pState, const WmEvent& event) {
  if (!EditFieldInputEnabled(TRUE)) return FALSE;
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  return e != nullptr && e->CallNextListener(pState, event);
}

BOOL CWsComboBox::EditFieldTouchDBPressed(WmState* pState, const WmEvent& event) {
  if (!EditFieldInputEnabled(FALSE)) return FALSE;
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  return e != nullptr && e->CallNextListener(pState, event);
}

BOOL CWsComboBox::EditFieldFocus(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  if (e == nullptr) return FALSE;
  e->CallNextListener(pState, event);
  // The field has handled its focus event by now; only the box's reaction to it is left out.
  if (m_bKeyPressed) return TRUE;
  if (event.focus.bFocus) return RedrawAndShow(GetHandle());
  // The field lost the focus while the list was open, so the toggle closes it. If ShowList itself
  // moved the focus, its processing guard makes this call do nothing.
  if (m_bDropState) return ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_PLAIN);
  return RedrawAndShow(GetHandle());
}

BOOL CWsComboBox::EditFieldDraw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* e = pWindowManager->GetWindow(m_hWinEditField);
  if (e == nullptr) return FALSE;
  const HWIN f = ScreenFocus();
  // The box, its field and its list count as one unit, so the colours do not flicker back to
  // normal while the focus moves between them.
  const BOOL focused = f == GetHandle() || f == m_hWinEditField || f == m_hWinListEx;
  const COLOR bg = focused ? m_colorEditBgFocused : m_colorEditBgNormal;
  const COLOR fg = focused ? m_colorEditTextFocused : m_colorEditTextNormal;
  e->SetFont(m_fntEditText);
  e->SetBgColor(bg);
  e->SetFgColor(fg);
  // The field paints its box and text from its state colours: both its
  // focused and its normal state take the box's pair, so the field follows
  // the box's focus rule (its list holding the focus counts as focused).
  if (CWsEditField* pField = CWsEditField::FromHandle(m_hWinEditField)) {
    // The whole table is read first and only two states are changed, so the remaining states and
    // the other colours keep their values when it is written back.
    WsEditColorInfo info[EDIT_STATE_MAX];
    if (pField->GetColorInfo(info)) {
      for (int s : {EDIT_STATE_FOCUSED, EDIT_STATE_NOFOCUSED}) {
        info[s].inputBoxBg = bg;
        info[s].inputText = fg;
      }
      pField->SetColorInfo(info);
    }
  }
  // Painting happens in the field's own listeners, so the font and colours above must be set
  // before the event goes on.
  if (!e->CallNextListener(pState, event)) {
    SysDebugPrintf(kComboCodeError, "editFieldDraw: something wrong in draw eventhandler\n");
    return FALSE;
  }
  return TRUE;
}

// ---- List handlers -------------------------------------------------------------------------

BOOL CWsComboBox::TakeFocusedItem(const char* gcFailure) {
  // Copies the list's focused item into the box without closing the list; meant for lists that
  // stay on view while the selection moves. gcFailure is the log text of the calling handler.
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  int idx = -1;
  // No focused item is not an error: the selection stays as it was and the call reports TRUE.
  if (!pList->GetFocusedItem(&idx) || idx < 0) return TRUE;
  SetCurSelItem(idx);
  // An editable key-handset box shows its text in its edit field.
  if (HasStyle(COMBOBOX_STYLE_DROP_DOWN) && EditFieldLive()) return RedrawAndShow(m_hWinEditField);
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(kComboCodeError, "%s", gcFailure);
    return FALSE;
  }
  // Painted from back to front, the frame first and the text last, and only the edit frame is sent
  // to the screen, so the list is not redrawn.
  DrawCtrlFrame(hGC, TRUE);
  DrawProgress(hGC);
  DrawItemBitmap(hGC);
  DrawText(hGC, TRUE);
  pWindowManager->ShowWindowRectArea(GetHandle(), m_rcEditFrameRect);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsComboBox::ListKeyPressed(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) {
    SysDebugPrintf(kComboCodeError,
                   "listKeyPressed: ComboBox is disabled now. It cannot be pressed.!\n");
    return FALSE;
  }
  const HWIN hSelf = GetHandle();
  const UINT16 key = event.key.keyCode;
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  if (key == VK_HP_ENTER || key == VK_HP_LEFTEASY) {
    // A drop-down closes and reports the choice. A permanently shown list cannot close, so the
    // focused item is taken over while it stays open.
    if (!HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST))
      ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_CHOICE);
    else
      TakeFocusedItem("listKeyPressed: Client GC creation is failed!\n");
    return TRUE;
  }
  if (key == VK_HP_RIGHTEASY) {
    ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_PLAIN);
    return TRUE;
  }
  if (key == VK_HP_CLEAR) {
    ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_PLAIN);
    // Asks for the focus on the box whichever window the close gave it to. For an editable box,
    // FocusIn then passes it on to the edit field.
    if (ComboLive(hSelf)) pWindowManager->_SetFocusWindow(hSelf, __FILE__, __LINE__);
    return TRUE;
  }
  if ((key == VK_HP_UP || key == VK_HP_DOWN) &&
      HasStyle(COMBOBOX_STYLE_HISTORY | COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) {
    // The list must move its focus first; TakeFocusedItem then reads the new item, so the box's
    // text follows the arrow keys.
    if (l != nullptr) l->CallNextListener(pState, event);
    if (ComboLive(hSelf)) TakeFocusedItem("listKeyPressed: Client GC creation is failed!\n");
    return TRUE;
  }
  if (l != nullptr) l->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsComboBox::ListKeyReleased(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) {
    SysDebugPrintf(kComboCodeError,
                   "listKeyReleased: ComboBox is disabled now. It cannot be released.!\n");
    return FALSE;
  }
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  return l != nullptr && l->CallNextListener(pState, event);
}

BOOL CWsComboBox::ListTouchPressed(WmState* pState, const WmEvent& event) {
  // Each press starts as a tap. ListTouchMoved turns it into a drag, and ListTouchReleased uses
  // the flag to tell the two apart.
  m_bTouchMoved = FALSE;
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  return l != nullptr && l->CallNextListener(pState, event);
}

BOOL CWsComboBox::ListTouchMoved(WmState* pState, const WmEvent& event) {
  m_bTouchMoved = TRUE;
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  return l != nullptr && l->CallNextListener(pState, event);
}

BOOL CWsComboBox::ListTouchReleased(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) {
    SysDebugPrintf(kComboCodeError,
                   "listTouchReleased: ComboBox is disabled now. It cannot be pressed.!\n");
    return FALSE;
  }
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  // Lifting the finger after a drag ends a scroll and must not choose the item that happens to lie
  // under it.
  if (m_bTouchMoved) {
    m_bTouchMoved = FALSE;
    if (l != nullptr) l->CallNextListener(pState, event);
    return TRUE;
  }
  if (!HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) {
    // The item under the finger becomes the list's focused item first.
    CWsListEx* pList = List();
    int idx = -1;
    // If no item lies under the finger the list's focus stays where it was, and the list still
    // closes as a choice.
    if (pList != nullptr &&
        pList->GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY, &idx) && idx >= 0)
      pList->SetFocusedItem(idx);
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_START, nullptr, nullptr, TRUE);
    ShowList(TRUE, TRUE, COMBOBOX_LIST_DATA_CHOICE);
    return TRUE;
  }
  // The permanently shown list processes the touch itself before its focused item is copied into
  // the box.
  if (l != nullptr) l->CallNextListener(pState, event);
  TakeFocusedItem("listTouchReleased: Client GC creation is failed!\n");
  return TRUE;
}

BOOL CWsComboBox::ListFocus(WmState* pState, const WmEvent& event) {
  if (!GetEnable()) {
    SysDebugPrintf(kComboCodeError,
                   "listFocus: ComboBox is disabled now. It cannot be pressed.!\n");
    return FALSE;
  }
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  // The list handles the focus change first; if it fails, the box neither redraws nor closes the
  // list.
  if (l == nullptr || !l->CallNextListener(pState, event)) {
    SysDebugPrintf(kComboCodeError, "listFocus: something wrong in draw eventhandler\n");
    return FALSE;
  }
  if (event.focus.bFocus) {
    CWsListEx* pList = List();
    if (pList != nullptr && HasStyle(COMBOBOX_STYLE_ALWAYS_SEL_ITEM)) {
      pList->SetScrollEffectTouchPressed(TRUE);
      pList->SetFocusRectDrawState(TRUE);
    }
    if (HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) RedrawAndShow(m_hWinListEx);
    return TRUE;
  }
  const HWIN pair = event.focus.hPairWindow;
  // Focus moving to the box or its edit field stays within the control, so the list remains open.
  if (pair == GetHandle() || (EditFieldLive() && pair == m_hWinEditField)) return TRUE;
  // bChangeFocus is FALSE because the focus is already on its way to another window and the close
  // must not pull it back.
  if (m_bDropState) ShowList(TRUE, FALSE, COMBOBOX_LIST_DATA_PLAIN);
  return TRUE;
}

BOOL CWsComboBox::ListDraw(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  if (l == nullptr) return FALSE;
  // A hidden list gets no new font or background, but the event still goes on to its own drawing.
  if (l->GetWindowVisibility() == WINDOW_STATE_SHOW) {
    l->SetFont(m_fntTextItem);
    l->SetBgColor(ThemeStyle() == COMBOBOX_THEME_WHITE ? CWsLibGetSysColor(COMBOBOX_THEME_SYSCOLOR)
                                                       : Color(WS_COLOR_LIST_NOFOCUS_INNER));
  }
  return l->CallNextListener(pState, event);
}

BOOL CWsComboBox::ListNotify(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  if (l == nullptr) return FALSE;
  // Only a blocked touch indication is treated here, that is, a touch outside the list while the
  // list holds the touch area. Other notifications belong to the list.
  if (event.notify.nType != WINCORE_NOTIFY_TOUCH_BLOCKED ||
      event.notify.param1 != WM_EVENT_TOUCHIND)
    return l->CallNextListener(pState, event);
  SysDebugPrintf(kComboCodeError,
                 "listNotify: WINCORE_NOTIFY_TOUCH_BLOCKED && WM_EVENT_TOUCHIND\n");
  const HWIN hSelf = GetHandle();
  const BOOL S = m_bDropState;
  // param2 holds the screen position, x in the upper half and y in the lower, which is made
  // relative to the box. For 0x00780032 and a box at (100, 40) this gives (20, 10). The INT16 cast
  // keeps negative positions: 0xFFFE is read as -2.
  const int x = (int)(INT16)(event.notify.param2 >> 16) - GetAbsRect().x;
  const int y = (int)(INT16)(event.notify.param2 & 0xFFFF) - GetAbsRect().y;
  ULONG kind = COMBOBOX_LIST_DATA_PLAIN;
  ULONG p = 0;
  // Same order as in TouchZone, arrow, text, then frame, so a touch on the box means the same
  // whether the list is open or not.
  if (ComboIn(m_rcDownArrowButton, x, y)) {
    kind = COMBOBOX_LIST_DATA_BUTTON;
  } else if (ComboIn(m_rcEditWinRect, x, y)) {
    kind = COMBOBOX_LIST_DATA_TEXT;
    p = PressTextParam(x, y, FALSE);
  } else if (ComboIn(m_rcEditFrameRect, x, y)) {
    kind = COMBOBOX_LIST_DATA_TEXT;
    p = PressTextParam(x, y, TRUE);
  }
  if (kind != COMBOBOX_LIST_DATA_PLAIN && m_bTouchSound)
    __AppSndPlayEffectSound(kComboSoundListPopup, nullptr, nullptr, TRUE);
  // None of the kinds is CHOICE, so an open list closes without applying a selection. CLOSEUP is
  // sent inside this call and may destroy the box, so the press notification comes after it and
  // only if the box is still there.
  const BOOL r = ShowList(TRUE, TRUE, kind);
  if (!ComboLive(hSelf)) return r;
  if (kind == COMBOBOX_LIST_DATA_BUTTON) {
    SysDebugPrintf(
        kComboCodeError,
        "listNotify: [COMBOBOX_NOTIFY_PRESS_DOWNBUTTON][hWinComboBox = %d][bOldDropState "
        "= %d]\n",
        (int)hSelf, (int)S);
    NotifyComboBox(COMBOBOX_NOTIFY_PRESS_DOWNBUTTON, (ULONG)S, 0);
  } else if (kind == COMBOBOX_LIST_DATA_TEXT) {
    SysDebugPrintf(kComboCodeError,
                   "listNotify: [COMBOBOX_NOTIFY_PRESS_TEXT][hWinComboBox = %d][bOldDropState = "
                   "%d]\n",
                   (int)hSelf, (int)S);
    NotifyComboBox(COMBOBOX_NOTIFY_PRESS_TEXT, (ULONG)S, p);
  }
  return r;
}

BOOL CWsComboBox::ListResize(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  // A hidden list needs no new layout, as ShowListOpen sets its rectangle anyway; the event counts
  // as handled.
  if (l == nullptr || l->GetWindowVisibility() != WINDOW_STATE_SHOW) return TRUE;
  return l->CallNextListener(pState, event);
}

BOOL CWsComboBox::ListRotate(WmState*, const WmEvent&) {
  VEZU::CWmWindow* l = pWindowManager->GetWindow(m_hWinListEx);
  // The drop-down's position no longer fits after a rotation, so an open list is closed. The
  // silent form keeps the selection, does not repaint the box and sends no notification.
  if (l != nullptr && l->GetWindowVisibility() == WINDOW_STATE_SHOW && m_bDropState)
    ShowList(FALSE, FALSE, COMBOBOX_LIST_DATA_SILENT);
  return TRUE;
}

BOOL CWsComboBox::PopupDraw(WmState*, const WmEvent&) {
  const HWIN hMain = MainHandle();
  // Registered at each drawing of the popup. If the main window cannot be verified only this step
  // is skipped, and the frame is still drawn.
  if (ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hMain),
                  "pWindowManager->VerifyWindowInstance( hMain )"))
    if (CWsMain* m = CWsMain::GetMainWindow(hMain)) m->SetTopmostPopup(m_hWinPopup);
  const HGC hGC = WmCreateWindowGC(m_hWinPopup);
  if (hGC == -1) {
    SysDebugPrintf(kComboCodeError, "popupDraw: Client GC creation is failed!\n");
    return FALSE;
  }
  DrawListFrame(hGC, TRUE);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Adaptors ------------------------------------------------------------------------------

namespace {
// The list's box, checked as the list handlers require.
CWsComboBox* ComboForList(WmState* pState, HWIN hList) {
  // The handle is verified before the window behind it is dereferenced for the type check below. A
  // failed check gives null, and the forwarders then return FALSE.
  if (!pWindowManager->VerifyWindowInstance(hList)) {
    _SysSaveAssertMsg("hWinListEx = %d\n", (int)hList);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(hWinListEx)");
    return nullptr;
  }
  VEZU::CWmWindow* l = pWindowManager->GetWindow(hList);
  if (!REQUIRE_TEXT(l->GetWindowType() == WINDOW_LISTEX,
                    "pListWindow->GetWindowType() == WINDOW_LISTEX"))
    return nullptr;
  CWsComboBox* c = ComboFromState(pState);
  if (!REQUIRE_TEXT(c != nullptr, "pComboWindow->GetWindowType() == WINDOW_COMBOBOX"))
    return nullptr;
  return c;
}
}  // namespace

// Each generated method also requires that the box named by the state word is the adaptor's own,
// so an event carrying another box's state never reaches this box's handler.
#define COMBO_LIST_FORWARD(Method, Handler)                                         \
  BOOL CWsComboBoxListEventAdaptor::Method(WmState* pState, const WmEvent& event) { \
    CWsComboBox* c = ComboForList(pState, VEZU::DestWindowOf(event));               \
    return c != nullptr && c == m_pComboBox && c->Handler(pState, event);           \
  }
// FocusIn and FocusOut share ListFocus, which tells them apart by event.focus.bFocus.
COMBO_LIST_FORWARD(KeyPressed, ListKeyPressed)
COMBO_LIST_FORWARD(KeyReleased, ListKeyReleased)
COMBO_LIST_FORWARD(TouchPressed, ListTouchPressed)
COMBO_LIST_FORWARD(TouchMoved, ListTouchMoved)
COMBO_LIST_FORWARD(TouchReleased, ListTouchReleased)
COMBO_LIST_FORWARD(FocusIn, ListFocus)
COMBO_LIST_FORWARD(FocusOut, ListFocus)
COMBO_LIST_FORWARD(Draw, ListDraw)
COMBO_LIST_FORWARD(Notify, ListNotify)
COMBO_LIST_FORWARD(Resize, ListResize)
COMBO_LIST_FORWARD(Rotate, ListRotate)
#undef COMBO_LIST_FORWARD

namespace {
// The edit field an event is for and its box, checked as the edit-field
// handlers require.
bool ComboEditFieldValid(const CWsComboBox* box, HWIN hEdit) {
  // The checks build on each other: the field must exist before its type can be asked. The box is
  // verified last, since the handlers run on it.
  if (!pWindowManager->VerifyWindowInstance(hEdit)) {
    _SysSaveAssertMsg("hWinEditField = %d\n", (int)hEdit);
    return REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(hWinEditField)");
  }
  if (!REQUIRE_TEXT(pWindowManager->GetWindow(hEdit)->GetWindowType() == WINDOW_EDITFIELD,
                    "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD"))
    return false;
  return REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(box->GetHandle()),
                      "pWindowManager->VerifyWindowInstance(hWinComboBox)");
}
}  // namespace

// Relies on the adaptor's stored box and does not examine the state word, unlike the list
// forwarder. The && keeps the handler from running when a check fails.
#define COMBO_EDIT_FIELD_FORWARD(Method, Handler)                                        \
  BOOL CWsComboBoxEditFieldEventAdaptor::Method(WmState* pState, const WmEvent& event) { \
    return ComboEditFieldValid(m_pComboBox, VEZU::DestWindowOf(event)) &&                \
           m_pComboBox->Handler(pState, event);                                          \
  }
// Both focus events go to EditFieldFocus, which reads the direction from the event.
COMBO_EDIT_FIELD_FORWARD(KeyPressed, EditFieldKeyPressed)
COMBO_EDIT_FIELD_FORWARD(KeyReleased, EditFieldKeyReleased)
COMBO_EDIT_FIELD_FORWARD(TouchPressed, EditFieldTouchPressed)
COMBO_EDIT_FIELD_FORWARD(TouchReleased, EditFieldTouchReleased)
COMBO_EDIT_FIELD_FORWARD(TouchDoublePressed, EditFieldTouchDBPressed)
COMBO_EDIT_FIELD_FORWARD(FocusIn, EditFieldFocus)
COMBO_EDIT_FIELD_FORWARD(FocusOut, EditFieldFocus)
COMBO_EDIT_FIELD_FORWARD(Draw, EditFieldDraw)
#undef COMBO_EDIT_FIELD_FORWARD

// A listened window that goes before the box: the event goes on, then the
// adaptor leaves the window (the core keeps the dispatch position).
BOOL CWsComboBoxListEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  const BOOL r = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  // The list, popup and edit field adaptors all report to the same method, which gets the handle
  // of the vanishing window from the event to know which one it is.
  m_pComboBox->ChildDestroyed(VEZU::DestWindowOf(event));
  return r;
}

BOOL CWsComboBoxPopupEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  const BOOL r = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  m_pComboBox->ChildDestroyed(VEZU::DestWindowOf(event));
  return r;
}

BOOL CWsComboBoxEditFieldEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  const BOOL r = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  m_pComboBox->ChildDestroyed(VEZU::DestWindowOf(event));
  return r;
}

BOOL CWsComboBoxPopupEventAdaptor::Draw(WmState* pState, const WmEvent& event) {
  // The base handling runs first and its result is ignored, so the box's list frame is painted on
  // top of whatever it drew.
  VEZU::CWmWindowEventAdaptor::Draw(pState, event);
  CWsComboBox* c = ComboFromState(pState);
  if (!REQUIRE_TEXT(c != nullptr, "pComboWindow->GetWindowType() == WINDOW_COMBOBOX")) return FALSE;
  return c == m_pComboBox && c->PopupDraw(pState, event);
}

BOOL CWsComboBoxVirtualEditEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  // Uses the adaptor's own box without looking at the state word; VirtualEditNotify checks the
  // window's type itself.
  return m_pComboBox->VirtualEditNotify(pState, event);
}
