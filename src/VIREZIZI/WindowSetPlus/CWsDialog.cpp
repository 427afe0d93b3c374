// CWsDialog, part one: creation from a dialog resource, the items and
// their focus chain, linked sub-items, the event adaptors, data exchange,
// drawing, layout and destruction. Navigation is in CWsDialogNavigation.cpp.
//
// Relies on the window manager core, the resource manager's dialog records
// and forms, the scroll bar and the item widgets.
#include "CWsDialog.h"

#include "CWsCheckButton.h"
#include "CWsDialogNavigation.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditTime.h"
#include "CWsLabel.h"
#include "CWsPrimeButton.h"
#include "CWsRadioButton.h"
#include "CWsScrollFactory.h"
#include "CWsSlide.h"
#include "CWsSpin.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {

// Builds a dialog from a table of item rows and then runs its focus chain, data exchange, drawing
// and layout. Create makes the window, turns the rows into widgets, links them for focus and
// finally adds the event adaptors and a hidden scroll bar. The map of item records ties each
// widget to its resource index and its neighbours; drawing, layout and focus recovery walk those
// links. Adaptors forward events to the dialog's handler methods. UpdateDdx calls the
// application's exchange object, and the Ddx methods copy values between widgets and buffers.
VEZU::CWmWindowManager* const pgManager = VEZU::CWmWindowManager::GetInstance();

// Turns the unset handle -1 into null before the manager is asked, so handle members can be passed
// in without a test of their own.
VEZU::CWmWindow* DlgWin(HWIN h) { return h == -1 ? nullptr : pgManager->GetWindow(h); }

}  // namespace

// ---- Adaptors ---------------------------------------------------------------------------------

CWsDialogScrollEventAdaptor::CWsDialogScrollEventAdaptor(CWsDialog* p) : m_pDialogWin(p) {}
// Touches on the scroll bar go to the same handlers as touches on the items. The adaptor keeps a
// plain pointer to the dialog, which creates it and deletes it in its destructor.
BOOL CWsDialogScrollEventAdaptor::TouchIndicated(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchIndicatedProc(s, e);
}
BOOL CWsDialogScrollEventAdaptor::TouchPressed(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchPressedProc(s, e);
}
BOOL CWsDialogScrollEventAdaptor::TouchReleased(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchReleasedProc(s, e);
}
BOOL CWsDialogScrollEventAdaptor::TouchFocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusInProc(s, e);
}
BOOL CWsDialogScrollEventAdaptor::TouchFocusOut(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusOutProc(s, e);
}
BOOL CWsDialogScrollEventAdaptor::TouchFlicked(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFlickedProc(s, e);
}

CWsDialogItemEventAdaptor::CWsDialogItemEventAdaptor(CWsDialog* p) : m_pDialogWin(p) {}
// RegisterEventHandler hooks this adaptor on the dialog window itself, so these are events of the
// dialog and not of a linked child.
BOOL CWsDialogItemEventAdaptor::KeyPressed(WmState* s, const WmEvent& e) {
  return m_pDialogWin->KeyPressedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::KeyReleased(WmState* s, const WmEvent& e) {
  return m_pDialogWin->KeyReleasedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::FocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemFocusInProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::FocusOut(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemFocusOutProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchIndicated(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchIndicatedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchPressed(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchPressedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchReleased(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchReleasedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchFocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusInProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchFocusOut(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusOutProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchFlicked(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFlickedProc(s, e);
}
BOOL CWsDialogItemEventAdaptor::TouchFlickHeld(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFlickHeldProc(s, e);
}

CWsDialogParentEventAdaptor::CWsDialogParentEventAdaptor(CWsDialog* p) : m_pDialogWin(p) {}
// LinkItem installs this on an item that has linked children; focus arriving at that item is the
// one event it forwards.
BOOL CWsDialogParentEventAdaptor::FocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ParentFocusInProc(s, e);
}

CWsDialogChildEventAdaptor::CWsDialogChildEventAdaptor(CWsDialog* p) : m_pDialogWin(p) {}
// Linked children have key and focus-in handlers of their own, while their touches share the item
// handlers. Focus-out is not forwarded from them.
BOOL CWsDialogChildEventAdaptor::KeyPressed(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ChildKeyPressedProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::KeyReleased(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ChildKeyReleasedProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::FocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ChildFocusInProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::TouchPressed(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchPressedProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::TouchReleased(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchReleasedProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::TouchFocusIn(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusInProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::TouchFocusOut(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFocusOutProc(s, e);
}
BOOL CWsDialogChildEventAdaptor::TouchFlicked(WmState* s, const WmEvent& e) {
  return m_pDialogWin->ItemTouchFlickedProc(s, e);
}

// ---- Creation ---------------------------------------------------------------------------------

CWsDialog::CWsDialog(WmScreen screen, HWIN hParent)
    : VEZU::CWmWindow(WINDOW_DIALOG, screen, hParent, "UNKNOWN") {
  // The dialog is a window listener and a focus listener at once, and each base holds its own
  // type, so the calls are qualified to reach both.
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  // The value -1 marks a handle or timer as absent. The destructor relies on it to release just
  // what exists when creation stopped early.
  m_hWinScroll = -1;
  m_hWinFirstItem = -1;
  m_hWinLastItem = -1;
  m_hWinCurrentFocus = -1;
  m_hWinVirtualFocus = -1;
  m_hWinFocusBackup = -1;
  m_hLongKeyPressedTimer = -1;
  m_bTouchFlickedTimer = -1;
  m_iLastScrollPos = -1;
  m_bScrollUpDown = -1;
}

CWsDialog* CWsDialog::Create(HWIN hParent, int style, DlgDialog* pDlgDialog, int rectX, int rectY,
                             int rectW, int rectH, TDialogCallerEventListener callerEventListener) {
  if (!pgManager->VerifyWindowInstance(hParent)) {
    _SysSaveAssertMsg("hParent = %d\n", hParent);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hParent)");
    return nullptr;
  }
  // Zero width or height is accepted; a negative one ends the call before anything is allocated.
  if (!REQUIRE_TEXT(rectH >= 0 && rectW >= 0, "rectH >= 0 && rectW >= 0")) return nullptr;
  VEZU::CWmWindow* pParent = pgManager->GetWindow(hParent);
  CWsDialog* p = new CWsDialog(pParent->GetDestinationScreen(), hParent);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The constructor cannot return a result, so a failure of the base window shows up in the error
  // code and initialisation is skipped.
  if (p->GetErrorCode() == E_SUCCESS) {
    const WmRect rect = {rectX, rectY, rectW, rectH};
    // Resize comes second because it brings the focused item into position, and that item exists
    // only once Initialize has created the rows.
    if (p->Initialize(style, pDlgDialog, rect, callerEventListener) && p->Resize())
      p->SetClassName("CWsDialog");
    else
      p->SetErrorCode(E_FAILURE);
  }
  // A constructor failure and an initialisation failure meet here, so the half-built dialog is
  // discarded in one place and the caller gets null.
  if (p->GetErrorCode() != E_SUCCESS) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::CreateException : Dialog window creation fails.\n");
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsDialog* CWsDialog::CreateInForm(HWIN hParent, int style, DlgDialog* pDlgDialog, int did,
                                   int form, int item,
                                   TDialogCallerEventListener callerEventListener) {
  // The factory supplies the rectangle of the form item and calls back into Create with it. The
  // lambda captures the arguments by reference, so it is usable only while this call is running.
  return CWsWidgetFactory<CWsDialog, WINDOW_DIALOG>::CreateInForm(
      hParent, did, form, item, "pDialogWin != NULL", [&](const WmRect& rect) {
        return Create(hParent, style, pDlgDialog, rect.x, rect.y, rect.w, rect.h,
                      callerEventListener);
      });
}

BOOL CWsDialog::Initialize(int style, DlgDialog* pDlgDialog, const WmRect& rect,
                           const TDialogCallerEventListener& listeners) {
  // The order matters: the items need the window's handle, and InitializeDialog needs the first
  // row's limits worked out from the table below.
  if (!InitializeWindow(style, rect)) return FALSE;
  // A count of zero is a failure, so a table without usable rows gives no dialog. A nonzero count
  // also proves that row 0 can be read on the next line.
  if (pDlgDialog == nullptr || CreateItem(pDlgDialog) == 0) return FALSE;
  const WsDialogItem& row0 = pDlgDialog->pItem[0];
  // The first row doubles as the source of the dialog's content limits. Its form reference is kept
  // because OnReloadLayout measures it again whenever the layout is reloaded.
  m_rcMaxForm = WmForm_t{};
  m_rcMaxForm.used = row0.form.used;
  m_rcMaxForm.iApp = row0.form.iApp;
  m_rcMaxForm.iForm = row0.form.iForm;
  m_rcMaxForm.iItem = row0.form.iItem;
  m_rcMax = row0.rcWin;
  // Without a form the row's own rectangle is dropped and the parent's window rectangle becomes
  // the limit.
  if (row0.form.used == 0) m_rcMax = GetParentWindow()->GetWindowRect();
  return InitializeDialog(m_rcMax, m_rcMaxForm, listeners);
}

BOOL CWsDialog::InitializeWindow(int style, const WmRect& rect) {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (!ASSERT_TEXT(pParent != nullptr, "pWndParent")) return FALSE;
  // This context is a trial only: if the parent cannot provide one, creation stops before any
  // setting is made, and otherwise it is released at once.
  const HGC probe = WmCreateWindowGC(pParent->GetHandle());
  if (probe == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::InitializeWindow : GC creation is failed!\n");
    return FALSE;
  }
  WmDeleteGC(probe);
  SetWindowStyle(style);
  SetWindowRect(rect);
  SetBorderType(0);
  SetFgColor(WsGetColor(this, WS_COLOR_DIALOG_FG));
  SetBgColor(WsGetColor(this, WS_COLOR_DIALOG_BG));
  SetFont(WsGetFont(this, WS_FONT_DIALOG));
  AdjustAbsClientRect();
  // Items scrolled partly out of the view are cut at the dialog's edges
  // (unclipped they would paint over the windows around the dialog).
  SetDoClipping(TRUE);
  m_hWinScroll = -1;
  // The dialog listens to its own window events, so its result decides whether the whole
  // initialisation goes on.
  return AddWindowListener(static_cast<VEZU::CWmWindowListener*>(this));
}

BOOL CWsDialog::InitializeDialog(const WmRect& rcMax, const WmForm_t& form,
                                 const TDialogCallerEventListener& listeners) {
  (void)rcMax;
  (void)form;
  if (!CheckDialog()) return FALSE;
  // The adaptors must exist before RegisterEventHandler, which dereferences the item adaptor. If
  // one allocation fails, those that succeeded are left to the destructor.
  m_pScrollEvnetAdaptor = new CWsDialogScrollEventAdaptor(this);
  m_pItemEvnetAdaptor = new CWsDialogItemEventAdaptor(this);
  m_pParentEvnetAdaptor = new CWsDialogParentEventAdaptor(this);
  m_pChildEvnetAdaptor = new CWsDialogChildEventAdaptor(this);
  if (m_pScrollEvnetAdaptor == nullptr || m_pItemEvnetAdaptor == nullptr ||
      m_pParentEvnetAdaptor == nullptr || m_pChildEvnetAdaptor == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  // This has to precede RegisterEventHandler, which reads the stored listeners. Only pointers to
  // the caller's vectors are held, and LinkItem reads one of them later, so the vectors must
  // outlive the last LinkItem call.
  m_callerEventListener = listeners;
  if (!RegisterEventHandler()) return FALSE;
  AdjustAbsClientRect();
  // Draw paints the items itself and OnReloadLayout resizes them itself, so the window core is
  // told to leave the children out of both.
  SetIsDrawChild(FALSE);
  SetChildResizeIgnore(TRUE);
  m_pDialogDxIf = nullptr;
  m_keyCode = 0;
  m_bFocusChange = FALSE;
  m_bLongPressed = FALSE;
  m_bImageCaptured = FALSE;
  m_bIgnoreFlick = FALSE;
  m_hLongKeyPressedTimer = -1;
  m_bTouchFlickedTimer = -1;
  m_iPrevScrollPos = 0;
  m_iLastScrollPos = -1;
  m_wmBitmap = WmBitmap{};
  const int thin = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  const WmRect& r = GetWindowRect();
  // The bar hugs the right edge over the full height: in a window 240 wide with a thin width of 6
  // it starts at x 234.
  CWsScrollControl* pScroll =
      CWsScrollFactory::Create(GetHandle(), SCROLL_STYLE_VERTICAL, r.w - thin, 0, thin, r.h);
  if (pScroll == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::InitializeDialog : fail to Create scroll\n");
    return FALSE;
  }
  // The handle is stored before the steps that can fail, so the destructor finds the bar and
  // destroys it when the listener cannot be added.
  m_hWinScroll = pScroll->GetHandle();
  if (!pScroll->AddTouchListener(m_pScrollEvnetAdaptor)) return FALSE;
  pScroll->SetReservedByWindowSet(TRUE);
  pScroll->SetIsChild(TRUE);
  // The bar stays hidden until OnReloadLayout has compared the window's height with the content
  // limit.
  pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  return TRUE;
}

BOOL CWsDialog::RegisterEventHandler() {
  // One adaptor object serves three listener kinds, so the matching part is passed for each. The
  // destructor removes the same three parts.
  if (!HookKeyListener(m_pItemEvnetAdaptor->KeyPart()) ||
      !HookFocusListener(m_pItemEvnetAdaptor->FocusPart()) ||
      !HookTouchListener(m_pItemEvnetAdaptor->TouchPart()))
    return FALSE;
  if (!AddFocusListener(static_cast<VEZU::CWmFocusListener*>(this))) return FALSE;
  // The caller's listeners go on last, after the dialog's own hooks and focus listener are in
  // place.
  return AddCallerEventListener(this);
}

BOOL CWsDialog::AddCallerEventListener(VEZU::CWmWindow* pWin) {
  return WsDialogAddCallerListeners(pWin, m_callerEventListener.pCallerSetListeners,
                                    m_callerEventListener.pCallerHookListeners, "CWsDialog");
}

// The first vector is added in a single call and the second is hooked one listener at a time by
// type. A null vector is skipped. If one hook fails, the result is FALSE and the listeners hooked
// before it stay in place.
BOOL WsDialogAddCallerListeners(VEZU::CWmWindow* pWin, WsListenerVector* set,
                                WsListenerVector* hook, const char* who) {
  if (set != nullptr && !set->empty() && !pWin->AddListeners(set)) return FALSE;
  if (hook != nullptr) {
    for (VEZU::CWmListener* l : *hook) {
      const ENUM_ListenerType t = l->GetType();
      if (t == LISTENER_TYPE_WINDOW || t == LISTENER_TYPE_KEY || t == LISTENER_TYPE_FOCUS ||
          t == LISTENER_TYPE_TOUCH) {
        if (!pWin->HookListener(l, t)) return FALSE;
      } else {
        // A listener of another type is logged and passed over; it does not make the call fail.
        SysDebugPrintf(WS_CODE_INFO,
                       "%s::AddCallerEventListener : This Event Listener:%d is invalid!\n", who,
                       (int)t);
      }
    }
  }
  return TRUE;
}

VEZU::CWmWindow* WsDialogMakeItem(HWIN hDialog, const WsDialogItem& row, const char* owner,
                                  BOOL* pbUnknown) {
  // The creation record is read first through its common part, whose type field then decides which
  // concrete record the cases below may cast to.
  const WsCreateCommonStruct* cs = static_cast<const WsCreateCommonStruct*>(row.pCreateStruct);
  // The rectangle is copied because the form measurement may overwrite it, and the resource row
  // has to stay unchanged.
  WmRect rc = cs->rcWin;
  if (row.form.used == 1)
    RsrcFormMeasureWindowRect(hDialog, row.form.iApp, row.form.iForm, row.form.iItem, &rc);
  VEZU::CWmWindow* pItem = nullptr;
  const char* kind = nullptr;
  *pbUnknown = FALSE;
  switch (cs->type) {
    case WINDOW_RADIO:
      kind = "WINDOW_RADIO";
      // The style is narrowed to its low byte, read as a signed value, so 0x101 arrives as 1.
      pItem = CWsRadioButton::Create(hDialog, (signed char)cs->style, 0, rc.x, rc.y, rc.w, rc.h,
                                     nullptr);
      break;
    case WINDOW_SLIDE:
      kind = "WINDOW_SLIDE";
      pItem = CWsSlide::Create(hDialog, cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      break;
    case WINDOW_SPIN:
      kind = "WINDOW_SPIN";
      // A spin is created without a height, so the height from the row or the form is not used.
      pItem = CWsSpin::Create(hDialog, cs->style, rc.x, rc.y, rc.w, nullptr);
      break;
    case WINDOW_EDITTIME:
      kind = "WINDOW_EDITTIME";
      pItem = CWsEditTime::Create(hDialog, cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      break;
    case WINDOW_CHECK:
      kind = "WINDOW_CHECK";
      pItem =
          CWsCheckButton::Create(hDialog, (signed char)cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      break;
    case WINDOW_EDITAREA: {
      kind = "WINDOW_EDITAREA";
      CWsEditArea* ea = CWsEditArea::Create(hDialog, cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      if (ea != nullptr) {
        const WsCreateEditAreaStruct* as =
            static_cast<const WsCreateEditAreaStruct*>(row.pCreateStruct);
        // An edit area takes its length limit only when it is positive; the edit field below
        // receives its limit unconditionally.
        if (as->lengthLimit > 0) ea->SetLimitLengthAndInitText(as->lengthLimit);
        // The row's input mode is applied only when the style does not ask for the mode to be
        // saved; otherwise it would replace the saved one.
        if ((ea->GetWindowStyle() & EDITAREA_STYLE_SAVE_INPUTMODE) == 0)
          ea->ChangeInputModeAndIndicator((WsEditInputMode)(signed char)as->inputMode);
        // Category 0 in the row leaves the widget's category alone.
        if (as->charCategory != 0) ea->SetCategoryByCompute((WsEditCategory)as->charCategory, TRUE);
      }
      pItem = ea;
      break;
    }
    case WINDOW_EDITFIELD: {
      kind = "WINDOW_EDITFIELD";
      CWsEditField* ef = CWsEditField::Create(hDialog, cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      if (ef != nullptr) {
        const WsCreateEditFieldStruct* es =
            static_cast<const WsCreateEditFieldStruct*>(row.pCreateStruct);
        ef->SetLimitLengthAndInitText(es->lengthLimit);
        if ((ef->GetWindowStyle() & EDITFIELD_STYLE_SAVE_INPUTMODE) == 0)
          ef->ChangeInputModeAndIndicator((WsEditInputMode)(signed char)es->inputMode);
        if (es->charCategory != 0) ef->SetCategoryByCompute((WsEditCategory)es->charCategory, TRUE);
      }
      pItem = ef;
      break;
    }
    case WINDOW_LABEL: {
      kind = "WINDOW_LABEL";
      CWsLabel* pLabel = CWsLabel::Create(hDialog, cs->style, rc.x, rc.y, rc.w, rc.h, nullptr);
      if (pLabel != nullptr) {
        const WsCreateLabelStruct* ls = static_cast<const WsCreateLabelStruct*>(row.pCreateStruct);
        // A null or empty text is not passed on, so the label keeps the state it was created with.
        if (ls->mszText != nullptr && ls->mszText[0] != 0) pLabel->SetText(ls->mszText);
        if (ls->pbmBitmap != nullptr) {
          // The position is stored wider in the row than in the point, so both coordinates are cut
          // to 16 bits.
          const WmPoint pt = {(INT16)ls->ptBitmap[0], (INT16)ls->ptBitmap[1]};
          pLabel->SetBitmap(&pt, ls->pbmBitmap);
        }
      }
      pItem = pLabel;
      break;
    }
    default:
      *pbUnknown = TRUE;
      SysDebugPrintf(WS_CODE_INFO,
                     "%s::CreateItem : fail to create dialog item(Unknown Window Type!) \n", owner);
      return nullptr;
  }
  // The message names the widget kind. For an unknown type the default case has already logged and
  // returned, with the flag set so that a caller can tell the two failures apart.
  if (pItem == nullptr)
    SysDebugPrintf(WS_CODE_INFO, "%s::CreateItem : fail to create dialog item(%s)\n", owner, kind);
  return pItem;
}

// Returns the number of items made, or 0 when any step fails. Items made before a failure are not
// removed here; Create discards the whole dialog.
int CWsDialog::CreateItem(DlgDialog* pDlgDialog) {
  const HWIN hDialog = GetHandle();
  int count = 0;
  HWIN hLast = -1;
  // The table ends at the first row without a creation record, or after DLG_ITEM_COUNT_MAX rows if
  // there is no such row.
  for (int i = 0; i < DLG_ITEM_COUNT_MAX && pDlgDialog->pItem != nullptr &&
                  pDlgDialog->pItem[i].pCreateStruct != nullptr;
       ++i) {
    const WsDialogItem& row = pDlgDialog->pItem[i];
    const WsCreateCommonStruct* cs = static_cast<const WsCreateCommonStruct*>(row.pCreateStruct);
    BOOL unknown = FALSE;
    VEZU::CWmWindow* pItem = WsDialogMakeItem(hDialog, row, "CWsDialog", &unknown);
    if (pItem == nullptr) return 0;
    hLast = InitItem(pItem, cs);
    // The first item gets the focus at once. The three handles start out equal, and FocusIn later
    // uses the current one to restore the focus.
    if (i == 0) {
      m_hWinFirstItem = m_hWinCurrentFocus = m_hWinVirtualFocus = hLast;
      pgManager->_SetFocusWindow(hLast, __FILE__, __LINE__);
    }
    ++count;
  }
  // The last handle is stored before the chain is built because the focus order is walked from the
  // last item back to the first.
  m_hWinLastItem = hLast;
  if (count == 0) return 0;
  if (!SetFocusOrder(m_hWinLastItem)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::CreateItem : fail to execute Set Focus Order\n");
    return 0;
  }
  return count;
}

HWIN CWsDialog::InitItem(VEZU::CWmWindow* pItem, const WsCreateCommonStruct* cs) {
  // In a dialog row the parent field carries the item's resource index. LinkItem and the Ddx
  // methods find the widget by this number.
  SetItemIndex(pItem, (int)cs->hWinParent);
  pItem->SetFgColor(cs->fgColor);
  pItem->SetBgColor(cs->bgColor);
  // A font of 0 means the row names none, and the widget keeps the font it has.
  if (cs->hFont != 0) pItem->SetFont(cs->hFont);
  pItem->SetBorderType(cs->border);
  pItem->SetReceiveReleasedKeyEventAfterFocuseMoved((WmKeyReceivedType)1);
  return pItem->GetHandle();
}

CWsDialog::~CWsDialog() {
  // The bar may already have been destroyed as a window, so its handle is checked with the manager
  // before it is destroyed here.
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll))
    pgManager->_DestroyWindow(m_hWinScroll, TRUE, 0, __FILE__, __LINE__);
  m_hWinScroll = -1;
  // The timers are deleted before the adaptors and the item records go, so neither is left running
  // for a dialog that no longer exists.
  if (m_hLongKeyPressedTimer != -1) WmDeleteTimer(m_hLongKeyPressedTimer);
  if (m_bTouchFlickedTimer != -1) WmDeleteTimer(m_bTouchFlickedTimer);
  m_hLongKeyPressedTimer = m_bTouchFlickedTimer = -1;
  // The items are children of the dialog and went before it (their
  // objects may already be gone): only the dialog's own lists are cleared.
  if (m_pItemEvnetAdaptor != nullptr) {
    // The parts must leave the dialog's listener lists before the adaptor is deleted, or the lists
    // would keep pointers into freed memory.
    RemoveListener(m_pItemEvnetAdaptor->KeyPart(), LISTENER_TYPE_KEY);
    RemoveListener(m_pItemEvnetAdaptor->FocusPart(), LISTENER_TYPE_FOCUS);
    RemoveListener(m_pItemEvnetAdaptor->TouchPart(), LISTENER_TYPE_TOUCH);
  }
  delete m_pScrollEvnetAdaptor;
  delete m_pItemEvnetAdaptor;
  delete m_pParentEvnetAdaptor;
  delete m_pChildEvnetAdaptor;
  m_pScrollEvnetAdaptor = nullptr;
  m_pItemEvnetAdaptor = nullptr;
  m_pParentEvnetAdaptor = nullptr;
  m_pChildEvnetAdaptor = nullptr;
  m_mapItemInfo.clear();
}

// Guards the methods that act on the dialog's state: a window of another type is recorded with its
// handle and type, and the caller gets FALSE.
BOOL CWsDialog::CheckDialog() const {
  if (GetWindowType() == WINDOW_DIALOG) return TRUE;
  _SysSaveAssertMsg("handle = %d \t type = %d\n", GetHandle(), GetWindowType());
  REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_DIALOG");
  return FALSE;
}

// ---- Bookkeeping and focus chain ----------------------------------------------------------------

TDialogItemInfo* CWsDialog::GetItemInfo(VEZU::CWmWindow* pWin) {
  // The pointer leads into the map itself, so a change made through it changes the stored record.
  auto it = m_mapItemInfo.find(pWin);
  return it == m_mapItemInfo.end() ? nullptr : &it->second;
}

BOOL CWsDialog::AddItemInfo(VEZU::CWmWindow* pWin, const TDialogItemInfo& info) {
  // An existing record is replaced as a whole, focus links included. SetItemIndex therefore uses
  // this only for a window that has no record yet.
  m_mapItemInfo[pWin] = info;
  return TRUE;
}

BOOL CWsDialog::SetItemIndex(VEZU::CWmWindow* pWin, int index) {
  TDialogItemInfo* p = GetItemInfo(pWin);
  if (p == nullptr) return AddItemInfo(pWin, {index, nullptr, nullptr, nullptr, nullptr});
  // Only the index changes here, so the links that SetFocusOrder made survive.
  p->itemIndex = index;
  return TRUE;
}

int CWsDialog::GetItemIndex(VEZU::CWmWindow* pWindow) {
  TDialogItemInfo* p = GetItemInfo(pWindow);
  // The value -1 stands for a window without a record and also for one that SetFocusOrder recorded
  // without an index.
  return p == nullptr ? -1 : p->itemIndex;
}

VEZU::CWmWindow* CWsDialog::GetParentItemWindow(int index) {
  // The map is keyed by window, so finding an index means looking through the records one after
  // another; null means that none carries it.
  for (auto& it : m_mapItemInfo)
    if (it.second.itemIndex == index) return it.first;
  return nullptr;
}

VEZU::CWmWindow* CWsDialog::GetFocusItemWindow() {
  if (!CheckDialog()) return nullptr;
  return DlgWin(m_hWinCurrentFocus);
}

BOOL CWsDialog::SetFocusOrder(HWIN hWinStart) { return SetFocusOrder(DlgWin(hWinStart)); }

// Links the windows in reverse of the order in which they are walked. If the walk meets C, B and
// A, C gets no next, B gets C and A gets B, while the previous links run from C to A. The focus
// order is then A, B, C.
BOOL CWsDialog::SetFocusOrder(VEZU::CWmWindow* pWinFirst) {
  if (!REQUIRE_TEXT(pWinFirst != nullptr && pgManager->VerifyWindowInstance(pWinFirst->GetHandle()),
                    "pgManager->VerifyWindowInstance(pWinFirst->GetHandle())"))
    return FALSE;
  VEZU::CWmWindow* before = nullptr;
  for (VEZU::CWmWindow* w = pWinFirst; w != nullptr; w = w->GetNextWindowObject()) {
    // The scroll bar is also a child of the dialog but must not take part in the focus chain, so
    // it is stepped over.
    if (w->GetWindowType() == WINDOW_SCROLL) continue;
    // A window not made from the table gets a record with index -1, since the link lines below
    // need a record to write to.
    if (GetItemInfo(w) == nullptr) AddItemInfo(w, {-1, nullptr, nullptr, nullptr, nullptr});
    GetItemInfo(w)->pWinNextFocus = before;
    if (before != nullptr) GetItemInfo(before)->pWinPrevFocus = w;
    before = w;
  }
  // The window met last is the first in focus order; clearing its previous link removes what an
  // earlier chain may have left there.
  if (before != nullptr) GetItemInfo(before)->pWinPrevFocus = nullptr;
  return TRUE;
}

BOOL CWsDialog::ResetFocusOrder() {
  if (!CheckDialog()) return FALSE;
  // Rebuilding starts from the stored last item, the same start that CreateItem used.
  return SetFocusOrder(m_hWinLastItem);
}

VEZU::CWmWindow* CWsDialog::GetNextFocusOrder(VEZU::CWmWindow* pWin) {
  TDialogItemInfo* p = pWin != nullptr ? GetItemInfo(pWin) : nullptr;
  // Null stands for a null window, a window without a record and the end of the chain alike, so
  // loops over the chain need one test only.
  return p == nullptr ? nullptr : p->pWinNextFocus;
}

VEZU::CWmWindow* CWsDialog::GetPrevFocusOrder(VEZU::CWmWindow* pWin) {
  TDialogItemInfo* p = pWin != nullptr ? GetItemInfo(pWin) : nullptr;
  return p == nullptr ? nullptr : p->pWinPrevFocus;
}

HWIN CWsDialog::GetNextFocusOrder(HWIN hWin) {
  // An unset handle passes through as null and comes back as -1, so the handle versions need no
  // check by the caller.
  VEZU::CWmWindow* w = GetNextFocusOrder(DlgWin(hWin));
  return w == nullptr ? -1 : w->GetHandle();
}

HWIN CWsDialog::GetPrevFocusOrder(HWIN hWin) {
  VEZU::CWmWindow* w = GetPrevFocusOrder(DlgWin(hWin));
  return w == nullptr ? -1 : w->GetHandle();
}

// Attaches a window to an item as its sub-item, with the parent found by resource index. The item
// has to exist already, and the parent's focus and the child's keys, focus and touches are then
// routed to the dialog.
BOOL CWsDialog::LinkItem(int resourceID, HWIN hChildItem) {
  VEZU::CWmWindow* pParentItem = GetParentItemWindow(resourceID);
  if (pParentItem == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::LinkItem: fail to get window handle \n");
    return FALSE;
  }
  if (!CheckDialog()) return FALSE;
  VEZU::CWmWindow* pChild = DlgWin(hChildItem);
  if (!ASSERT_TEXT(pChild != nullptr, "pWinChild")) return FALSE;
  pChild->SetReceiveReleasedKeyEventAfterFocuseMoved((WmKeyReceivedType)1);
  // The child takes over its parent's index, so GetItemIndex gives the same number for both.
  SetItemIndex(pChild, GetItemIndex(pParentItem));
  // Removing the listener first keeps a single registration when a second child is linked to the
  // same item; otherwise one focus change would be reported twice.
  pParentItem->RemoveListener(m_pParentEvnetAdaptor, LISTENER_TYPE_FOCUS);
  if (!pParentItem->AddFocusListener(m_pParentEvnetAdaptor)) return FALSE;
  // These calls run in turn and stop at the first failure; what was set before then is not undone.
  if (!pChild->InsertKeyListener(m_pChildEvnetAdaptor->KeyPart(), 1) ||
      !pChild->InsertFocusListener(m_pChildEvnetAdaptor->FocusPart(), 1) ||
      !pChild->InsertTouchListener(m_pChildEvnetAdaptor->TouchPart(), 1))
    return FALSE;
  WsListenerVector* cl = m_callerEventListener.pCallerChildListeners;
  // The caller's child listeners are added to linked windows alone, and a null or empty vector is
  // simply passed over.
  if (cl != nullptr && !cl->empty() && !pChild->AddListeners(cl)) return FALSE;
  // The children of the item get a chain of their own, with ends that do not lead back into the
  // dialog's chain.
  return SetFocusOrder(pParentItem->GetFirstChildWindow());
}

// Changes nothing: it tells whether the second window comes somewhere before the first in the
// focus chain. In the order A, B, C the pair C and A gives TRUE and the pair A and C gives FALSE.
// A window does not come before itself.
BOOL CWsDialog::SetPrevFocusPosition(VEZU::CWmWindow* pWinItem, VEZU::CWmWindow* pWinPair) {
  for (VEZU::CWmWindow* w = GetPrevFocusOrder(pWinItem); w != nullptr; w = GetPrevFocusOrder(w))
    if (w == pWinPair) return TRUE;
  return FALSE;
}

// ---- Data exchange ------------------------------------------------------------------------------

BOOL CWsDialog::SetDdx(CWsDialogDxInterface* p_pDialogDxIf) {
  if (!CheckDialog()) return FALSE;
  if (!REQUIRE_TEXT(p_pDialogDxIf != nullptr, "p_pDialogDxIf")) return FALSE;
  // The exchange object is not owned: the dialog never deletes it, so it must stay alive as long
  // as UpdateDdx can be called.
  m_pDialogDxIf = p_pDialogDxIf;
  return TRUE;
}

BOOL CWsDialog::UpdateDdx(BOOL bSaveAndValidate) {
  if (!CheckDialog()) return FALSE;
  WsDlgDataExchange dx = {bSaveAndValidate, GetHandle()};
  // The object is expected to call DdxText, DdxCheck or DdxSpin with this record. TRUE in its flag
  // copies from widgets to buffers and FALSE the other way. Without an object nothing is copied
  // and the result is still TRUE.
  if (m_pDialogDxIf != nullptr) m_pDialogDxIf->DialogDx(GetWmState(), &dx);
  return TRUE;
}

// Common entry check of the Ddx methods: it tests the exchange record and the buffer, then finds
// the widget by index. The last argument is used only as the text of the failed check.
VEZU::CWmWindow* CWsDialog::FindDdxItem(WsDlgDataExchange* pDX, int resourceID, const void* pBuf,
                                        const char* bufText) {
  if (!CheckDialog()) return nullptr;
  if (!REQUIRE_TEXT(pDX != nullptr, "pDX") || !REQUIRE_TEXT(pBuf != nullptr, bufText))
    return nullptr;
  VEZU::CWmWindow* pItem = GetParentItemWindow(resourceID);
  if (!REQUIRE_TEXT(pItem != nullptr, "pWinItem")) return nullptr;
  // The record may name a window the manager no longer accepts, so the handle is verified before
  // the widget is used.
  if (!pgManager->VerifyWindowInstance(pItem->GetHandle())) {
    _SysSaveAssertMsg("hWinItem = %d\n", pItem->GetHandle());
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinItem)");
    return nullptr;
  }
  return pItem;
}

void WsDlgExchangeText(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, MCHAR* mszTextBuf,
                       int bufLength, const char* who) {
  const INT32 type = pItem->GetWindowType();
  if (type == WINDOW_CHECK || type == WINDOW_RADIO) {
    // Check and radio buttons share this base class, so one cast serves both types.
    CWsPrimeButton* b = static_cast<CWsPrimeButton*>(pItem);
    if (pDX->bSaveAndValidate)
      b->GetText(mszTextBuf, bufLength);
    else
      b->SetText(mszTextBuf);
  } else if (type == WINDOW_EDITAREA) {
    CWsEditArea* ea = static_cast<CWsEditArea*>(pItem);
    if (pDX->bSaveAndValidate) {
      // The edit area copies up to the count it is given and then ends the
      // text: one unit of the application's buffer stays for the end.
      if (bufLength > 0) ea->GetTextAndConvertSymbol(mszTextBuf, bufLength - 1);
    } else {
      ea->SetTextByComputeEx(mszTextBuf);
    }
  } else if (type == WINDOW_EDITFIELD) {
    CWsEditField* ef = static_cast<CWsEditField*>(pItem);
    if (pDX->bSaveAndValidate)
      ef->GetTextByCompute(mszTextBuf, bufLength);
    else
      ef->SetTextByComputeEx(mszTextBuf);
  } else if (type == WINDOW_LABEL) {
    CWsLabel* l = static_cast<CWsLabel*>(pItem);
    if (pDX->bSaveAndValidate) {
      // The label copies its whole text: go through a buffer of its size
      // so that a short application buffer is never overrun.
      const INT32 n = l->GetTextLength();
      // With no room for even the end mark the application's buffer is left untouched.
      if (n < 0 || bufLength <= 0) return;
      MCHAR* tmp = static_cast<MCHAR*>(MemCalloc((size_t)n + 1, sizeof(MCHAR)));
      if (tmp == nullptr) return;
      l->GetText(tmp);
      // One unit is kept for the end mark. A text of 10 units and a buffer of 5 give m = 4, so
      // four units are copied and the mark goes to index 4; a text of 3 units is copied whole.
      const int m = n < bufLength - 1 ? n : bufLength - 1;
      for (int i = 0; i < m; ++i) mszTextBuf[i] = tmp[i];
      mszTextBuf[m] = 0;
      MemFree(tmp);
    } else {
      l->SetText(mszTextBuf);
    }
  } else {
    SysDebugPrintf(WS_CODE_INFO, "%s::DdxText : invalid parameter!\n", who);
    // The error code is set before the macro that marks this branch as unreachable, so the cause
    // is already on record when that macro runs.
    SysSetLastError(SET_ERROR(3) | MID_WINSET);
    NEVER_GET_HERE();
  }
}

void WsDlgExchangeCheck(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, BOOL* pbCheck,
                        const char* who) {
  // The type is tested before the cast because the index comes from the application and may name
  // another widget. The value then stays as it was.
  if (pItem->GetWindowType() != WINDOW_CHECK) {
    SysDebugPrintf(WS_CODE_INFO, "%s::DdxCheck : this window is not check\n", who);
    return;
  }
  CWsCheckButton* c = static_cast<CWsCheckButton*>(pItem);
  if (pDX->bSaveAndValidate)
    *pbCheck = c->GetSelect();
  else
    c->SetSelect(*pbCheck);
}

void WsDlgExchangeSpin(WsDlgDataExchange* pDX, VEZU::CWmWindow* pItem, int* pSpin,
                       const char* who) {
  if (pItem->GetWindowType() != WINDOW_SPIN) {
    SysDebugPrintf(WS_CODE_INFO, "%s::DdxSpin : this window is not spin\n ", who);
    return;
  }
  // The number exchanged is the position of the selected entry, not its text or value.
  CWsSpin* s = static_cast<CWsSpin*>(pItem);
  if (pDX->bSaveAndValidate)
    *pSpin = s->GetSelectedItemIndex();
  else
    s->SetSelectedItemIndex(*pSpin);
}

void CWsDialog::DdxText(WsDlgDataExchange* pDX, int resourceID, MCHAR* mszTextBuf, int bufLength) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, resourceID, mszTextBuf, "mszTextBuf");
  // A failed lookup has already been reported by FindDdxItem, so nothing more is done here.
  if (pItem != nullptr) WsDlgExchangeText(pDX, pItem, mszTextBuf, bufLength, "CWsDialog");
}

void CWsDialog::DdxCheck(WsDlgDataExchange* pDX, int resourceID, BOOL* pbCheck) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, resourceID, pbCheck, "pbCheck");
  if (pItem != nullptr) WsDlgExchangeCheck(pDX, pItem, pbCheck, "CWsDialog");
}

void CWsDialog::DdxSpin(WsDlgDataExchange* pDX, int resourceID, int* pSpin) {
  VEZU::CWmWindow* pItem = FindDdxItem(pDX, resourceID, pSpin, "pSpin");
  if (pItem != nullptr) WsDlgExchangeSpin(pDX, pItem, pSpin, "CWsDialog");
}

// ---- Drawing ------------------------------------------------------------------------------------

BOOL CWsDialog::DrawItem(HWIN hWin) { return wsdialognav::DrawItemTree(hWin); }

void CWsDialog::DrawBorder(HGC hGC) {
  const WmRect& w = GetWindowRect();
  const WmRect& c = GetClientRect();
  // A client area smaller than the window means that OnReloadLayout has set side borders, or that
  // the height is reduced. The window is then filled with the border colour and the client area
  // painted over it; otherwise a single fill is enough.
  if (c.w < w.w || c.h < w.h) {
    // The edge lines below need their own foreground, so the old colour is kept and restored at
    // the end of the branch.
    const COLOR fg = WmGetFgColor(hGC);
    WmDrawFilledRect(hGC, DLG_EXTRA_AREA_COLOR, 0, 0, w.w, w.h);
    if (!WmDrawFilledRect(hGC, GetBgColor(), c.x, c.y, c.w, c.h))
      SysDebugPrintf(WS_CODE_INFO, "CWsDialog::DrawBorder: WmClearGCRectArea() is failed!\n");
    WmSetFgColor(hGC, DLG_EXTRA_AREA_EDGE);
    if (c.w < w.w) {
      // The side lines lie just outside the client area: with x 10 and width 100 they are drawn at
      // x 9 and x 110.
      WmDrawLine(hGC, c.x - 1, c.y, c.x - 1, c.y + c.h);
      WmDrawLine(hGC, c.x + c.w, c.y, c.x + c.w, c.y + c.h);
    }
    if (c.h < w.h) {
      WmDrawLine(hGC, c.x, c.y, c.x + c.w, c.y);
      WmDrawLine(hGC, c.x, c.y + c.h, c.x + c.w, c.y + c.h);
    }
    WmSetFgColor(hGC, fg);
  } else if (!WmDrawFilledRect(hGC, GetBgColor(), 0, 0, w.w, w.h)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::DrawBorder: WmClearGC() is failed!\n");
  }
}

BOOL CWsDialog::Draw(WmState* pState, const WmEvent& event) {
  (void)pState;
  (void)event;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::draw : Window GC creation is failed!\n");
    return FALSE;
  }
  DrawBorder(hGC);
  // The dialog's context is released before the items are drawn, since it is needed for the
  // background only.
  WmDeleteGC(hGC);
  const WmRect& a = GetAbsRect();
  // The walk starts at the last item and follows the previous links, so the first item is drawn
  // last.
  for (VEZU::CWmWindow* w = DlgWin(m_hWinLastItem); w != nullptr; w = GetPrevFocusOrder(w)) {
    const WmRect& r = w->GetAbsRect();
    // Items wholly outside the dialog are skipped. Touching edges do not count as overlap: in a
    // dialog from y 0 with height 100, an item at y 100 is not drawn.
    if (r.x < a.x + a.w && a.x < r.x + r.w && r.y < a.y + a.h && a.y < r.y + r.h)
      DrawItem(w->GetHandle());
  }
  CWsScrollControl* pScroll = static_cast<CWsScrollControl*>(DlgWin(m_hWinScroll));
  VEZU::CWmWindow* first = DlgWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgWin(m_hWinLastItem);
  if (pScroll != nullptr && first != nullptr && last != nullptr) {
    // The side borders are taken away for a moment so that the client area reaches the window's
    // right edge and the bar is placed there. They must be restored below, or the items would lose
    // their centring.
    const INT32 lb = GetLeftBorder(), rb = GetRightBorder();
    SetLeftBorder(0);
    SetRightBorder(0);
    AdjustAbsClientRect();
    const int thin = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
    const WmRect& c = GetClientRect();
    WmRect sr = {c.w - thin, 0, thin, c.h};
    pgManager->SetWindowRect(m_hWinScroll, &sr);
    // When the dialog is scrolled the first item has a negative y, which is taken off to get the
    // full content height. With the first at -50 and the last at 200 with height 30, H is 280;
    // unscrolled, with the first at 0, the last item's bottom edge is the height.
    const int fy = first->GetWindowRect().y;
    const int H = fy < 0 ? last->GetWindowRect().y + last->GetWindowRect().h - fy
                         : last->GetWindowRect().y + last->GetWindowRect().h;
    const int V = GetWindowRect().h;
    // With H 280 and a window height of 200 the range runs from 0 to 80. If the content fits, the
    // page equals the whole range, so nothing is left to scroll.
    if (H - V > 0)
      pScroll->SetRange(0, H - V, V, H);
    else
      pScroll->SetRange(0, H, H, H);
    // The position is the distance the first item has moved up: y -50 gives 50. A first item
    // placed below the top counts as unscrolled.
    pScroll->SetPos(fy <= 0 ? -fy : 0);
    pgManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, TRUE, TRUE);
    SetLeftBorder(lb);
    SetRightBorder(rb);
    AdjustAbsClientRect();
  }
  return TRUE;
}

// ---- Layout -------------------------------------------------------------------------------------

BOOL CWsDialog::OnReloadLayout() {
  WmRect formRect;
  // The dialog's own rectangle changes only when it was placed by a form; otherwise the current
  // one is kept.
  if (RsrcFormWindowGetRect(GetHandle(), &formRect) == 1) SetWindowRect(formRect);
  if (m_rcMaxForm.used == 1) {
    VEZU::CWmWindow* pParent = GetParentWindow();
    if (ASSERT_TEXT(pParent != nullptr, "GetParentWindow()")) {
      WmRect r = m_rcMax;
      RsrcFormMeasureWindowRect(pParent->GetHandle(), m_rcMaxForm.iApp, m_rcMaxForm.iForm,
                                m_rcMaxForm.iItem, &r);
      // Only the size is taken from the new measurement; the stored position stays.
      m_rcMax.w = r.w;
      m_rcMax.h = r.h;
    }
  }
  const WmRect& w = GetWindowRect();
  // A bar is needed when the style asks for it or when the window is lower than the content limit.
  const BOOL scroll = (GetWindowStyle() & DIALOG_STYLE_SCROLL) != 0 || w.h < m_rcMax.h;
  const int thin = WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  int lb = 0, rb = 0;
  if (scroll) {
    // Centres the content together with the bar. With window width 240, thin width 6 and limit
    // 200, e is 17, the left border 14 and the right one 20, which leaves 206: the content plus
    // the bar.
    if (m_rcMax.w < w.w - thin) {
      const int e = (w.w - thin - m_rcMax.w) / 2;
      lb = e - thin / 2;
      rb = e + thin / 2;
    }
  } else if (m_rcMax.w < w.w) {
    // Without a bar the spare width is split evenly: 240 against 200 gives 20 on each side.
    lb = rb = (w.w - m_rcMax.w) / 2;
  }
  SetLeftBorder(lb);
  SetRightBorder(rb);
  // The client area has to be recomputed after the borders change, because the item widths below
  // are limited by it.
  AdjustAbsClientRect();
  const WmRect& c = GetClientRect();
  for (VEZU::CWmWindow* it = DlgWin(m_hWinFirstItem); it != nullptr; it = GetNextFocusOrder(it)) {
    // The manager resizes the item first, and its rectangle is read only afterwards, so the limit
    // works on the new size.
    pgManager->ResizeWindow(it->GetHandle());
    WmRect r = it->GetWindowRect();
    // Cuts an item at the client edge: x 10 and width 200 in a client width of 206 reach 210, so
    // the width becomes 196.
    if (scroll && r.x + r.w > c.w) r.w = c.w - r.x;
    pgManager->SetWindowRect(it->GetHandle(), &r);
  }
  SysDebugPrintf(WS_CODE_INFO, "hWinCurFocus:%d\n", m_hWinCurrentFocus);
  // The focused item is positioned after the loop, once the items have their new rectangles.
  if (DlgWin(m_hWinCurrentFocus) != nullptr) SetItemPosition(m_hWinCurrentFocus);
  if (m_hWinScroll != -1)
    pgManager->SetShowState(m_hWinScroll, scroll ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
  return TRUE;
}

BOOL CWsDialog::Resize() {
  if (!ASSERT_TEXT(GetParentWindow() != nullptr, "pParentWindow")) return FALSE;
  // Font and colours are read again on each resize, so a changed setting takes effect without
  // creating the dialog anew.
  pgManager->SetWindowFont(GetHandle(), WsGetFont(this, WS_FONT_DIALOG));
  pgManager->SetWindowBgColor(GetHandle(), WsGetColor(this, WS_COLOR_DIALOG_BG));
  pgManager->SetWindowFgColor(GetHandle(), WsGetColor(this, WS_COLOR_DIALOG_FG));
  AdjustAbsClientRect();
  // During creation and later alike, the position is adjusted only if the focused item still
  // resolves to a window.
  if (DlgWin(m_hWinCurrentFocus) != nullptr) SetItemPosition(m_hWinCurrentFocus);
  return TRUE;
}

BOOL CWsDialog::Resize(WmState* pState, const WmEvent& event) {
  (void)pState;
  ASSERT_TEXT(pgManager->VerifyWindowInstance(event.control.hDestWindow),
              "pgManager->VerifyWindowInstance( pEvent.control.hDestWindow )");
  // The event form differs from the plain one by its checks; the size in the event is not read.
  if (!CheckDialog()) return FALSE;
  return Resize();
}

// ---- Focus --------------------------------------------------------------------------------------

BOOL CWsDialog::FocusIn(WmState* pState, const WmEvent& event) {
  (void)pState;
  if (!CheckDialog()) return FALSE;
  // A dialog without a first item has nothing to focus, and the event still counts as handled.
  if (!ASSERT_TEXT(DlgWin(m_hWinFirstItem) != nullptr, "pWinChild")) return TRUE;
  // Losing the focus needs no action here; the current item stays recorded for the next time.
  if (!event.focus.bFocus) return TRUE;
  VEZU::CWmWindow* cur = DlgWin(m_hWinCurrentFocus);
  // The item focused last gets the focus back if it still exists and is enabled. Otherwise the
  // chain is searched from the first item for an enabled one: with the first two disabled, the
  // third is chosen.
  if (cur == nullptr || !cur->GetEnable()) {
    VEZU::CWmWindow* w = DlgWin(m_hWinFirstItem);
    while (w != nullptr && !w->GetEnable()) w = GetNextFocusOrder(w);
    // If no item is enabled the focus is left alone and the event is still reported as handled.
    if (w == nullptr) return TRUE;
    SysDebugPrintf(WS_CODE_INFO,
                   cur == nullptr ? "CWsDialog::focusIn : Try to set focus to %d\n"
                                  : "CWsDialog::focusIn :  Try to set focus to %d\n",
                   w->GetHandle());
    pgManager->_SetFocusWindow(w->GetHandle(), __FILE__, __LINE__);
  } else {
    SysDebugPrintf(WS_CODE_INFO, "CWsDialog::focusIn : Try to set focus to %d\n",
                   m_hWinCurrentFocus);
    pgManager->_SetFocusWindow(m_hWinCurrentFocus, __FILE__, __LINE__);
  }
  return TRUE;
}

// Sends a focus event to one window through its handlers. The dialog's record of the current item
// is not changed here, and a handle that leads to no window gives FALSE.
BOOL CWsDialog::CallFocusedHandler(HWIN hWinDest, BOOL bFocused) {
  VEZU::CWmWindow* w = DlgWin(hWinDest);
  if (w == nullptr) return FALSE;
  return wsdialognav::SendFocusEvent(
      w, bFocused, "CWsDialog::CallFocusedHandler : first focus event handler call to fail\n");
}
