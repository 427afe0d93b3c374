// The soft-key button (CWsSoftkey.h): creation, the look chosen before
// each draw (text colour and outline, background style and opacity from
// the main window's style and style set), the key backgrounds borrowed
// from the bar, the top border line, the touch handling that notifies the
// main window and sends the key events, and the key-lock faces.
//
// Relies on the bitmap button, the bar and the main window, the style
// sets, the resource manager (forms, strings), the application sound
// service, the application manager's key mapping, the keypad's lock
// status and the widget library's key events.
#include "CWsSoftkey.h"

#include "CWsMain.h"
#include "DevKeypad.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsSysBitmap.h"
#include "WsWidgetFactory.h"
#include "appmgr/AppMgr.h"
#include "appsnd/AppSnd.h"

namespace {
// Shared by the whole file and fetched once, when the file's static objects are initialised.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The window's own style set wins. Without one the manager's current set is used, and the result
// is null when there is no manager either, so callers test it before use.
CWsStyleSet* StyleSetOf(HWIN hWin) {
  CWsStyleSet* pSet = CWsStyleSet::GetLocal(hWin);
  if (pSet != nullptr) return pSet;
  const StyleSetManager* pManager = CWsStyleSet::GetManager();
  return pManager != nullptr ? pManager->pCurrentStyleSet : nullptr;
}

// A bitmap header whose pixel pointer is null counts as no picture, so the drawing code falls back
// instead of drawing from it.
BOOL HasPixels(const WmBitmap* p) { return p != nullptr && p->pBits != nullptr; }

// Whether the application key mapping turns the third soft key into the
// clear key.
BOOL ThirdKeyIsClear() { return AmGetMappedKey(VK_HP_BUTTON3) == VK_HP_CLEAR; }
}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

CWsSoftkey::CWsSoftkey(WmScreen screen, HWIN hParent, const WmRect& rect)
    : CWsTouchButton(WINDOW_BUTTON, screen, hParent, rect),
      m_softkeyType(MAIN_LEFT_SOFT_KEY),
      m_softkeyBgStyle(MAIN_SOFTKEY_BGSTYLE_DEFAULT),
      m_bBorderLineDrawable(TRUE),
      m_param(0),
      m_pbmPressedBg(nullptr),
      m_pbmUserSoftKeyBg(nullptr),
      m_pbmSoftKeyBg(nullptr),
      m_bSendKeyEventForTouchReleased(TRUE) {
  // Set in the constructor body, after the touch-button base has been built as a WINDOW_BUTTON.
  SetClassName("CWsSoftkey");
}

// The pictures are the bar's or the application's.
CWsSoftkey::~CWsSoftkey() {}

// The size is checked before anything is allocated. A key that exists but reports an error, or
// whose listeners cannot be attached, goes through WsDiscardFailedWidget, so the caller gets
// either a finished key or null.
CWsSoftkey* CWsSoftkey::Create(HWIN hParent, int, int x, int y, int w, int h,
                               WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  CWsSoftkey* p = new CWsSoftkey(CWmLibGetScreen(hParent), hParent, {x, y, w, h});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The order matters: listeners are attached only when the window itself was made without error.
  if (p->GetErrorCode() != E_SUCCESS || !p->AttachOwnListeners(pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// The factory turns the form item into a rectangle and hands it to the lambda, which runs the
// ordinary Create. Size checks and failure handling are therefore the same on both ways in.
CWsSoftkey* CWsSoftkey::CreateInForm(HWIN hParent, int style, INT32 did, INT32 form, INT32 item,
                                     WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsSoftkey, WINDOW_BUTTON>::CreateInForm(
      hParent, did, form, item, "pSoftkey != NULL", [&](const WmRect& rect) {
        return Create(hParent, style, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

// ---- Settings ----------------------------------------------------------------------------------

BOOL CWsSoftkey::SetSoftkeyType(int type) {
  // The plain int is checked before the cast, because the type later selects the key code. A value
  // out of range leaves the old type in place.
  if (type < MAIN_LEFT_SOFT_KEY || type > MAIN_RIGHT_MOST_SOFT_KEY) return FALSE;
  m_softkeyType = (WsSoftKey)type;
  return TRUE;
}

// Replaces the window style, whose low eight bits GetStyle reads back, then renews the font and
// the alignment.
BOOL CWsSoftkey::SetStyle(WsSoftKeyStyle style) {
  SetWindowStyle(style);
  SetFont(WsGetFont(this, WS_FONT_MAIN_SOFTKEY));
  // The vertical value 1 is not a vertical alignment: only the horizontal
  // part is taken.
  SetAlign(MAIN_SOFTKEY_ALIGN_CENTER, 1);
  return TRUE;
}

BOOL CWsSoftkey::SetIconColor(COLOR color) {
  SetReplacementColor(color);
  return TRUE;
}

// Window state and touch state are switched together. The call names CWmWindow's version directly,
// so no override in a class between the two runs.
BOOL CWsSoftkey::SetEnable(BOOL b) {
  VEZU::CWmWindow::SetEnable(b);
  SetTouchEnable(b);
  // Disabling the mid or the right-most key also drops its pictures. Enabling it again does not
  // bring them back here, so the caller has to set them anew.
  if (!b && (m_softkeyType == MAIN_MID_SOFT_KEY || m_softkeyType == MAIN_RIGHT_MOST_SOFT_KEY))
    SetBitmap(nullptr, nullptr, nullptr, nullptr);
  return TRUE;
}

// The show state is changed before the draw call, so the key is already marked as shown when it
// paints. The draw keeps the stacking order; hiding paints nothing here.
BOOL CWsSoftkey::SetVisible(BOOL b) {
  pWindowManager->SetShowState(GetHandle(), b ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE);
  SetDoClipping(!b);
  if (b) pWindowManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, TRUE);
  return TRUE;
}

// A string id without a text gives the key an empty text, so the key does not keep the text it had
// before the lock.
void CWsSoftkey::SetLockFaceText(INT32 stringId) {
  const MCHAR* text = RsrcLoadString(stringId);
  static const MCHAR kEmpty[1] = {0};
  SetText(text != nullptr ? text : kEmpty);
}

// Chooses this key's face and enabled state from the keypad lock. Unless the touch cover or the
// keypad reports status 1 and a lock type is set, it returns TRUE and leaves the key untouched, so
// it does not restore the faces from before a lock.
BOOL CWsSoftkey::SetkeyLockSettings() {
  const int lock = CWsLibGetKeypadLock();
  if (!((KeyGetTouchCoverLockStatus() == 1 || KeyGetLockStatus() == 1) && lock != WS_KEYLOCK_NONE))
    return TRUE;
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(GetMainHandle());
  const BOOL bVertical2 =
      pMain != nullptr && (pMain->GetWindowStyle() & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0;
  // The key that unlocks, and the keys that show nothing.
  const BOOL bUnlockKey = (lock == WS_KEYLOCK_TOUCHKEY && m_softkeyType == MAIN_MID_SOFT_KEY) ||
                          (lock == WS_KEYLOCK_KEY && m_softkeyType == MAIN_LEFT_SOFT_KEY);
  // Under WS_KEYLOCK_TOUCHKEY the mid key unlocks, under WS_KEYLOCK_KEY the left one. With the
  // vertical style that key shows the lock picture and no text; otherwise it shows the unlock
  // string and no picture.
  if (bUnlockKey) {
    if (bVertical2) {
      SetLockFaceText(WS_SOFTKEY_LOCK_EMPTY_STRING);
      const WmPoint origin = {0, 0};
      SetBitmap(&origin, gpbmLockBitmap, &origin, gpbmLockBitmap);
    } else {
      SetLockFaceText(WS_SOFTKEY_LOCK_UNLOCK_STRING);
      SetBitmap(nullptr, nullptr, nullptr, nullptr);
    }
    SetEnable(TRUE);
    return TRUE;
  }
  // A key that does not unlock loses both text and pictures, whether or not it stays enabled.
  SetLockFaceText(WS_SOFTKEY_LOCK_EMPTY_STRING);
  SetBitmap(nullptr, nullptr, nullptr, nullptr);
  // The other key of the left and mid pair stays enabled under the key lock.
  const BOOL bEnabled = lock == WS_KEYLOCK_KEY && m_softkeyType == MAIN_MID_SOFT_KEY;
  // Traced for WS_KEYLOCK_KEY: left has already returned as the unlock key, mid is enabled with a
  // blank face, the other two are disabled. For WS_KEYLOCK_TOUCHKEY every key but mid is disabled.
  SetEnable(bEnabled);
  return TRUE;
}

// ---- Drawing -----------------------------------------------------------------------------------

HWIN CWsSoftkey::GetMainHandle() const {
  // An invalid main window is turned into -1, the one value callers have to test for.
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  return pWindowManager->IsWindowValid(hMain) ? hMain : -1;
}

// The cast is checked at run time, so a key placed in some other parent gets null and the callers
// take their path without a bar.
CWsMainSoftkey* CWsSoftkey::GetBar() const {
  return dynamic_cast<CWsMainSoftkey*>(GetParentWindow());
}

// Colours, background style and opacity are set first because the base class paints from them. The
// border line comes last so that it lies on top of the painted key.
BOOL CWsSoftkey::Draw(WmState* pState, const WmEvent& event) {
  PresetForDrawing();
  const HWIN hWin = GetHandle();
  CWsTouchButton::Draw(pState, event);
  // The handle was taken before the base class drew. If the window has gone by now, no member may
  // be read any more.
  if (!pWindowManager->IsWindowValid(hWin)) return TRUE;
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(GetMainHandle());
  const INT32 mainStyle = pMain != nullptr ? pMain->GetWindowStyle() : 0;
  if (m_bBorderLineDrawable &&
      (mainStyle & (MAIN_STYLE_SOFTKEY_VERTICAL2 | MAIN_STYLE_DAM_BG)) == 0)
    DrawBorderLine();
  return TRUE;
}

// Runs before each paint and derives the look afresh, so a changed style set or main window style
// shows at the next draw without any notification.
BOOL CWsSoftkey::PresetForDrawing() {
  const HWIN hMain = GetMainHandle();
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  const BOOL bDam = pMain != nullptr && (pMain->GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0;
  CWsStyleSet* pSet = StyleSetOf(hMain);

  // 1. Text colour and outline.
  if (pSet != nullptr) {
    const CWsStyleSetItem* pItem = pSet->GetItem(WS_STYLE_SOFTKEY_TEXT);
    // These defaults, colour 0 with an outline of colour 0, stay in force when the set has no
    // soft-key text item or when the key's background is transparent.
    COLOR textColor = 0;
    BOOL bOutline = TRUE;
    COLOR outlineColor = 0;
    if (bDam) {
      // With the DAM style the text is 0xFFFF with an outline of colour 0. A predefined style set
      // replaces both colours, but the outline stays on.
      textColor = 0xFFFF;
      if (pSet->GetPredefined() && pItem != nullptr) {
        textColor = RGB32toRGB555(pItem->GetColorWithBrightness());
        outlineColor = RGB32toRGB555(pItem->GetOutlineRGB());
      }
    } else if (pItem != nullptr && m_softkeyBgStyle != MAIN_SOFTKEY_BGSTYLE_TRANSPARENT) {
      textColor = RGB32toRGB555(pItem->GetColorWithBrightness());
      switch (pItem->GetTextStyle()) {
        case WS_TEXT_STYLE_NORMAL:
        case WS_TEXT_STYLE_BOLD:
          bOutline = FALSE;
          break;
        case WS_TEXT_STYLE_OUTLINE_WHITE:
          outlineColor = 0xFFFF;
          break;
        case WS_TEXT_STYLE_OUTLINE_CUSTOM_COLOR:
          outlineColor = RGB32toRGB555(pItem->GetOutlineRGB());
          break;
        // Any other text style keeps the outline on in colour 0.
        default:
          break;
      }
    }
    SetFgColor(textColor);
    SetTextOutline(bOutline, outlineColor);
  }

  // 2. Background style of the button and opacity.
  INT32 opacity = -1;  // -1: unchanged
  // The DAM style of the main window overrides the key's own background style, which is looked at
  // only in the other branch.
  if (bDam) {
    CWsPrimeButton::SetBgStyle(BUTTON_BGSTYLE_VEZU_DAM);
    opacity = 100;
  } else {
    switch (m_softkeyBgStyle) {
      // The bitmap style sets no opacity, so the level from an earlier draw stays in force.
      case MAIN_SOFTKEY_BGSTYLE_BITMAP:
        CWsPrimeButton::SetBgStyle(__BUTTON_BGSTYLE_USER_MAIN_BITMAP);
        break;
      case MAIN_SOFTKEY_BGSTYLE_COLOR:
        CWsPrimeButton::SetBgStyle(BUTTON_BGSTYLE_USER_COLOR);
        opacity = 100;
        break;
      case MAIN_SOFTKEY_BGSTYLE_TRANSPARENT:
        CWsPrimeButton::SetBgStyle(BUTTON_BGSTYLE_USER_TRANSPARENT);
        opacity = 0;
        break;
      default:
        CWsPrimeButton::SetBgStyle(BUTTON_BGSTYLE_VEZU_DEFAULT);
        if (pSet != nullptr) {
          const CWsStyleSetItem* pBg = pSet->GetItem(WS_STYLE_SOFTKEY_BG);
          if (pBg != nullptr) {
            // The set's custom value 0 selects the conversion: 1 gives the plain colour in 565
            // format, anything else the brightness-corrected colour in 555 format.
            SetBgColor(pSet->GetCustomData(0) == 1 ? RGB32toRGB565(pBg->GetColor())
                                                   : RGB32toRGB555(pBg->GetColorWithBrightness()));
            opacity = pBg->GetOpacity();
          }
        }
        break;
    }
  }
  // Zero is a real level, used by the transparent style, so the test is for a negative value and
  // not for zero.
  if (opacity >= 0) SetBgOpacityLevel(opacity, TRUE);
  return TRUE;
}

// Paints the two cases that borrow a picture and leaves the other styles to the base class. The
// GC's absolute rectangle tells which part of a larger picture lies under this key.
BOOL CWsSoftkey::DrawBackground(HGC hGC) {
  WmRect g = {0, 0, 0, 0};
  WmGetGCAbsRect(hGC, &g);
  if (m_softkeyBgStyle == MAIN_SOFTKEY_BGSTYLE_TRANSPARENT && HasPixels(m_pbmUserSoftKeyBg)) {
    // A screen-sized picture: each key shows its own piece of it.
    const WmBitmap* b = m_pbmUserSoftKeyBg;
    // Example: a key 100 high at absolute y 700, with a picture 800 high, shows the picture's rows
    // 700 to 799.
    if (g.h < b->rectH)
      WmDrawSubBitmap(hGC, 0, 0, b, 0, g.y, g.w, g.h);
    else if (g.w < b->rectW)
      WmDrawSubBitmap(hGC, 0, 0, b, g.x, 0, g.w, g.h);
    else
      WmDrawBitmap(hGC, 0, 0, b);
    SysDebugPrintf(WS_CODE_INFO, "drawBackground : hWin(%d) __BUTTON_BGSTYLE_USER_MAIN_BITMAP\n",
                   GetHandle());
    return TRUE;
  }
  if (m_softkeyBgStyle == MAIN_SOFTKEY_BGSTYLE_DEFAULT) {
    // The plain colour goes down first, so it remains visible wherever the key picture is missing
    // or does not cover the key.
    WmSetBgColor(hGC, GetBgColor());
    WmClearGC(hGC);
    SysDebugPrintf(WS_CODE_INFO, "drawBackground : hWin(%d) BUTTON_BGSTYLE_VEZU_THEME\n",
                   GetHandle());
    if (HasPixels(m_pbmSoftKeyBg)) {
      // A picture wider than the key spans the bar. A key 80 wide at absolute x 160 takes columns
      // 160 to 239, so neighbouring keys join without a seam.
      if (g.w < m_pbmSoftKeyBg->rectW)
        WmDrawSubBitmap(hGC, 0, 0, m_pbmSoftKeyBg, g.x, 0, g.w, g.h);
      else
        WmDrawBitmap(hGC, 0, 0, m_pbmSoftKeyBg);
    }
    return TRUE;
  }
  return CWsTouchButton::DrawBackground(hGC);
}

// The pressed picture is drawn before the base class draws the key's own bitmap, which therefore
// ends up on top of it. A disabled key does not show it.
BOOL CWsSoftkey::DrawFgBitmap(HGC hGC) {
  if (GetEnable() && IsPressed() && HasPixels(m_pbmPressedBg)) {
    const WmRect a = GetAbsRect();
    if (a.w < m_pbmPressedBg->rectW)
      WmDrawSubBitmap(hGC, 0, 0, m_pbmPressedBg, a.x, 0, a.w, a.h);
    else
      WmDrawBitmap(hGC, 0, 0, m_pbmPressedBg);
  }
  return CWsTouchButton::DrawFgBitmap(hGC);
}

// Draws with a GC of its own, which is deleted on the common way out. Without a style set no line
// is drawn, yet the result is still TRUE.
BOOL CWsSoftkey::DrawBorderLine() {
  const HGC hGC = __WmCreateWindowGC(GetHandle(), __FILE__, __LINE__);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawBorderLine: Can not Create GC\n");
    return FALSE;
  }
  if (CWsStyleSet* pSet = StyleSetOf(GetMainHandle())) {
    // A predefined set supplies colour and opacity of the list line. Any other set lends its list
    // text colour, drawn at opacity 50.
    if (pSet->GetPredefined()) {
      const CWsStyleSetItem* pLine = pSet->GetItem(WS_STYLE_LIST_LINE);
      if (pLine != nullptr) {
        WmSetFgColor(hGC, RGB32toRGB555(pLine->GetColorWithBrightness()));
        WmSetFgOpacityLevel(hGC, pLine->GetOpacity());
      }
    } else {
      const CWsStyleSetItem* pText = pSet->GetItem(WS_STYLE_LIST_TEXT);
      if (pText != nullptr) WmSetFgColor(hGC, RGB32toRGB555(pText->GetColorWithBrightness()));
      WmSetFgOpacityLevel(hGC, 50);
    }
    WmDrawLine(hGC, 0, 0, GetWindowRect().w, 0);
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// ---- Touch -------------------------------------------------------------------------------------

BOOL CWsSoftkey::IsAcceptedPoint(int rectX, int rectY) const {
  // The strip height is read from the bar, or from the key itself when it sits in no bar.
  CWsMainSoftkey* pBar = GetBar();
  const INT32 topSide = WsGetShape(pBar != nullptr ? static_cast<const VEZU::CWmWindow*>(pBar)
                                                   : static_cast<const VEZU::CWmWindow*>(this),
                                   WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE);
  // All limits are exclusive. For a key 80 wide and a strip of 10, x from -19 to 99 and y from -9
  // are accepted; there is no lower limit at the bottom.
  return rectY > -topSide && rectX > -SOFTKEY_TOUCH_OFFSET_X &&
         rectX < GetWindowRect().w + SOFTKEY_TOUCH_OFFSET_X;
}

// Does nothing without a valid main window. Otherwise the main window may do anything while it
// handles the call, even destroy this key, so callers that go on afterwards must check that the
// key still exists.
void CWsSoftkey::NotifyMain(UINT16 code) {
  const HWIN hMain = GetMainHandle();
  if (hMain == -1) return;
  pWindowManager->NotifyWindow(hMain, hMain, code, GetKeyCode(), 0, nullptr);
}

// Gives sound feedback at first contact and reports the press. A key outside a bar returns FALSE
// and does neither.
BOOL CWsSoftkey::TouchIndicated(WmState*, const WmEvent& event) {
  CWsMainSoftkey* pBar = GetBar();
  if (pBar == nullptr) return FALSE;
  // While the bar shows its back key, the right-most key gives the back sound and a vibration and
  // leaves without sending the pressed notification.
  if (m_softkeyType == MAIN_RIGHT_MOST_SOFT_KEY && pBar->GetBackSoftkeyVisible()) {
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_BACK, nullptr, nullptr, FALSE);
    AppSndPlayVib(APP_SND_VIB_TOUCH_TOOLBAR);
    return TRUE;
  }
  if (GetKeyCode() == VK_HP_BUTTON3 && ThirdKeyIsClear())
    __AppSndPlayKeySound(APP_SND_KEY_HP_CLEAR, TRUE);
  else
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_TOOL_BAR, nullptr, nullptr, FALSE);
  if (IsAcceptedPoint(event.touch.rectX, event.touch.rectY)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSoftkey::touchIndicated (Release) : BUTTON_NOTIFY_SELECTED\n");
    NotifyMain(MAIN_NOTIFY_SOFTKEY_PRESSED);
  }
  return TRUE;
}

BOOL CWsSoftkey::TouchLongPressed(WmState* pState, const WmEvent& event) {
  SysDebugPrintf(WS_CODE_INFO, "CWsSoftkey::touchPressed : EV_TOUCH_LONGPRESSED\n");
  // The handle is kept in a local because it must still be readable after the notification, when
  // the object may be gone.
  const HWIN hWin = GetHandle();
  if (GetMainHandle() != -1) {
    if (ThirdKeyIsClear()) __AppSndPlayKeySound(APP_SND_KEY_HP_CLEAR, TRUE);
    NotifyMain(MAIN_NOTIFY_SOFTKEY_LONGPRESSED);
  }
  // The notification may have taken the key away.
  if (pWindowManager->IsWindowValid(hWin) && pWindowManager->GetWindow(hWin) == this)
    CWsTouchButton::TouchLongPressed(pState, event);
  return TRUE;
}

// The base class finishes its own release first, then the main window is notified, then the key
// events go out. After the first two steps the key's existence is checked, since either may have
// removed it.
BOOL CWsSoftkey::TouchReleased(WmState* pState, const WmEvent& event) {
  const WmRect r = GetWindowRect();
  if (r.w == 0 || r.h == 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "touchReleased : return FALSE. window rect width or height is 0\n");
    return TRUE;
  }
  const HWIN hWin = GetHandle();
  CWsTouchButton::TouchReleased(pState, event);
  // Both tests are needed: the handle may be invalid, or it may meanwhile belong to another
  // window.
  if (!pWindowManager->IsWindowValid(hWin) || pWindowManager->GetWindow(hWin) != this) return TRUE;
  SysDebugPrintf(WS_CODE_INFO, "touchReleased\n");
  // The second release of a double press and a release outside the accepted area end here, with
  // neither a notification nor key events.
  if (event.touch.bDbPress != 0 || !IsAcceptedPoint(event.touch.rectX, event.touch.rectY))
    return TRUE;
  // Everything after this may run on a bar the application has taken
  // away: the key's values are kept first.
  const UINT16 keyCode = GetKeyCode();
  const int param = m_param;
  const BOOL bLongPress = event.touch.bLongPress != 0;
  NotifyMain(MAIN_NOTIFY_SOFTKEY_RELEASE);
  if (!pWindowManager->IsWindowValid(hWin) || pWindowManager->GetWindow(hWin) != this) return TRUE;
  if (!m_bSendKeyEventForTouchReleased) return TRUE;
  // The press may already change the screen, so the calls from here on use locals and no member. A
  // long touch sends pressed, long-pressed, released; a short one leaves out the middle event.
  CWsLibProcessKeyEvent(EV_KEY_PRESSED, keyCode, param);
  if (bLongPress) CWsLibProcessKeyEvent(EV_KEY_LONGPRESSED, keyCode, param);
  CWsLibProcessKeyEvent(EV_KEY_RELEASED, keyCode, param);
  return TRUE;
}

// Handled without any effect, so the base class's reaction to these two events does not take
// place.
BOOL CWsSoftkey::TouchFocusIn(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSoftkey::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }
