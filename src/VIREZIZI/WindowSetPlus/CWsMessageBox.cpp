// The message box (CWsMessageBox.h): creation and the popup style it asks
// for, the buttons from the button table, keys, the modal loop, the
// one-shot timeout, the show, draw, focus and touch-outside handlers and
// the closing. The text side is in CWsMessageBoxText.cpp.
//
// Relies on the priority popup and the popup, the popup soft keys, the
// main window, the rotation checks, the resource manager's strings and
// bitmaps, the NV store, the phone status, the application manager, the
// time manager and the event manager.
#include "CWsMessageBox.h"

#include "CWsMain.h"
#include "CWsPopupSoftkey.h"
#include "CWsRotate.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "appmgr/AppMgr.h"
#include "wmtext/WmText.h"

namespace {
// Fetched once during static initialisation. The functions below reach the window manager through
// this one pointer and don't ask for the instance again.
[[maybe_unused]] VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

// Null and zero-length text count as the same thing, so a caller may pass nullptr for a title or
// label it doesn't want.
BOOL IsEmpty(const MCHAR* s) { return s == nullptr || s[0] == 0; }

BOOL IsTouch() { return pWinManager->IsTouchScreen(); }

// Popup icon style and sound class of each message-box icon style (-1:
// the popup's icon stays; 0: no sound).
struct MsgBoxIconRow {
  int popupIcon;
  int soundType;
};
// Indexed directly by the message-box icon style, so the row order must follow that enumeration.
// Style 7 gives popup icon 5, style 10 gives popup icon 9, and styles 16 and 17 give -1. If the
// enumeration grows without a new row here, the missing entries are zero-filled and mean popup
// icon 0, not "leave the icon".
constexpr MsgBoxIconRow kIconRows[MESSAGEBOX_ICON_MAX] = {
    {0, 0}, {1, 5},  {2, 2},  {3, 3},  {4, 4},  {5, 5},  {6, 6},  {5, 5},  {7, 7},  {0, 5},
    {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {-1, 0}, {-1, 0}, {15, 0}, {16, 0},
};

// The buttons of each button style: the glyphs of LEFT, MID and RIGHT
// (system bitmaps, -1 none) and the row of the button table.
struct MsgBoxButtonRow {
  UINT32 style;
  int glyph[3];
  int row;
};
// `row` is an index into MESSAGEBOX_STYLE, not a style value, so reordering that table breaks the
// labels here. The two negative styles share rows 2 and 3 with their plain forms, and the camera
// style shares row 0 with OK.
constexpr MsgBoxButtonRow kButtonRows[] = {
    {MESSAGEBOX_STYLE_OK, {194, -1, -1}, 0},
    {MESSAGEBOX_STYLE_CAMERA_NOTIFY, {194, -1, -1}, 0},
    {MESSAGEBOX_STYLE_CANCEL, {-1, -1, 195}, 8},
    {MESSAGEBOX_STYLE_OKCANCEL, {194, -1, 195}, 2},
    {MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE, {194, -1, 195}, 2},
    {MESSAGEBOX_STYLE_YESNO, {196, -1, 197}, 3},
    {MESSAGEBOX_STYLE_YESNO_NEGATIVE, {196, -1, 197}, 3},
    {MESSAGEBOX_STYLE_YESNOCANCEL, {196, 197, 195}, 4},
    {MESSAGEBOX_STYLE_ABORTRETRYIGNORE, {198, 199, 200}, 5},
    {MESSAGEBOX_STYLE_CANCELTRYCONTINUE, {195, 201, 202}, 6},
    {MESSAGEBOX_STYLE_RETRYCANCEL, {199, -1, 195}, 7},
};

// The popup button style of each button style.
struct MsgBoxPopupRow {
  UINT32 style;
  INT32 popupButtons;
};
// A new fixed button style needs a row both here and in kButtonRows. Without one here
// MakePopupStyle reports it and gives the box no buttons; without one there SetSoftkeyText reports
// it and sets no labels. NONE is listed only here because SetSoftkeyText returns before its
// search, and FREE is in neither table because its buttons follow from the labels passed in.
constexpr MsgBoxPopupRow kPopupRows[] = {
    {MESSAGEBOX_STYLE_NONE, POPUP_STYLE_BUTTON_NONE},
    {MESSAGEBOX_STYLE_OK, POPUP_STYLE_BUTTON_ONE},
    {MESSAGEBOX_STYLE_CANCEL, POPUP_STYLE_BUTTON_ONE},
    {MESSAGEBOX_STYLE_CAMERA_NOTIFY, POPUP_STYLE_BUTTON_ONE},
    {MESSAGEBOX_STYLE_OKCANCEL, POPUP_STYLE_BUTTON_TWO},
    {MESSAGEBOX_STYLE_YESNO, POPUP_STYLE_BUTTON_TWO},
    {MESSAGEBOX_STYLE_RETRYCANCEL, POPUP_STYLE_BUTTON_TWO},
    {MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE, POPUP_STYLE_BUTTON_TWO},
    {MESSAGEBOX_STYLE_YESNO_NEGATIVE, POPUP_STYLE_BUTTON_TWO},
    {MESSAGEBOX_STYLE_YESNOCANCEL, POPUP_STYLE_BUTTON_THREE},
    {MESSAGEBOX_STYLE_ABORTRETRYIGNORE, POPUP_STYLE_BUTTON_THREE},
    {MESSAGEBOX_STYLE_CANCELTRYCONTINUE, POPUP_STYLE_BUTTON_THREE},
};

// Height of the box's font (drawn in the default font when it is not open).
INT32 MsgBoxFontHeight() {
  const INT32 h = WmGetFontMaxHeight(MESSAGEBOX_FONT);
  return h > 0 ? h : WmGetFontMaxHeight(WmGetDefaultFont());
}

}  // namespace

// Each row holds the style, the button count, then the string ids for LEFT, MID and RIGHT, with -1
// for no button. SetButton reads only columns 2 to 4 and picks the row by position. Row 4, for
// example, puts string 75 on LEFT, 76 on MID and 74 on RIGHT.
const int MESSAGEBOX_STYLE[MESSAGEBOX_STYLE_ROWS][6] = {
    {MESSAGEBOX_STYLE_OK, 1, 72, -1, -1, -1},
    {MESSAGEBOX_STYLE_NONE, 0, -1, -1, -1, -1},
    {MESSAGEBOX_STYLE_OKCANCEL, 2, 72, -1, 74, -1},
    {MESSAGEBOX_STYLE_YESNO, 2, 75, -1, 76, -1},
    {MESSAGEBOX_STYLE_YESNOCANCEL, 3, 75, 76, 74, -1},
    {MESSAGEBOX_STYLE_ABORTRETRYIGNORE, 3, 78, 80, 82, -1},
    {MESSAGEBOX_STYLE_CANCELTRYCONTINUE, 3, 74, 84, 86, -1},
    {MESSAGEBOX_STYLE_RETRYCANCEL, 2, 80, -1, 74, -1},
    {MESSAGEBOX_STYLE_CANCEL, 1, 74, -1, -1, -1},
    {MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE, 2, 72, -1, 74, -1},
    {MESSAGEBOX_STYLE_YESNO_NEGATIVE, 2, 75, -1, 76, -1},
    {(int)MESSAGEBOX_STYLE_OK_TIMER_HOLD, 1, 72, -1, -1, -1},
    {MESSAGEBOX_STYLE_CAMERA_NOTIFY, 1, 72, -1, -1, -1},
    {0, 0, 0, 0, 0, 0},
};

// One flag shared by all boxes: DoModal raises it on entry and lowers it on each of its return
// paths.
BOOL CWsMessageBox::m_bModalMessageBox = FALSE;

// ---- Creation -----------------------------------------------------------------------------
CWsMessageBox* CWsMessageBox::Create(HWIN hWinParent, UINT32 style, INT32 iconStyle, ULONG timeout,
                                     const MCHAR* mszTitle, const MCHAR* mszText,
                                     WsListenerVector* pWinListeners) {
  // SCREEN_0 counts only when hWinParent is -1. With a real parent CreateCommon replaces it by the
  // parent's own screen.
  return CreateCommon(SCREEN_0, hWinParent, style, iconStyle, timeout, mszTitle, mszText, nullptr,
                      nullptr, nullptr, pWinListeners);
}

CWsMessageBox* CWsMessageBox::CreateEx(HWIN hWinParent, INT32 iconStyle, ULONG timeout,
                                       const MCHAR* mszTitle, const MCHAR* mszText, const MCHAR* b1,
                                       const MCHAR* b2, const MCHAR* b3,
                                       WsListenerVector* pWinListeners) {
  // The FREE style makes CreateCommon derive the button count from b1 to b3 instead of from the
  // fixed tables.
  return CreateCommon(SCREEN_0, hWinParent, MESSAGEBOX_STYLE_FREE, iconStyle, timeout, mszTitle,
                      mszText, b1, b2, b3, pWinListeners);
}

CWsMessageBox* CWsMessageBox::CreatePrior(WmScreen screen, INT32 iconStyle, ULONG timeout,
                                          const MCHAR* mszTitle, const MCHAR* mszText,
                                          const MCHAR* b1, const MCHAR* b2, const MCHAR* b3,
                                          WsListenerVector* pWinListeners) {
  // The parent value -1 selects the parentless constructor in CreateCommon, keeps the caller's
  // screen, and makes the new box take the focus at once.
  return CreateCommon(screen, -1, MESSAGEBOX_STYLE_FREE, iconStyle, timeout, mszTitle, mszText, b1,
                      b2, b3, pWinListeners);
}

CWsMessageBox* CWsMessageBox::CreatePriorExByScreen(WmScreen screen, INT32 iconStyle, ULONG timeout,
                                                    const MCHAR* mszTitle, const MCHAR* mszText,
                                                    const MCHAR* b1, const MCHAR* b2,
                                                    const MCHAR* b3,
                                                    WsListenerVector* pWinListeners) {
  return CreatePrior(screen, iconStyle, timeout, mszTitle, mszText, b1, b2, b3, pWinListeners);
}

CWsMessageBox* CWsMessageBox::CreatePriorByScreen(WmScreen screen, INT32 iconStyle,
                                                  const MCHAR* mszTitle, const MCHAR* mszText,
                                                  const MCHAR* b1, const MCHAR* b2, const MCHAR* b3,
                                                  WsListenerVector* pWinListeners) {
  // Initialize reads the timeout 0 as "no timeout", so no timer is created and the box stays until
  // something closes it.
  return CreatePriorExByScreen(screen, iconStyle, 0, mszTitle, mszText, b1, b2, b3, pWinListeners);
}

int CWsMessageBox::CreateModal(HWIN hWinParent, UINT32 style, INT32 iconStyle, ULONG timeout,
                               const MCHAR* mszTitle, const MCHAR* mszText) {
  // The box never reaches the caller: DoModal runs it and destroys it before returning, so only
  // the result code is handed back. The value -1 stands for a failed creation as well as for
  // DoModal's own failures.
  CWsMessageBox* p = Create(hWinParent, style, iconStyle, timeout, mszTitle, mszText, nullptr);
  return p != nullptr ? p->DoModal() : -1;
}

int CWsMessageBox::CreateModalEx(HWIN hWinParent, INT32 iconStyle, ULONG timeout,
                                 const MCHAR* mszTitle, const MCHAR* mszText, const MCHAR* b1,
                                 const MCHAR* b2, const MCHAR* b3) {
  CWsMessageBox* p = CreateEx(hWinParent, iconStyle, timeout, mszTitle, mszText, b1, b2, b3);
  return p != nullptr ? p->DoModal() : -1;
}

// `style` is an in-out argument. A FREE box without labels on a touch screen is turned into a NONE
// box, and the caller must pass the changed value on to the constructor so that the later style
// tests agree with the popup's button layout.
INT32 CWsMessageBox::MakePopupStyle(UINT32& style, const MCHAR* title, const MCHAR* b1,
                                    const MCHAR* b2, const MCHAR* b3) {
  // Only the masked button bits are compared with the tables. Option bits such as the setup-wizard
  // one are tested separately and must not disturb the match.
  const UINT32 buttons = style & MESSAGEBOX_STYLE_BUTTON_MASK;
  INT32 popup = -1;
  for (const MsgBoxPopupRow& r : kPopupRows)
    if (r.style == buttons) popup = r.popupButtons;
  if (buttons == MESSAGEBOX_STYLE_FREE) {
    popup = IsEmpty(b1) ? POPUP_STYLE_BUTTON_NONE : POPUP_STYLE_BUTTON_ONE;
    // Each further label shifts the value by one bit, which needs the TWO and THREE constants to
    // be ONE shifted left once and twice. Labels in b1 and b3 with an empty b2 therefore give the
    // two-button layout, since the labels are counted and their positions are not.
    if (!IsEmpty(b2)) popup <<= 1;
    if (!IsEmpty(b3)) popup <<= 1;
    if (IsEmpty(b1) && IsEmpty(b2) && IsEmpty(b3)) {
      if (IsTouch()) {
        // Writing NONE back has two effects later on: SetSoftkeyText returns without touching any
        // button, and Notify lets a touch outside close the box.
        style = (style & ~(UINT32)MESSAGEBOX_STYLE_BUTTON_MASK) | MESSAGEBOX_STYLE_NONE;
        popup = POPUP_STYLE_BUTTON_NONE;
      } else {
        // Without a touch screen the style stays FREE and the popup gets the three-button layout,
        // even though no label was given.
        popup = POPUP_STYLE_BUTTON_THREE;
      }
    }
  } else if (popup == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::makePopupStyle : Invalid style type is given.\n");
    NEVER_GET_HERE();
    popup = POPUP_STYLE_BUTTON_NONE;
  }
  popup |= IsEmpty(title) ? POPUP_STYLE_NORMAL : POPUP_STYLE_NORMAL_TITLE;
  if (style & MESSAGEBOX_STYLE_SETUP_WIZARD) popup |= POPUP_STYLE_SETUP_WIZARD;
  return popup;
}

CWsMessageBox* CWsMessageBox::CreateCommon(WmScreen screen, HWIN hWinParent, UINT32 style,
                                           INT32 iconStyle, ULONG timeout, const MCHAR* mszTitle,
                                           const MCHAR* mszText, const MCHAR* b1, const MCHAR* b2,
                                           const MCHAR* b3, WsListenerVector* pWinListeners) {
  // A handle of -1 means a priority box without a parent. The checks that follow run before
  // anything is allocated, so a refused argument leaves nothing to undo. Once the object exists,
  // each failure goes through the shared discard step near the end.
  const BOOL bParent = hWinParent != -1;
  CWsMain* pWinMain = nullptr;
  if (bParent) {
    if (!pWinManager->VerifyWindowInstance(hWinParent)) {
      _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
      REQUIRE_TEXT(FALSE, "pWinManager->VerifyWindowInstance(hWinParent)");
      return nullptr;
    }
    VEZU::CWmWindow* pParent = pWinManager->GetWindow(hWinParent);
    if (!REQUIRE_TEXT(pParent->GetWindowType() == WINDOW_MAIN,
                      "pWinMain->GetWindowType() == WINDOW_MAIN"))
      return nullptr;
    pWinMain = static_cast<CWsMain*>(pParent);
    // The parent decides the screen, and the caller's argument is overwritten. The start rectangle
    // below is computed from this value, so the assignment has to come first.
    screen = pParent->GetDestinationScreen();
  }
  // MESSAGEBOX_ICON_MAX itself is refused, because the icon table has exactly that many rows and
  // its last index is one less.
  if (!REQUIRE_TEXT(!(iconStyle < MESSAGEBOX_ICON_NONE || iconStyle >= MESSAGEBOX_ICON_MAX),
                    "!( iconStyle < MESSAGEBOX_ICON_NONE || iconStyle >= MESSAGEBOX_ICON_MAX )"))
    return nullptr;
  // The longest accepted title is MESSAGEBOX_TITLE_LEN - 1 characters, which leaves one unit for
  // the terminator. The message text below follows the same rule with its own limit.
  if (!REQUIRE_TEXT(!(WmStrlen(mszTitle) > MESSAGEBOX_TITLE_LEN - 1),
                    "!(WmStrlen(mszTitle) > MESSAGEBOX_TITLE_LEN - 1)"))
    return nullptr;
  if (!REQUIRE_TEXT(!(WmStrlen(mszText) > MESSAGEBOX_TEXT_LEN - 1),
                    "!(WmStrlen(mszText) > MESSAGEBOX_TEXT_LEN - 1)"))
    return nullptr;
  // The start rectangle spans the screen width and is one and a half font heights tall in integer
  // arithmetic, so a font height of 21 gives 31. It is only a first size, since construction runs
  // the layout and Resize afterwards.
  const WmRect rc = {0, 0, CWsLibGetScreenWidth(screen), MsgBoxFontHeight() * 3 / 2};
  // Must run before the constructor: the result is a constructor argument, and the call may also
  // rewrite `style`, which the constructor stores.
  INT32 popupStyle = MakePopupStyle(style, mszTitle, b1, b2, b3);
  // A main window with vertical soft keys passes its layout on to the box. SetButton later reads
  // this bit from the window style to choose glyphs instead of text. A priority box has no main
  // window here, so the bit isn't added for it.
  if (pWinMain != nullptr && (pWinMain->GetWindowStyle() & MAIN_STYLE_SOFTKEY_VERTICAL) != 0)
    popupStyle |= POPUP_STYLE_MIDDLE_IN_HORIZONTAL;
  CWsMessageBox* p = bParent ? new CWsMessageBox(WINDOW_MESSAGEBOX, screen, hWinParent, rc, timeout,
                                                 style, iconStyle, mszText, popupStyle)
                             : new CWsMessageBox(WINDOW_MESSAGEBOX, screen, rc, timeout, style,
                                                 iconStyle, mszText, popupStyle);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsMessageBox::createCommon : MessageBox window creation fails.\n");
    WsSetNoMemoryError();
    return nullptr;
  }
  // A constructor can't return a failure, so both constructors leave it in the object's error
  // code, and it has to be read before the object is used any further.
  BOOL bOk = p->GetErrorCode() == VEZU::CWmObject::E_SUCCESS;
  if (bOk) {
    if (!IsEmpty(mszTitle)) p->SetTitle(mszTitle);
    // The labels matter only for the FREE style; for the fixed styles SetSoftkeyText ignores them
    // and loads strings from the resource tables. It works from the style stored by the
    // constructor, including a change made by MakePopupStyle.
    p->SetSoftkeyText(b1, b2, b3);
    // The box is registered as its own key, focus, window and touch listener, together with the
    // caller's listeners. If this fails the box is given up just like one whose construction
    // failed.
    bOk = WsAttachListeners(
        p,
        {static_cast<VEZU::CWmKeyListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
         static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
        pWinListeners);
  }
  if (!bOk) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsMessageBox::createCommonException : MessageBox window creation fails.\n");
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  if (!bParent) {
    // Every new priority popup takes the focus.
    SysDebugPrintf(WS_CODE_INFO, "WsCreatePriorPopup: Try to set focus to %d\n", p->GetHandle());
    pWinManager->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__);
  }
  if (IsTouch()) pWinManager->SetWindowTransparentMode(p->GetHandle(), FALSE);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsMessageBox::createCommon : messageBox(%d) is created (timeout : %d)\n",
                 p->GetHandle(), (int)timeout);
  return p;
}

CWsMessageBox::CWsMessageBox(INT32 windowType, WmScreen screen, HWIN hWinParent, const WmRect& rc,
                             ULONG timeout, UINT32 style, INT32 iconStyle, const MCHAR* mszText,
                             INT32 popupStyle)
    : CWsPriorPopup(windowType, screen, hWinParent, popupStyle, rc) {
  // These members are set before the error code is looked at. When the base class has failed,
  // CWsMessageBoxCommon doesn't run, yet the destructor still reads the main window handle, the
  // text handle and the timer pointer and must find defined values in them.
  m_hWinMainOfBox = -1;
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_hTextText = -1;
  m_pShowTimer = nullptr;
  // The shared setup is skipped when the base already failed, so the error code the base left is
  // kept. A failure of the setup itself becomes E_FAILURE.
  if (GetErrorCode() == VEZU::CWmObject::E_SUCCESS &&
      !CWsMessageBoxCommon(rc, timeout, style, iconStyle, mszText))
    SetErrorCode(VEZU::CWmObject::E_FAILURE);
}

CWsMessageBox::CWsMessageBox(INT32 windowType, WmScreen screen, const WmRect& rc, ULONG timeout,
                             UINT32 style, INT32 iconStyle, const MCHAR* mszText, INT32 popupStyle)
    : CWsPriorPopup(windowType, screen, popupStyle, rc) {
  // Same preparation as in the constructor with a parent, and for the same reason. The two differ
  // only in the CWsPriorPopup constructor they call, so a change to one body belongs in the other
  // too.
  m_hWinMainOfBox = -1;
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_hTextText = -1;
  m_pShowTimer = nullptr;
  if (GetErrorCode() == VEZU::CWmObject::E_SUCCESS &&
      !CWsMessageBoxCommon(rc, timeout, style, iconStyle, mszText))
    SetErrorCode(VEZU::CWmObject::E_FAILURE);
}

// Second half of both constructors: it sets every member to its idle value, stores the text, then
// runs Initialize and Resize. FALSE from either makes the constructor record a failure, and
// CreateCommon then discards the object.
BOOL CWsMessageBox::CWsMessageBoxCommon(const WmRect& rc, ULONG timeout, UINT32 style,
                                        INT32 iconStyle, const MCHAR* mszText) {
  m_messageBoxStyle = style;
  m_messageBoxIconStyle = iconStyle;
  m_hTextText = -1;
  m_rcText = WmRect{0, 0, 0, 0};
  m_timeout = 0xFFFFFFFF;
  m_pShowTimer = nullptr;
  // Show and Draw both test this flag before starting the timeout, so whichever comes first starts
  // it and the other leaves it running.
  m_bStartTimer = FALSE;
  m_elapsedTimeBox = 0;
  m_hWinOwner = -1;
  m_hWinMainOfBox = pWinManager->GetMainWindowHandle(GetHandle());
  m_bModal = FALSE;
  // This flag and m_vReturn carry the result of a modal run: a handler writes the code and then
  // raises the flag, and the loop in ProcessEvent looks at the flag after each dispatched event.
  // Neither has a role in a non-modal box, where Choose sends a notification.
  m_bReturn = FALSE;
  m_vReturn = 0;
  m_bAnimateIcon = FALSE;
  m_hWinScroll = -1;
  m_bDrawScroll = FALSE;
  m_bFirstDraw = TRUE;
  m_bMsgBoxLongKeyPressed = FALSE;
  // Clearing the buffer first means a box created without text still holds a valid empty string
  // when Initialize measures it with WmStrlen.
  for (MCHAR& c : m_mszText) c = 0;
  // The text has to be stored before Initialize, which creates the text object from m_mszText.
  if (!IsEmpty(mszText)) SetText(mszText);
  if (!Initialize(timeout, style, iconStyle, rc)) return FALSE;
  return Resize();
}

BOOL CWsMessageBox::IsThemeWhite() const {
  // Read from the NV store at every call, with no cached copy. Initialize takes a single reading
  // and uses it for background, foreground and text colour, so the three can't come from different
  // themes.
  return NvGetInt(NV_SI_MY_THEME_STYLE) == MESSAGEBOX_THEME_WHITE;
}

BOOL CWsMessageBox::Initialize(ULONG timeout, UINT32 style, INT32 iconStyle, const WmRect&) {
  SetFont(MESSAGEBOX_FONT);
  const BOOL bWhite = IsThemeWhite();
  SetBgColor(bWhite ? CWsLibGetSysColor(MESSAGEBOX_WHITE_THEME_BG_SYS_COLOR)
                    : WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER));
  SetFgColor(bWhite ? CWsLibGetSysColor(MESSAGEBOX_WHITE_THEME_FG_SYS_COLOR)
                    : WsGetColor(this, WS_COLOR_WINSET_TEXT_ENABLED));
  // Has to happen while another window still holds the focus. A priority box takes the focus at
  // the end of CreateCommon and other boxes take it in their first Draw, after which the previous
  // holder could no longer be found this way.
  RememberFocus("initialize");
  // A timeout of 0 (or -1) means none.
  if (timeout == 0 || timeout == 0xFFFFFFFF) {
    m_timeout = 0xFFFFFFFF;
  } else {
    m_timeout = timeout;
    char name[40];
    // The box handle and the event handler are part of the name, so boxes open at the same time
    // get different timer names. Handle 12 on handler 3 gives MessageTimer_12_3. snprintf cuts the
    // name at 39 characters.
    std::snprintf(name, sizeof name, "MessageTimer_%d_%d", GetHandle(),
                  (int)WmGetCurrentEventHandler());
    // The timer is only created here. It starts running in StartTimer, called from Show or Draw,
    // so the time before the box appears doesn't count.
    m_pShowTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pShowTimer == nullptr) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsMessageBox::initialize :Timer %s of messagebox(%d) creation failed.\n",
                     name, GetHandle());
      return FALSE;
    }
  }
  m_bAnimateIcon = FALSE;
  m_hWinScroll = -1;
  m_bDrawScroll = FALSE;
  m_bMsgBoxLongKeyPressed = FALSE;
  m_bFirstDraw = TRUE;
  m_hTextText = WmTextCreate(m_mszText, WmStrlen(m_mszText), WM_SRC_DYNAMIC);
  // Returning here leaves a timer that may already exist. The destructor deletes it, so no release
  // is needed on this path.
  if (m_hTextText == -1) return FALSE;
  WmTextSetFont(m_hTextText, IsTouch() ? WsGetFont(this, WS_FONT_MESSAGEBOX) : MESSAGEBOX_FONT);
  WmTextSetWrap(m_hTextText, MESSAGEBOX_TEXT_WRAP_MODE);
  WmTextSetAlign(m_hTextText, MESSAGEBOX_TEXT_ALIGN);
  WmTextSetFontFgColor(m_hTextText, bWhite ? CWsLibGetSysColor(MESSAGEBOX_WHITE_THEME_FG_SYS_COLOR)
                                           : WsGetColor(this, WS_COLOR_WINSET_TEXT_ENABLED));
  m_messageBoxStyle = style;
  // The icon is settled before ResizeInternally, so the layout runs with the final icon style.
  SetMessageBoxIconStyle(iconStyle);
  ResizeInternally();
  m_hWinOwner = -1;
  return TRUE;
}

// The window whose focus comes back when the box closes: the screen's
// focus window while the box's main window is visible, else the one the
// main window remembers.
void CWsMessageBox::RememberFocus(const char* where) {
  const HWIN hWinMain = pWinManager->GetMainWindowHandle(GetHandle());
  // If the main window can't be verified, the function leaves the box's remembered focus window as
  // it was.
  if (!REQUIRE_TEXT(pWinManager->VerifyWindowInstance(hWinMain),
                    "pWinManager->VerifyWindowInstance( hWinMain )"))
    return;
  VEZU::CWmWindow* pMain = pWinManager->GetWindow(hWinMain);
  const HWIN hFocus = pMain->GetIsVisible() ? pWinManager->GetFocusWindow(GetDestinationScreen())
                                            : pMain->GetCurrentFocusedWindow();
  // The handle is stored even when it isn't a valid window; the test below only writes a log line.
  // Code that restores the focus can't take this value as checked.
  SetCurrentFocusedWindow(hFocus);
  if (!pWinManager->IsWindowValid(hFocus))
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMessageBox::%s : There is no valid window(%d) for focus restore of "
                   "MessageBox(%d).\n",
                   where, hFocus, GetHandle());
}

// ---- Buttons ------------------------------------------------------------------------------
void CWsMessageBox::SetSoftkeyText(const MCHAR* b1, const MCHAR* b2, const MCHAR* b3) {
  const UINT32 buttons = m_messageBoxStyle & MESSAGEBOX_STYLE_BUTTON_MASK;
  if (buttons == MESSAGEBOX_STYLE_NONE) return;
  if (buttons == MESSAGEBOX_STYLE_FREE) {
    // Null leaves a button untouched, while an empty string is still set as its text. This differs
    // from MakePopupStyle, where both count as no label.
    if (b1 != nullptr) SetButtonText(POPUP_BUTTON_LEFT, b1);
    if (b2 != nullptr) SetButtonText(POPUP_BUTTON_MID, b2);
    if (b3 != nullptr) SetButtonText(POPUP_BUTTON_RIGHT, b3);
    return;
  }
  for (const MsgBoxButtonRow& r : kButtonRows)
    if (r.style == buttons) {
      SetButton(r.glyph[0], r.glyph[1], r.glyph[2], r.row);
      return;
    }
  SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::setSoftkeyText : Invalid style type is givrn.\n");
  NEVER_GET_HERE();
}

void CWsMessageBox::SetButton(int leftGlyph, int midGlyph, int rightGlyph, int row) {
  const int glyphs[3] = {leftGlyph, midGlyph, rightGlyph};
  // Selects one of two presentations for the whole call: glyph bitmaps for the vertical soft keys
  // of a non-touch device, otherwise strings. The same table row serves both.
  const BOOL bVertical = !IsTouch() && (GetWindowStyle() & POPUP_STYLE_MIDDLE_IN_HORIZONTAL) != 0;
  static const MCHAR kEmpty[1] = {0};
  for (int pos = POPUP_BUTTON_LEFT; pos <= POPUP_BUTTON_RIGHT; ++pos) {
    // Column 2 belongs to LEFT, so the button positions must be 0, 1 and 2 for this index and for
    // glyphs[pos]. With YESNOCANCEL (row 4), MID reads column 3 and gets string 76 together with
    // glyph 197.
    const int s = MESSAGEBOX_STYLE[row][2 + pos];
    if (bVertical) {
      if (s == -1) {
        SetButtonBitmap(pos, nullptr, nullptr, nullptr, nullptr);
        SetButtonShowState(pos, WINDOW_STATE_HIDE);
        continue;
      }
      // The result is a new bitmap that this box has to free. It is keyed on the current
      // background colour, so the colours must have been set before the buttons, as Initialize
      // does.
      WmBitmap* pbm = Alloc_merged_bitmap(glyphs[pos], glyphs[pos], GetBgColor());
      if (pbm != nullptr) {
        // RIGHT keeps the offset 1. LEFT is placed 26 above the end of the bottom area, and MID is
        // centred for a height of 24: with area heights of 60 the offsets are 34 for LEFT and 18
        // for MID.
        WmPoint pt = {0, 1};
        if (pos == POPUP_BUTTON_LEFT)
          pt.y = WsGetShape(this, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_BOTTOM_HEIGHT) - 26;
        else if (pos == POPUP_BUTTON_MID)
          pt.y = (WsGetShape(this, WS_SHAPE_POPUP_SOFTKEY_VERTICAL_MID_HEIGHT) - 24) / 2;
        SetButtonBitmap(pos, &pt, pbm, nullptr, nullptr);
        // emplace doesn't replace an existing key. An old entry for the same address is removed
        // first, or the map would keep the earlier button position and FreeAllMergedBitmap would
        // detach the wrong button.
        auto it = m_mapMergedBitmapInfo.find(pbm);
        if (it != m_mapMergedBitmapInfo.end()) m_mapMergedBitmapInfo.erase(it);
        m_mapMergedBitmapInfo.emplace(pbm, pos);
      } else {
        // Fallback to the text label when there is no glyph for this position or the merged bitmap
        // couldn't be made.
        SetButtonText(pos, RsrcLoadString(s));
      }
      continue;
    }
    if (s == -1) {
      SetButtonText(pos, kEmpty);
      // On a touch screen an unused button only gets an empty text and its show state is left
      // alone; elsewhere it is hidden as well.
      if (!IsTouch()) SetButtonShowState(pos, WINDOW_STATE_HIDE);
    } else {
      SetButtonText(pos, RsrcLoadString(s));
    }
  }
}

// The glyph merged over itself with the replacement colour as transparent
// colour (a glyph over the same glyph is that glyph): a new bitmap, NULL
// when there is no glyph.
WmBitmap* CWsMessageBox::Alloc_merged_bitmap(int glyph1, int glyph2, COLOR replacement) {
  // A negative number marks "no glyph" in the button table. It is caught here, before it could
  // reach the resource loader, and the caller then falls back to text.
  if (glyph1 < 0 || glyph2 < 0) return nullptr;
  WmBitmap* fg = RsrcLoadSysBitmap(glyph1);
  WmBitmap* bg = RsrcLoadSysBitmap(glyph2);
  WmBitmap* merged = nullptr;
  if (fg != nullptr && bg != nullptr) {
    merged = WmCaptureBitmapOnBitmapEx(bg, 0, 0, bg->rectW, bg->rectH);
    if (merged != nullptr) {
      // Pixels in the replacement colour are not drawn. Passing the box's background colour
      // therefore lets the glyph blend into the soft key area.
      merged->bUseChromakey = TRUE;
      merged->colorChromakey = replacement;
    }
  }
  // Both source bitmaps are released on every path, including the one where only one of them could
  // be loaded. The merged bitmap belongs to the caller.
  if (fg != nullptr) RsrcFreeBitmap(fg);
  if (bg != nullptr) RsrcFreeBitmap(bg);
  return merged;
}

void CWsMessageBox::FreeAllMergedBitmap() {
  // Each button is detached from its bitmap before the bitmap is freed, so no soft key is left
  // pointing at released memory. Emptying the map afterwards keeps the destructor from freeing the
  // same bitmaps a second time.
  for (auto& [pbm, pos] : m_mapMergedBitmapInfo) {
    SetButtonBitmap(pos, nullptr, nullptr, nullptr, nullptr);
    _WmFreeBitmap(pbm);
  }
  m_mapMergedBitmapInfo.clear();
}

// ---- Settings -----------------------------------------------------------------------------
int CWsMessageBox::GetPopupIconStyleFromMsgBoxIconStyle(INT32 iconStyle) const {
  // An out-of-range style gives the same -1 as the two table rows that hold it. The callers that
  // set the icon treat -1 as "leave the current icon", so a bad style changes nothing on screen.
  if (iconStyle < MESSAGEBOX_ICON_NONE || iconStyle >= MESSAGEBOX_ICON_MAX) return -1;
  return kIconRows[iconStyle].popupIcon;
}

int CWsMessageBox::GetPopupSoundType(int style) {
  // Styles 2 to 6 map to themselves, 7 gives 5 and 8 gives 7. Anything else, including icon styles
  // 1 and 9 that Show can pass, ends at the default 5 with a log line.
  if (style >= 2 && style <= 6) return style;
  if (style == 7) return 5;
  if (style == 8) return 7;
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsMessageBox::getPopupSoundType : Invalid style is given. play default sound "
                 "'CONFIRM' \n");
  return 5;
}

BOOL CWsMessageBox::HasIcon() const {
  return m_messageBoxIconStyle != MESSAGEBOX_ICON_NONE &&
         m_messageBoxIconStyle != MESSAGEBOX_ICON_NONE_SOUND_ON;
}

BOOL CWsMessageBox::SetIconAnimation(ULONG iconDuration, ULONG vacantDuration) {
  if (!REQUIRE_TEXT(iconDuration > 0, "p_IconDuration > 0")) return FALSE;
  if (!REQUIRE_TEXT(vacantDuration > 0, "p_VacentDuration > 0")) return FALSE;
  int p = GetPopupIconStyleFromMsgBoxIconStyle(m_messageBoxIconStyle);
  // Turning -1 into 0 sends the "no icon" case into the refusal below, because only popup icons 1
  // to 11 are accepted. Message-box style 12 maps to 11 and passes; style 13 maps to 12 and is
  // refused.
  if (p == -1) p = 0;
  if (p >= 1 && p <= 11) {
    SetIconStyle((WsPopupIconStyle)p);
    // From now on Draw no longer sets the icon style again on each pass, and Show doesn't call
    // StartIconAnimation.
    m_bAnimateIcon = TRUE;
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::setIconAnimation : Invalid icon style !\n");
  return FALSE;
}

BOOL CWsMessageBox::SetOwner(HWIN hWinOwner) {
  if (!REQUIRE_TEXT(pWinManager->VerifyWindowInstance(hWinOwner),
                    "pWinManager->VerifyWindowInstance( p_hWinOwner )"))
    return FALSE;
  // The owner is not notified directly. Its handle travels as the first parameter of the
  // notifications sent for key choices and for the timeout.
  m_hWinOwner = hWinOwner;
  return TRUE;
}

BOOL CWsMessageBox::SetTitle(const MCHAR* mszTitle) {
  if (!CWsPopup::SetTitle(mszTitle)) return FALSE;
  // The layout is redone only after the popup has accepted the title. The resize event is built
  // here and given straight to CWsPopup::Resize, so the new geometry is in place when SetTitle
  // returns instead of waiting in a queue.
  ResizeInternally();
  WmEvent ev = {};
  ev.resize.type = EV_RESIZE;
  ev.resize.hDestWindow = GetHandle();
  return CWsPopup::Resize(pWinManager->GetCurrentState(), ev);
}

void CWsMessageBox::SetMessageBoxIconStyle(INT32 iconStyle) {
  // The message-box style is stored even if it maps to -1. In that case the popup keeps its icon,
  // while HasIcon and Show already work with the new style.
  m_messageBoxIconStyle = iconStyle;
  const int p = GetPopupIconStyleFromMsgBoxIconStyle(iconStyle);
  if (p != -1) SetIconStyle((WsPopupIconStyle)p);
}

// ---- Choices --------------------------------------------------------------------------------
void CWsMessageBox::Choose(UINT16 code, ULONG param1, ULONG param2) {
  // In a modal run the code becomes DoModal's result and both parameters are dropped. The loop
  // notices the flag once the current event has been handled.
  if (m_bModal) {
    m_vReturn = code;
    m_bReturn = TRUE;
    return;
  }
  const HWIN hWin = GetHandle();
  // The box is both source and destination, and listeners get the code through this call. A
  // listener may destroy the box, so nothing here or in a caller may touch a member after it
  // returns.
  pWinManager->NotifyWindow(hWin, hWin, code, param1, param2, nullptr);
}

BOOL CWsMessageBox::KeyPressed(WmState*, const WmEvent& event) {
  const HWIN hDest = event.key.hDestWindow;
  // Without a soft key window, END is the only key that still produces a choice. The other keys
  // need their button to be enabled.
  const CWsPopupSoftkey* B = GetSoftkeyWinow();
  const ULONG owner = (UINT16)m_hWinOwner;
  UINT16 code = 0;
  switch (event.key.keyCode) {
    case VK_HP_END:
      code = MESSAGEBOX_NOTIFY_END;
      break;
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      if (B != nullptr && B->IsEnable(POPUP_BUTTON_RIGHT)) code = MESSAGEBOX_NOTIFY_RIGHT;
      break;
    case VK_HP_ENTER:
    case VK_HP_LEFTEASY:
      if (B != nullptr && B->IsEnable(POPUP_BUTTON_LEFT)) code = MESSAGEBOX_NOTIFY_LEFT;
      break;
    case VK_HP_MIDEASY:
    case VK_HP_OK:
      if (B == nullptr) break;
      // MID wins when it is enabled. Otherwise OK falls through to LEFT, except for the negative
      // styles, where a plain OK press must not pick the affirmative button.
      if (B->IsEnable(POPUP_BUTTON_MID)) {
        code = MESSAGEBOX_NOTIFY_MID;
      } else if (B->IsEnable(POPUP_BUTTON_LEFT) &&
                 (m_messageBoxStyle &
                  (MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE | MESSAGEBOX_STYLE_YESNO_NEGATIVE)) == 0) {
        // With only LEFT to choose, a modal run returns the MID code while a non-modal box
        // notifies LEFT. Callers of CreateModal have to expect MID from the OK key here.
        code = m_bModal ? MESSAGEBOX_NOTIFY_MID : MESSAGEBOX_NOTIFY_LEFT;
      }
      break;
    default:
      break;
  }
  if (code == 0) return TRUE;
  // Copied before Choose because the notification may destroy the box. Afterwards only this local
  // and hDest are used.
  const BOOL bModal = m_bModal;
  // The second parameter repeats the code, except for END, which sends 0. The owner is cut to 16
  // bits, so a box without an owner (-1) reports 65535.
  Choose(code, owner, code == MESSAGEBOX_NOTIFY_END ? 0 : code);
  if (!bModal && !pWinManager->IsWindowValid(hDest))
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMessageBox::keyPressed : Window is destroyed by the Notify Callback.\n");
  return TRUE;
}

// ---- Modal run ------------------------------------------------------------------------------
int CWsMessageBox::DoModal() {
  // Handle and screen are copied at the start, since the box may no longer exist when the loop
  // returns and its members can't be read then.
  const HWIN hWin = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::doModal(%d): Enter --> Process", hWin);
  // Set before the box is drawn and shown, so that a handler running during those calls already
  // takes the modal path.
  m_bModal = TRUE;
  m_bModalMessageBox = TRUE;
  pWinManager->CallDrawWindowNoChangeZOrder(hWin, TRUE, TRUE);
  pWinManager->ShowWindow(hWin);
  const HEventHandler hEventHandler = WmGetCurrentEventHandler();
  ASSERT_TEXT(WmIsEventHandlerValid(hEventHandler), "WmIsEventHandlerValid(hEventHandler)");
  SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::doModal(%d):Enter --> Process", hWin);
  // Paired with the TRUE call after the loop. ProcessEvent returns here on each of its exits, even
  // when the box or the event handler is gone, so the key can't stay disabled.
  AmEnableSwitchKey(1, FALSE);
  int result = ProcessEvent(hEventHandler);
  AmEnableSwitchKey(1, TRUE);
  SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::doModal(%d):Leave --> Process ", hWin);
  if (WmIsEventHandlerValid(hEventHandler))
    WmSetCurrentEventHandler(hEventHandler);
  else
    SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::doModal : hEventHandler(%d) is not valid\n",
                   (int)hEventHandler);
  // The box may be gone (destroyed during the run): only its handle is used
  // until it is known to exist.
  if (pWinManager->IsWindowValid(hWin) && pWinManager->GetWindow(hWin) == this) {
    CWsMain* pWinMain = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE);
    if (!REQUIRE_TEXT(pWinMain != nullptr, "pWinMain")) {
      m_bModalMessageBox = FALSE;
      return -1;
    }
    // The main window is found and its handle saved before the box is destroyed. From the
    // destruction on, the function uses only locals and the static flag, never a member of the
    // object.
    const HWIN hWinMain = pWinMain->GetHandle();
    WmManagerDestroyWindow(pWinManager, hWin, FALSE, FALSE);
    // Destroying the box may have taken the main window with it. Then there is nothing to expose,
    // and the caller gets -1 instead of the user's choice.
    if (!pWinManager->IsWindowValid(hWinMain)) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsMessageBox::doModal : hWinMain(%d) destroyed when the MODAL MESSAGEBOX "
                     "destroyed \n",
                     hWinMain);
      m_bModalMessageBox = FALSE;
      return -1;
    }
    WmEvent ev = {};
    ev.expose.type = EV_EXPOSE;
    ev.expose.id = 255;
    ev.expose.hDestEventHandler = pWinManager->GetWindow(hWinMain)->GetEventHandler();
    ev.expose.hDestWindow = hWinMain;
    ev.expose.hSrcWindow = hWin;
    ev.expose.eType = 2;
    ev.expose.param1 = 1;
    ev.expose.param2 = 1;
    // Processed directly instead of being queued, so the main window has handled the exposure
    // before the caller receives the result.
    WmProcessEvent(&ev);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMessageBox::doModal : send expose event. root window deleted.\n");
  }
  m_bModalMessageBox = FALSE;
  return result;
}

int CWsMessageBox::ProcessEvent(HEventHandler hEventHandler) {
  const HWIN hWin = GetHandle();
  // Clears the pair so that a value from before the loop can't end it after the first event.
  m_bReturn = FALSE;
  m_vReturn = 0;
  WmEventHandlerInfo* pInfo = WmGetEventHandlerInfo(hEventHandler);
  // The handler is marked as started while the nested loop runs, and its former state is put back
  // at the end. The name is copied now because the info record may be gone when a lost handler has
  // to be logged.
  const WmEventHandlerState savedState = WmGetEventHandlerState(hEventHandler);
  char name[EM_OBJNAME_MAX] = {0};
  if (pInfo != nullptr && pInfo->eventHandler.szName[0] != 0)
    std::snprintf(name, sizeof name, "%s", pInfo->eventHandler.szName);
  if (pInfo != nullptr) pInfo->state = EHS_STARTED;
  BOOL bHold = FALSE;
  WmEvent event = {};
  BOOL bTaken = FALSE;
  for (;;) {
    // Repeated on every pass, so the modal status is in force again even if handling the previous
    // event changed it.
    PhsSetNetAppExStatus(PHS_NET_APP_WINSET, PSV_NET_APP_EX_MODAL_POPUP_STATE);
    if (!WmReceiveEvent((ULONG)-1, &event, nullptr)) continue;
    bTaken = FALSE;
    const UINT16 type = event.any.type;
    // A destroy event for the box's own handler must not be carried out inside the nested loop. It
    // only ends the loop, and it is sent again after the loop so the code outside can act on it.
    if (type == EV_DESTROY && event.any.hDestEventHandler == VEZU::CWmWindow::GetEventHandler()) {
      m_vReturn = MESSAGEBOX_NOTIFY_CLOSE;
      m_bReturn = TRUE;
      bTaken = TRUE;
    } else if (type == EV_EXPOSE && event.expose.eType == 2) {
      const HWIN hMain = pWinManager->GetMainWindowHandle(hWin);
      VEZU::CWmWindow* pMain = pWinManager->GetWindow(hMain);
      VEZU::CWmWindow* pDest = pWinManager->IsWindowValid(event.expose.hDestWindow)
                                   ? pWinManager->GetWindow(event.expose.hDestWindow)
                                   : nullptr;
      // An exposure of this kind is dropped when the box's main window and the destination are
      // both visible. It doesn't end the loop, so unlike the events below it is not sent again.
      if (pMain != nullptr && pMain->GetIsVisible() && pDest != nullptr && pDest->GetIsVisible())
        bTaken = TRUE;
    } else if (type == EV_KEY_PRESSED || type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) {
      // While the box is the top popup it takes the focus back and receives the key itself,
      // whichever window the key was addressed to. When another popup lies above it, the key keeps
      // its destination.
      if (IsTopPopup(hWin)) {
        pWinManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
        event.key.hDestWindow = hWin;
      }
      // END finishes the run without passing through KeyPressed and is marked as taken, so it is
      // sent again after the loop. A release of END is dispatched like any other key.
      if (event.key.keyCode == VK_HP_END &&
          (type == EV_KEY_PRESSED || type == EV_KEY_LONGPRESSED)) {
        m_vReturn = MESSAGEBOX_NOTIFY_END;
        m_bReturn = TRUE;
        bTaken = TRUE;
      }
    } else if (type == EV_NOTIFY) {
      const UINT16 n = event.notify.nType;
      const BOOL bIgnoreFlip = m_messageBoxIconStyle == MESSAGEBOX_ICON_CONFIRM_FLIP_IGNORE;
      UINT16 code = 0;
      // The flip-ignoring icon style blocks the flip and slide notifications but not the END one.
      // Sliding down also counts only while the NV setting is 0.
      if (n == MESSAGEBOX_SYSNOTI_FLIP_CLOSED && !bIgnoreFlip)
        code = MESSAGEBOX_NOTIFY_FLIP_CLOSED;
      else if (n == EM_NOTIFY_SLIDE_DOWN && NvGetInt(NV_SI_CONTINUE_OPERATION) == 0 && !bIgnoreFlip)
        code = MESSAGEBOX_NOTIFY_SLIDE_DOWN;
      else if (n == MESSAGEBOX_SYSNOTI_END_KEY_PRESSED)
        code = MESSAGEBOX_NOTIFY_END;
      if (code != 0) {
        m_vReturn = code;
        m_bReturn = TRUE;
        bTaken = TRUE;
      }
    }
    if (!bTaken) WmProcessEvent(&event);
    // The dispatched event may have run code that removed the event handler or this object. Both
    // checks must stay ahead of the next member access, because after a destruction even m_bReturn
    // can't be read. The fixed codes returned here replace the stored result.
    if (!WmIsEventHandlerValid(hEventHandler)) {
      SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::processEvent : Lost event handler :%d %s\n",
                     (int)hEventHandler, name);
      SysDebugPrintf(WS_CODE_ERR, "CWsMessageBox::processEvent : return MESSAGEBOX_NOTIFY_END\n");
      if (IsTouch()) PhsSetNetAppExStatus(PHS_NET_APP_WINSET, PSV_NET_APP_EX_NORMAL_MODE);
      return MESSAGEBOX_NOTIFY_END;
    }
    if (!pWinManager->IsWindowValid(hWin) || pWinManager->GetWindow(hWin) != this) {
      SysDebugPrintf(WS_CODE_ERR,
                     "CWsMessageBox::processEvent : Window (%d) is destroyed in WmProcessEvent \n",
                     hWin);
      if (IsTouch()) PhsSetNetAppExStatus(PHS_NET_APP_WINSET, PSV_NET_APP_EX_NORMAL_MODE);
      return MESSAGEBOX_NOTIFY_CLOSE;
    }
    if (m_timeout != 0xFFFFFFFF && (m_messageBoxStyle & MESSAGEBOX_STYLE_TIMER_HOLD) != 0 &&
        m_pShowTimer != nullptr) {
      const HWIN hParent = pWinManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
      if (pWinManager->IsVisibleWindow(hParent)) {
        if (bHold) {
          m_pShowTimer->StartTimer(m_timeout);
          bHold = FALSE;
        } else {
          if (m_pShowTimer->IsTimerActive()) m_pShowTimer->CancelTimer();
          bHold = TRUE;
        }
      }
    }
    if (m_bReturn) break;
  }
  PhsSetNetAppExStatus(PHS_NET_APP_WINSET, PSV_NET_APP_EX_NORMAL_MODE);
  // Restored only if the handler still exists, as the info pointer would otherwise refer to a
  // record that is gone.
  if (pInfo != nullptr && WmIsEventHandlerValid(hEventHandler)) pInfo->state = savedState;
  WmSetCurrentEventHandler(hEventHandler);
  // An event that ended the loop without being dispatched goes back into the event system, so the
  // outer code also sees the END key, the flip or the destroy request. A run ended by a button has
  // already dispatched its event and sends nothing.
  if (bTaken) WmSendEvent(&event);
  return m_vReturn;
}

// ---- Timeout ----------------------------------------------------------------------------------
BOOL CWsMessageBox::StartTimer() {
  // The pointer is null when the box was created without a timeout, and again once the timeout has
  // fired.
  if (m_pShowTimer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsMessageBox::startTimer : Timer(%s) of MsgBox(%d) should be created "
                   "already.\n",
                   "MessageTimer", GetHandle());
    return FALSE;
  }
  if (m_pShowTimer->StartTimer(m_timeout)) {
    m_elapsedTimeBox = TmGetElapsedTime();
    SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::startTimer : Timer(%d) of MsgBox(%d) is started\n",
                   (int)m_pShowTimer->GetTimerHandle(), GetHandle());
    m_bStartTimer = TRUE;
  } else {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsMessageBox::startTimer : StartTimer failed...(MsgBox(%d)) started\n",
                   GetHandle());
    // Left FALSE after a failed start, so the next Show or Draw tries again.
    m_bStartTimer = FALSE;
  }
  return m_bStartTimer;
}

void CWsMessageBox::OnTimer(CWsTimerAdaptor* pTimer) {
  if (pTimer == nullptr) return;
  if (pTimer == m_pShowTimer) {
    OnTimerMessageBox();
    return;
  }
  // Timers other than the timeout belong to the popup and are passed on to it.
  CWsPopup::OnTimer(pTimer);
}

void CWsMessageBox::OnTimerMessageBox() {
  const ULONG now = TmGetElapsedTime();
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsMessageBox::OnTimerMessageBox : elapsed time 1st: %d, 2nd: %d : diff : %d\n",
                 (int)m_elapsedTimeBox, (int)now, (int)(now - m_elapsedTimeBox));
  SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::OnTimerMessageBox : hTimer: %d [%s %s]\n",
                 (int)m_pShowTimer->GetTimerHandle(), GetEventHanderName(), GetWindowTypeName());
  // The timeout fires once.
  delete m_pShowTimer;
  // Cleared before the choice is reported, because a listener may destroy the box and the
  // destructor deletes this pointer too. m_bStartTimer is left as it is, so a later Show doesn't
  // try to start the deleted timer.
  m_pShowTimer = nullptr;
  // A modal run returns CLOSE from DoModal; a non-modal box sends CLOSE with its owner as the
  // first parameter. The early return keeps the modal case away from any notification.
  if (m_bModal) {
    m_vReturn = MESSAGEBOX_NOTIFY_CLOSE;
    m_bReturn = TRUE;
    return;
  }
  Choose(MESSAGEBOX_NOTIFY_CLOSE, (UINT16)m_hWinOwner, 0);
}

// ---- Show, draw, focus, touch outside -------------------------------------------------------
BOOL CWsMessageBox::Show(WmState* pState, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  if (GetEffect()) {
    const HGC hOverlay = WmGetOverlayWindowGC(hWin);
    if (hOverlay != -1) WmSetGCSurfaceDimmingLevel(hOverlay, 25);
    if (CWsMain* pMain = CWsMain::GetMainWindow(this)) pMain->SetMainFadeEffect(TRUE);
  }
  const INT32 icon = m_messageBoxIconStyle;
  if (icon >= 1 && icon <= 9 && IsFirstSound()) {
    // A sound style set explicitly takes precedence over the icon style. With icon 8 and no
    // explicit style the popup sound is 7.
    const int type = GetPopupSoundType(GetSoundSet() ? (int)GetSoundStyle() : (int)icon);
    SysDebugPrintf(WS_CODE_INFO, " : %d window play sound, iconType(%d)\n", hWin, icon);
    PlaySound(GetDestinationScreen(), type);
  } else {
    SysDebugPrintf(WS_CODE_INFO,
                   " : %d window does not play sound, bsoundEffect(%d) bSoundFirstEffect(%d) "
                   "iconType(%d)\n",
                   hWin, IsSoundEnabled(), IsFirstSound(), icon);
  }
  SetFirstSound(FALSE);
  // The timeout normally starts here, at the first show. Later shows find the flag set and don't
  // restart the countdown.
  if (!m_bStartTimer && m_timeout != 0xFFFFFFFF) StartTimer();
  if (!m_bAnimateIcon && CWsLibGetFocusWindowByMain(hWin) == hWin) StartIconAnimation();
  // The popup's show clears its first-show flag; a message box keeps it,
  // so its sound plays at every show.
  const BOOL bFirst = m_bFirstEffect;
  CWsPopup::Show(pState, event);
  m_bFirstEffect = bFirst;
  return FALSE;
}

BOOL CWsMessageBox::Draw(WmState* pState, const WmEvent& event) {
  const HWIN hWin = GetHandle();
  BOOL bShownByMain = FALSE;
  // Another window holds the focus, so the window to return to is worked out again, replacing what
  // RememberFocus stored at creation. If the focus moved in between, the newer holder gets it
  // back.
  if (CWsLibGetFocusWindowByMain(hWin) != hWin) {
    const HWIN hWinMain = pWinManager->GetMainWindowHandle(hWin);
    if (REQUIRE_TEXT(pWinManager->VerifyWindowInstance(hWinMain),
                     "pWinManager->VerifyWindowInstance( hWinMain )")) {
      VEZU::CWmWindow* pMainInfo = pWinManager->GetWindow(hWinMain);
      HWIN hFocus = -1;
      if (pMainInfo->GetIsVisible()) {
        hFocus = CWsLibGetFocusWindowByMain(hWin);
        // Noted for the end of the function: when the main window is visible and the box hasn't
        // got the focus, the timeout is not started from Draw but left to Show.
        bShownByMain = TRUE;
      } else if (REQUIRE_TEXT(pMainInfo->GetWindowType() == WINDOW_MAIN,
                              "pMainInfo->GetWindowType() == WINDOW_MAIN")) {
        hFocus = pMainInfo->GetCurrentFocusedWindow();
      }
      SetCurrentFocusedWindow(hFocus);
      if (!pWinManager->IsWindowValid(hFocus))
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsMessageBox::draw : There is no valid window(%d) for focus restore of "
                       "MessageBox(%d).\n",
                       hFocus, hWin);
      SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::draw : Try to set focus to %d\n", hWin);
      // Only the first draw may take the focus, otherwise each repaint would pull it away from a
      // window opened later. A priority box is left out because CreateCommon has already given it
      // the focus.
      if (m_bFirstDraw && !m_bPrior) pWinManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
    }
  }
  m_bFirstDraw = FALSE;
  if (!m_bAnimateIcon) {
    const int p = GetPopupIconStyleFromMsgBoxIconStyle(m_messageBoxIconStyle);
    if (p != -1) SetIconStyle((WsPopupIconStyle)p);
  }
  if (!CWsPopup::Draw(pState, event))
    SysDebugPrintf(WS_CODE_INFO, "CWsMessageBox::draw : WmCallNextDrawHandler returns FALSE. \n");
  // Has to follow CWsPopup::Draw, which still needs the glyph bitmaps set on the buttons. The
  // message text is drawn last, on top of the popup's own drawing.
  FreeAllMergedBitmap();
  DrawText();
  if (!m_bStartTimer && m_timeout != 0xFFFFFFFF && !bShownByMain) StartTimer();
  return TRUE;
}

BOOL CWsMessageBox::Notify(WmState*, const WmEvent& event) {
  if (!IsTouch()) return TRUE;
  if (GetWindowType() != WINDOW_MESSAGEBOX) {
    _SysSaveAssertMsg("hWin = %d type = %d\n", GetHandle(), GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_MESSAGEBOX");
    return FALSE;
  }
  // Only a box without buttons reacts to a touch outside; one with buttons waits for a choice.
  if ((m_messageBoxStyle & MESSAGEBOX_STYLE_BUTTON_MASK) == MESSAGEBOX_STYLE_NONE &&
      event.notify.nType == WINCORE_NOTIFY_TOUCH_BLOCKED) {
    // Choose isn't used for the modal case because it would return the TOUCH_BLOCKED code. A modal
    // caller gets CLOSE, the same code as for a timeout.
    if (m_bModal) {
      m_vReturn = MESSAGEBOX_NOTIFY_CLOSE;
      m_bReturn = TRUE;
    } else {
      Choose(MESSAGEBOX_NOTIFY_TOUCH_BLOCKED, event.notify.param1, event.notify.param2);
    }
  }
  return TRUE;
}

BOOL CWsMessageBox::FocusChanged(const WmEvent& event) {
  if (GetWindowType() != WINDOW_MESSAGEBOX) {
    _SysSaveAssertMsg("hWin = %d type = %d\n", GetHandle(), GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_MESSAGEBOX");
    return FALSE;
  }
  // Shared by FocusIn and FocusOut, but it acts only on a loss of focus during a running
  // animation. The animation is stopped first, and then the still icon is set again so the box
  // isn't left on an intermediate picture.
  if (!event.focus.bFocus && GetIsIconAnimating()) {
    StopIconAnimation();
    const int p = GetPopupIconStyleFromMsgBoxIconStyle(m_messageBoxIconStyle);
    if (p == -1) return FALSE;
    return SetIconStyle((WsPopupIconStyle)p);
  }
  return TRUE;
}

BOOL CWsMessageBox::FocusIn(WmState*, const WmEvent& event) { return FocusChanged(event); }
BOOL CWsMessageBox::FocusOut(WmState*, const WmEvent& event) { return FocusChanged(event); }

BOOL CWsMessageBox::Expose(WmState*, const WmEvent&) {
  // The event alone doesn't decide: the show state is changed only when the window is visible.
  // Hide does the opposite, setting the hidden state only when the window is already invisible.
  if (GetIsVisible()) pWinManager->SetShowState(GetHandle(), WINDOW_STATE_SHOW);
  return TRUE;
}

BOOL CWsMessageBox::Hide(WmState*, const WmEvent&) {
  if (!GetIsVisible()) pWinManager->SetShowState(GetHandle(), WINDOW_STATE_HIDE);
  return TRUE;
}

BOOL CWsMessageBox::Rotate(WmState*, const WmEvent&) { return TRUE; }

// ---- Closing ------------------------------------------------------------------------------------
CWsMessageBox::~CWsMessageBox() {
  // The window has left the trees by now: the main window is the one noted
  // at construction. One already gone is being destroyed with its children.
  VEZU::CWmWindow* pWinMain = pWinManager->IsWindowValid(m_hWinMainOfBox)
                                  ? pWinManager->GetWindow(m_hWinMainOfBox)
                                  : nullptr;
  // Only a report. Destruction goes on whatever the type is, and the text object and the timer are
  // still released.
  if (pWinMain != nullptr)
    REQUIRE_TEXT(pWinMain->GetWindowType() == WINDOW_MAIN,
                 "pWinMain->GetWindowType() == WINDOW_MAIN");
  if (m_hTextText != -1) WmTextDestroy(m_hTextText);
  m_hTextText = -1;
  // The pointer is null when no timeout was set or when it has already fired, and deleting null
  // does nothing.
  delete m_pShowTimer;
  m_pShowTimer = nullptr;
  if (CWsMain* pMain = CWsMain::GetMainWindow(m_hWinMainOfBox)) pMain->ShowMainSoftKeyForEdit();
  // Only a priority box on a touch screen whose main window still exists asks for the display
  // direction to be checked again.
  if (IsTouch() && m_bPrior && pWinMain != nullptr)
    CWsRotate::ValidateDisplayDirection(GetDestinationScreen(), FALSE);
  // Glyphs made for a box destroyed before its first draw are freed too.
  for (auto& [pbm, pos] : m_mapMergedBitmapInfo) _WmFreeBitmap(pbm);
  m_mapMergedBitmapInfo.clear();
}
