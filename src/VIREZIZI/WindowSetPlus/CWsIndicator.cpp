// The indicator bar (CWsIndicator.h): creation and destruction, the
// phone-status hand-over to the item model with its blink timers, the
// editor and appearance settings, the transmit animation over the
// packet-service slot and its adaptor. The drawing of the slots is in
// CWsIndicatorDraw.cpp.
//
// Relies on the container, the main window, the label, the animation
// window and the system animation scenes (WsSysBitmap.h), the item model
// and the status derivations, the window manager and the LCD status.
#include "CWsIndicator.h"

#include "CWsAnimation.h"
#include "CWsLabel.h"
#include "CWsMain.h"
#include "DevFlip.h"
#include "DevLCD.h"
#include "WmGrpInterfaceCIF.h"
#include "WsSysBitmap.h"

namespace {

// Phone-status changes enter through IndicatePhoneStatus, which first updates the shared item
// manager and then, when a valid bar is given and drawing is asked for, draws a fixed slot or the
// whole bar and starts a blink timer. The packet-service slot goes through DrawPhoneStatus, which
// either draws a still icon or keeps a child animation window alive during data transfer. An
// adaptor listens to that animation and calls back into the bar, so the bar's pointer to it is
// cleared however the window dies. The remaining setters mostly store values for later draws.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kBlinkTimes = 6;  // blink ticks of a new message or IM event
constexpr int kSosFrames = 2;   // SOS waiting animation
constexpr int kBtFrames = 2;    // Bluetooth transmitting animation
constexpr int kSyncFrames = 3;  // sync animation

// PC browsing counts over a whole range of states, from connecting to connected, while the sync
// and MTP statuses must equal one of the listed active values. A connected but idle sync therefore
// shows its icon without animation.
bool IsAnimatingSync() {
  const INT32 pcb = PhsGetStatus(PS_PCBROWSING);
  const INT32 pcs = PhsGetStatus(PS_PCSYNC);
  const INT32 mtp = PhsGetStatus(PS_MTPBG);
  return (pcb >= PSV_PCB_CONNECTING && pcb <= PSV_PCB_CONNECTED) || pcs == PSV_PCSYNC_OBEX ||
         pcs == PSV_PCSYNC_SYNC || pcs == PSV_PCSYNC_BACKUP || pcs == PSV_PCSYNC_RESTORE ||
         mtp == PSV_MTP_UPLOAD || mtp == PSV_MTP_DOWNLOAD || pcs == PSV_PCSYNC_UPLOAD ||
         pcs == PSV_PCSYNC_DOWNLOAD;
}

bool IsVoiceKind(PhsMsgIconType k) {
  return k == PSV_MSG_VOICE || k == PSV_MSG_VOICE_CPHS_1 || k == PSV_MSG_VOICE_CPHS_2 ||
         k == PSV_MSG_VOICE_CPHS_ALL;
}

}  // namespace

// ---- Adaptor -----------------------------------------------------------------------------------

BOOL CWsIndicatorEventAdaptor::Notify(WmState* pState, const WmEvent& event) {
  // FALSE means the bar has just destroyed the animation or found none valid, so the event goes no
  // further; the base adaptor is called only while the animation lives.
  if (!m_pIndicator->NotifyRxTxAnimation(pState, event)) return TRUE;
  return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
}

BOOL CWsIndicatorEventAdaptor::Destroy(WmState* pState, const WmEvent& event) {
  // The pointer is read before DestroyRxTxAnimation runs, because that call clears the bar's
  // member. Read afterwards it would be null and the listener would stay attached.
  CWsAnimation* pAni = m_pIndicator->GetRxTxAnimation();
  const BOOL bResult = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  m_pIndicator->DestroyRxTxAnimation(pState, event);
  // The dying animation lets go of this adaptor, which the bar deletes
  // while the animation's object may still wait to be freed.
  if (pAni != nullptr && pAni->GetHandle() == VEZU::DestWindowOf(event))
    pAni->RemoveListener(this, LISTENER_TYPE_WINDOW);
  return bResult;
}

// ---- Creation ----------------------------------------------------------------------------------

CWsIndicator::CWsIndicator(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : CWsContainer(WINDOW_SIMPLE, screen, hParent, 0x8000, rect),
      m_pIndiManager(nullptr),
      m_pbmIndicatorBg(nullptr),
      m_pbmUserIndicatorBg(nullptr),
      m_bUserSetBgBitmap(FALSE),
      m_pIndicatorEventListenerForAnimation(nullptr),
      m_bBgTransparent(FALSE),
      m_iconReplacementColor(0x00FFFFFF),
      m_iconBgReplacementColor(0),
      m_iconBgOpacity(100),
      m_pIndicatorLabelForOverlayKeypad(nullptr),
      m_pbmUsableRect(nullptr),
      m_drawCnt(0),
      m_bInputMode(FALSE),
      m_iInputMode(-1),
      m_iLangID(-1),
      m_iCapsMode(-1),
      m_pbmInputMode(nullptr),
      m_pbmInputModeBg(nullptr),
      m_pbmInputModeNation(nullptr),
      m_pbmInputModeShift(nullptr),
      m_iPrevMainPsType(-1),
      m_iPrevMainSvcType(-1),
      m_bPrevflipOpen(FALSE),
      m_iPrevMainStyle(-1),
      m_iRemainByte(-1),
      m_szRemainByte{},
      m_hWinRemainOwner(-1),
      m_pWinRxtxAni(nullptr),
      m_iBgOpacity(100),
      m_pbmUserInputMode(nullptr) {
  SetClassName("CWsIndicator");
  // A container that failed to construct keeps its own error code, and nothing further is set up
  // on it.
  if (GetErrorCode() != E_SUCCESS) return;
  // The base is built with a fixed style value, so the real style must be set before Initialize,
  // which tests it to decide on the overlay label.
  SetWindowStyle(style);
  if (!Initialize()) SetErrorCode(E_FAILURE);
}

// Only a missing item manager makes this fail. If the overlay label cannot be created the bar
// still lives, and it then behaves as one without a label: its overlay handle is -1 and
// IndicatePhoneStatus goes on to draw it.
BOOL CWsIndicator::Initialize() {
  m_pIndiManager = CWsIndicatorManager::GetInstance();
  if (m_pIndiManager == nullptr) return FALSE;
  SetBgColor(WsGetColor(this, WS_COLOR_MAIN_INDICATOR_BG));
  if (IsStyle(MAIN_INDICATOR_STATUS_OVERLAY)) {
    // The label fills the strip between the signal slot and the clock. With a bar 240 wide, a
    // signal slot at 2 that is 28 wide and a clock 40 wide, x is 30 and w is 240 - 30 - 40 = 170.
    const int x = Shape(MAIN_INDICATOR_RSSI_POS) + Shape(MAIN_INDICATOR_RSSI_WIDTH);
    const int w = GetWindowRect().w - x - Shape(MAIN_SEC_INDI_TIME_WIDTH);
    m_pIndicatorLabelForOverlayKeypad = CWsLabel::Create(
        GetHandle(), INDI_OVERLAY_LABEL_STYLE, x, 0, w, Shape(WS_SHAPE_MAIN_INDICATOR_HEIGHT));
    if (m_pIndicatorLabelForOverlayKeypad == nullptr)
      SysDebugPrintf(WS_CODE_ERR, "Create:  Cannot Create m_pIndicatorLabelForOverlayKeypad \n");
    else
      m_pIndicatorLabelForOverlayKeypad->SetReservedByWindowSet(TRUE);
  }
  return TRUE;
}

CWsIndicator::~CWsIndicator() {
  SysDebugPrintf(WS_CODE_INFO, "CWsIndicator::~CWsIndicator()\n");
  FreeInputModeBitmaps();
  // The container lets go of the background before the bitmap is freed, so it is not left holding
  // a freed one.
  CWsContainer::SetBgBitmap(nullptr);
  if (m_pbmIndicatorBg != nullptr) RsrcFreeBitmap(m_pbmIndicatorBg);
  m_pbmIndicatorBg = nullptr;
  // This must come before the adaptor is deleted, since DestroyAnimation still uses the adaptor to
  // take it off the animation's listeners.
  DestroyAnimation();
  delete m_pIndicatorEventListenerForAnimation;
  m_pIndicatorEventListenerForAnimation = nullptr;
}

CWsIndicator* CWsIndicator::Create(HWIN hWinParent, int x, int y, int w, int h,
                                   WsListenerVector* pWinListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  const VEZU::CWmWindow* pParent = CWmLibGetWindow(hWinParent);
  // A parent handle with no window gives style 0, which leads to the normal bar and not the
  // overlay one.
  const INT32 parentStyle = pParent != nullptr ? pParent->GetWindowStyle() : 0;
  const INT32 style = (parentStyle & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0
                          ? MAIN_INDICATOR_STATUS_OVERLAY
                          : MAIN_INDICATOR_STATUS_NORMAL;
  const WmRect rect = {x, y, w, h};
  return WsFinishWindowCreate(
      new CWsIndicator(CWmLibGetScreen(hWinParent), hWinParent, style, rect), pWinListeners);
}

// The result is null when the parent is missing or is not a main window, so callers have to allow
// for that.
CWsMain* CWsIndicator::MainWindow() const { return dynamic_cast<CWsMain*>(GetParentWindow()); }

// Without a main window the style reads as 0, so every style-bit test on it comes out as not set.
INT32 CWsIndicator::MainStyle() const {
  const CWsMain* pMain = MainWindow();
  return pMain != nullptr ? pMain->GetWindowStyle() : 0;
}

BOOL CWsIndicator::IsLcdOn() const {
  return LcdGetStatus(GetDestinationScreen() == SCREEN_0 ? LCD_MAIN : LCD_COVER) != FALSE;
}

HWIN CWsIndicator::GetHandleForOverlayKeypad() const {
  return m_pIndicatorLabelForOverlayKeypad != nullptr
             ? m_pIndicatorLabelForOverlayKeypad->GetHandle()
             : -1;
}

BOOL CWsIndicator::OnReloadLayout() {
  CWsContainer::OnReloadLayout();
  if (m_pIndiManager != nullptr) m_pIndiManager->LoadFixedItemLayout(GetHandle());
  return TRUE;
}

// ---- Phone status ------------------------------------------------------------------------------

BOOL CWsIndicator::IndicatePhoneStatus(CWsIndicator* pBar, PhoneStatusType status, BOOL bDraw) {
  // A null bar is allowed and updates only the item model. A bar that does not sit in a main
  // window is refused before the model is touched.
  if (pBar != nullptr && pBar->MainWindow() == nullptr) return FALSE;
  CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
  if (m == nullptr) return FALSE;
  SysDebugPrintf(WINSET_INDICATOR_CASE, "[CWsIndicator::indicatePhoneStatus]: phonestatus[%d].\n",
                 (int)status);
  // Each use of the bar below depends on this flag, so a status can still be recorded when there
  // is no valid window to draw on.
  const bool bBar = pBar != nullptr && pWindowManager->IsWindowValid(pBar);
  const BOOL bShowComplete = bBar ? pBar->GetShowComplete() : FALSE;
  // Read only by the items that have a value (the clock has none).
  auto value = [status]() { return PhsGetStatus(status); };
  // Queues or removes an item of the movable area.
  auto setItem = [&](WsMainIndiType t, WsMainIndiPriority prio, bool bOn) {
    // The item's info is refreshed even when the item is then removed.
    m->SetItemInfo(t, status, prio);
    if (bOn)
      m->InsertItem(t);
    else
      m->DeleteItem(t);
  };
  // The settings recorded here start nothing by themselves; DoBlinkPhoneStatus creates the timer
  // at the end, once the bar has been drawn. Items that are not enabled are left alone.
  auto blink = [&](WsMainIndiType t, WsMainIndiDisplayType d, int n) {
    CWsIndicatorItemInfo* p = m->GetItemInfo(t);
    if (p != nullptr && p->m_bEnable) m->SetBlinkTimerInfo(t, d, n);
  };
  // Names the one item whose timer may be started at the end. The fixed slots return from their
  // own cases and never set it.
  WsMainIndiType handled = INDI_PRTYPE_INVALID;
  switch (status) {
    case PS_MODETYPE:
      m->SetItemInfo(INDI_FIXED_PROFILE, status, INDI_PRIORITY_NONE);
      if (bBar && bDraw) pBar->DrawItem(INDI_FIXED_PROFILE, TRUE, bShowComplete);
      return TRUE;
    case PS_BATTLEVEL:
    case PS_BATTCHARGE:
      m->SetItemInfo(INDI_FIXED_BATTLEVEL, status, INDI_PRIORITY_NONE);
      if (bBar && bDraw) pBar->DrawBatteryLevel(INDI_FIXED_BATTLEVEL, TRUE, bShowComplete);
      return TRUE;
    case PS_RSSI:
    case PS_DMB:
    case PS_SIMMODE: {
      // The signal slot and the DVB slot share these statuses, and the bar's style picks which is
      // updated. Without a valid bar it is the signal slot.
      const WsMainIndiType t =
          bBar && pBar->IsStyle(MAIN_INDICATOR_STATUS_DMB) ? INDI_FIXED_DVB : INDI_FIXED_RSSI;
      m->SetItemInfo(t, status, INDI_PRIORITY_NONE);
      if (bBar && bDraw) {
        // An editor's remaining count takes the place of the signal icon while there is a text or
        // a number of 0 or more. A count of 0 is therefore still shown, while the initial -1 with
        // an empty text brings the icon back.
        if (pBar->m_szRemainByte[0] != 0 || pBar->m_iRemainByte >= 0)
          pBar->DrawRemainByte(TRUE, bShowComplete);
        else
          pBar->DrawItem(t, TRUE, bShowComplete);
      }
      return TRUE;
    }
    case PS_SVCTYPE:
    case PS_PSTYPE:
    case PS_SECURITY:
      m->SetItemInfo(INDI_FIXED_PS, status, INDI_PRIORITY_NONE);
      if (bBar && bDraw) pBar->DrawPhoneStatus(INDI_FIXED_PS, TRUE, bShowComplete);
      return TRUE;
    case PS_TIME:
      if (bBar) pBar->DrawTime(bDraw, bShowComplete);
      return TRUE;
    case PS_ALARM:
      setItem(handled = INDI_PR11_ALARM, INDI_PRIORITY_11, value() == 1);
      break;
    case PS_MSG:
    case PS_ASEMAIL: {
      const PhsMsgIconType c = CWsIndicatorStatus::GetIndiCurrentIncomingMsg();
      // Earlier blink state is reset first, so a new message starts its own run and an old run
      // does not carry over when nothing new has come.
      m->InitBlinkTimer(INDI_PR8_EMAIL_MSG);
      handled = INDI_PR8_EMAIL_MSG;
      // A newly arrived mail ends the case here, so the general message item keeps its present
      // state and the mail item is the one that blinks.
      if (c == PSV_MSG_EMAIL || c == PSV_MSG_ASEMAIL) {
        setItem(INDI_PR8_EMAIL_MSG, INDI_PRIORITY_8, true);
        blink(INDI_PR8_EMAIL_MSG, INDI_DISPLAY_BLINKING, kBlinkTimes);
        break;
      }
      setItem(INDI_PR8_EMAIL_MSG, INDI_PRIORITY_8,
              CWsIndicatorStatus::GetIndiLastRecievedMsg(PSV_MSG_EMAIL | PSV_MSG_ASEMAIL) !=
                  PSV_MSG_NONE);
      m->InitBlinkTimer(INDI_PR8_GLOBAL_MSG);
      // From here on the general item is the one handed to the timer. For a new SMS, the mail item
      // is only shown or hidden by what was last received, while this one is inserted and set to
      // blink kBlinkTimes times.
      handled = INDI_PR8_GLOBAL_MSG;
      if (c == PSV_MSG_SMS || c == PSV_MSG_MMS || c == PSV_MSG_PUSH || c == PSV_MSG_PROV) {
        setItem(INDI_PR8_GLOBAL_MSG, INDI_PRIORITY_8, true);
        if (bBar) blink(INDI_PR8_GLOBAL_MSG, INDI_DISPLAY_BLINKING, kBlinkTimes);
      } else {
        setItem(INDI_PR8_GLOBAL_MSG, INDI_PRIORITY_8,
                CWsIndicatorStatus::GetIndiLastRecievedMsg(
                    PSV_MSG_SMS | PSV_MSG_MMS | PSV_MSG_EMAIL | PSV_MSG_PUSH | PSV_MSG_PROV |
                    PSV_MSG_ASEMAIL) != PSV_MSG_NONE);
      }
      break;
    }
    case PS_MSG_VOICE: {
      const PhsMsgIconType c = CWsIndicatorStatus::GetIndiCurrentIncomingMsg();
      m->InitBlinkTimer(INDI_PR8_VOICE_MSG);
      handled = INDI_PR8_VOICE_MSG;
      // Only a voice event that has just come in blinks. Otherwise the icon is just kept or
      // removed, depending on whether a voice message is recorded.
      if (IsVoiceKind(c)) {
        setItem(INDI_PR8_VOICE_MSG, INDI_PRIORITY_8, true);
        blink(INDI_PR8_VOICE_MSG, INDI_DISPLAY_BLINKING, kBlinkTimes);
      } else {
        setItem(INDI_PR8_VOICE_MSG, INDI_PRIORITY_8,
                CWsIndicatorStatus::GetIndiLastRecievedMsg(PSV_MSG_VOICE) != PSV_MSG_NONE);
      }
      break;
    }
    case PS_MSG_FULL:
      setItem(handled = INDI_PR6_MSGFULL, INDI_PRIORITY_6, value() != 0);
      break;
    case PS_ROAMING:
      setItem(handled = INDI_PR1_ROAMING, INDI_PRIORITY_1, value() == 1);
      break;
    case PS_IRDA:
    case PS_BLUETOOTH:
      m->InitBlinkTimer(handled = INDI_PR2_CONNECTIVITY);
      // Both links share one icon, so both statuses are read whichever of them was reported. If
      // infrared drops to 0 while Bluetooth is still on, the icon stays.
      setItem(INDI_PR2_CONNECTIVITY, INDI_PRIORITY_2,
              PhsGetStatus(PS_IRDA) != 0 || PhsGetStatus(PS_BLUETOOTH) != 0);
      if (PhsGetStatus(PS_BLUETOOTH) == PSV_BLUETOOTH_TRANSMITTING)
        m->SetBlinkTimerInfo(INDI_PR2_CONNECTIVITY, INDI_DISPLAY_ANIMATION, kBtFrames);
      break;
    case PS_HEADSET:
      setItem(handled = INDI_PR3_HEADSET, INDI_PRIORITY_3, value() == PSV_HEADSET_CONNECTED);
      break;
    case PS_PCBROWSING:
    case PS_PCSYNC:
    case PS_MTPBG:
    case PS_ASEMAIL_SYNC:
      m->InitBlinkTimer(handled = INDI_PR2_SYNC);
      setItem(INDI_PR2_SYNC, INDI_PRIORITY_2,
              CWsIndicatorStatus::GetIndiSyncStauts() != WS_SYNC_DISCONNECTED);
      // A mail sync report shows or hides the icon but does not start the animation, even if a PC
      // sync is active at that moment.
      if (status != PS_ASEMAIL_SYNC && IsAnimatingSync())
        blink(INDI_PR2_SYNC, INDI_DISPLAY_ANIMATION, kSyncFrames);
      break;
    case PS_CSTYPE:
    case PS_WLAN:
    case PS_SOSTYPE:
    case PS_WLAN_SIGNAL_LEVEL: {
      // These four statuses are worked out together: any one of them refreshes the call, SOS,
      // Wi-Fi and ALS items from current values, not just the one reported.
      const INT32 sos = PhsGetStatus(PS_SOSTYPE);
      // The call and SOS items exclude each other, and a circuit-switched state wins. The losing
      // item is deleted before the other is inserted, so the two are never queued together.
      if (CWsIndicatorStatus::GetIndiCsStatus() != WS_CS_NONE) {
        m->InitBlinkTimer(INDI_PR1_SOS);
        m->DeleteItem(INDI_PR1_SOS);
        m->SetItemInfo(INDI_PR1_CALL, PS_CSTYPE, INDI_PRIORITY_1);
        m->InsertItem(handled = INDI_PR1_CALL);
      } else {
        m->DeleteItem(INDI_PR1_CALL);
        m->InitBlinkTimer(handled = INDI_PR1_SOS);
        m->SetItemInfo(INDI_PR1_SOS, PS_SOSTYPE, INDI_PRIORITY_1);
        if (sos != 0) {
          m->InsertItem(INDI_PR1_SOS);
          if (sos == PSV_SOS_WAITING) blink(INDI_PR1_SOS, INDI_DISPLAY_ANIMATION, kSosFrames);
        } else {
          m->DeleteItem(INDI_PR1_SOS);
        }
      }
      // Wi-Fi and ALS do not depend on the call or SOS choice. They leave the handled item
      // unchanged, so no timer is started for them here.
      m->SetItemInfo(INDI_PR1_WIFI, PS_WLAN, INDI_PRIORITY_1);
      if (PhsGetStatus(PS_WLAN) != 0)
        m->InsertItem(INDI_PR1_WIFI);
      else
        m->DeleteItem(INDI_PR1_WIFI);
      m->SetItemInfo(INDI_PR13_ALS, PS_CSTYPE, INDI_PRIORITY_13);
      if (CWsIndicatorStatus::GetIndiALSStatus() != 0)
        m->InsertItem(INDI_PR13_ALS);
      else
        m->DeleteItem(INDI_PR13_ALS);
      break;
    }
    case PS_EXTSTORAGETYPE:
      // A card that is inserted but not formatted is treated like no card, and the icon is
      // removed.
      setItem(handled = INDI_PR10_MMC, INDI_PRIORITY_10,
              value() != 0 && value() != PSV_MMC_INSERTED_NOTFORMATTED);
      break;
    case PS_HOMEZONE:
      setItem(handled = INDI_PR1_HOMEZONE, INDI_PRIORITY_1, value() == 1);
      break;
    case PS_IM:
      m->InitBlinkTimer(handled = INDI_PR4_IM);
      setItem(INDI_PR4_IM, INDI_PRIORITY_4, value() != 0);
      // Only the low four bits ask for blinking: 0x30 gives 0 and the icon stays still, while 0x31
      // gives 1 and it blinks. Whether the icon is there at all depends on the status value above.
      if ((PhsGetNetAppExStatus(PHS_NET_APP_IM) & 0x0F) != 0)
        blink(INDI_PR4_IM, INDI_DISPLAY_BLINKING, kBlinkTimes);
      break;
    case PS_RDJ:
      setItem(handled = INDI_PR9_RDJ, INDI_PRIORITY_9, value() != 0);
      break;
    case PS_DIVERT:
      setItem(handled = INDI_PR5_DIVERT, INDI_PRIORITY_5, value() != 0);
      break;
    case PS_BGM:
      setItem(handled = INDI_PR9_BGM, INDI_PRIORITY_9, value() != 0);
      break;
    case PS_FMRADIO:
      setItem(handled = INDI_PR9_FMRADIO, INDI_PRIORITY_9, value() == 1 || value() == 2);
      break;
    default:
      return FALSE;
  }
  // With an overlay label the model is up to date at this point, but neither drawing nor a blink
  // timer follows from here.
  if (bBar && pBar->m_pIndicatorLabelForOverlayKeypad != nullptr) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "CWsIndicator::IndicatePhoneStatus : Indicator style is overlay ");
    return TRUE;
  }
  if (!bBar || !bDraw) return TRUE;
  // The whole bar is redrawn, not one slot, because a single status can insert and remove several
  // items at once.
  pBar->Draw(TRUE, bShowComplete);
  return pBar->DoBlinkPhoneStatus(handled);
}

// Starts the timer for an item that is in a visible position, has a display type other than fixed
// and has no timer yet. Having nothing to start counts as success; FALSE means that the timer
// could not be created or started. A timer already there is kept, so repeated reports do not stack
// timers.
BOOL CWsIndicator::DoBlinkPhoneStatus(WsMainIndiType type) {
  CWsIndicatorItemInfo* p = m_pIndiManager->GetItemInfo(type);
  if (p == nullptr || type >= INDI_PRTYPE_MAX) return TRUE;
  const int pos = m_pIndiManager->GetPosition(type);
  if (pos < 0 || pos >= INDI_SHOW_MAX || p->m_displayType == INDI_DISPLAY_FIXED ||
      p->m_pTimer != nullptr)
    return TRUE;
  char name[64];
  // Window handle and item type together tell the timers apart: handle 12 with type 5 gives
  // "hTimerBlink12_5".
  snprintf(name, sizeof(name), "hTimerBlink%d_%d", (int)GetHandle(), (int)type);
  p->m_pTimer = CWsTimerAdaptor::CreateOsTimer(name, p);
  if (p->m_pTimer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsIndicateMainPhoneStatusInIndicator: fail to create hTimerBlink\n");
    p->InitBlinkTimer();
    return FALSE;
  }
  if (!p->m_pTimer->StartTimer(INDI_BLINK_PERIOD_MS)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsIndicateMainPhoneStatusInIndicator: fail to start hTimerBlink\n");
    p->InitBlinkTimer();
    return FALSE;
  }
  // The event handler current at the start is stored with the item, and only once the timer is
  // running.
  p->m_hTimerEH = WmGetCurrentEventHandler();
  return TRUE;
}

// ---- Editors and appearance --------------------------------------------------------------------

BOOL CWsIndicator::SetInputMode(int langID, int inputMode, int capsMode) {
  m_iLangID = langID;
  m_iInputMode = inputMode;
  if (capsMode > 2) return FALSE;
  m_iCapsMode = capsMode;
  return TRUE;
}

BOOL CWsIndicator::SetInputModeBitmap(WmBitmap* pBitmap) {
  // Only the pointer is kept, so the bitmap must outlive its use by the bar. Null also switches
  // the input-mode flag off.
  m_pbmUserInputMode = pBitmap;
  m_bInputMode = pBitmap != nullptr;
  return TRUE;
}

BOOL CWsIndicator::SetRemainByte(int remain) {
  // Any negative value means that there is no count to show; the number appears with the next
  // signal, DMB or SIM-mode report that draws.
  m_iRemainByte = remain;
  return TRUE;
}

BOOL CWsIndicator::SetSRemainByte(HWIN hWinEdit, const MCHAR* text) {
  m_hWinRemainOwner = hWinEdit;
  // The old text is cleared before the null check, so passing null removes the text while still
  // recording the window.
  m_szRemainByte[0] = 0;
  if (text == nullptr) return TRUE;
  int i = 0;
  // At most 9 characters are copied, which leaves index 9 for the terminator, so the buffer needs
  // at least 10 elements. "1234567890" is kept as "123456789".
  for (; i < 9 && text[i] != 0; ++i) m_szRemainByte[i] = text[i];
  m_szRemainByte[i] = 0;
  return TRUE;
}

BOOL CWsIndicator::SetBgColorWithOpacity(COLOR color, int opacity) {
  SetBgColor(color);
  m_iBgOpacity = opacity;
  return pWindowManager->SetWindowBgOpacityLevel(GetHandle(), opacity, TRUE);
}

BOOL CWsIndicator::SetBgTransparent(BOOL bTransparent) {
  m_bBgTransparent = bTransparent;
  pWindowManager->SetWindowTransparentMode(GetHandle(), bTransparent);
  // The window goes back to opacity level 100 whether transparency is being turned on or off.
  return pWindowManager->SetWindowBgOpacityLevel(GetHandle(), 100, TRUE);
}

BOOL CWsIndicator::SetIconColor(COLOR32 icon, COLOR32 iconBg, int opacity) {
  m_iconReplacementColor = icon;
  m_iconBgReplacementColor = iconBg;
  m_iconBgOpacity = opacity;
  return TRUE;
}

BOOL CWsIndicator::SetBgBitmap(WmBitmap* pBitmap) {
  // The destructor frees this bitmap, so the caller hands it over and must not free it while the
  // bar still holds it.
  m_pbmIndicatorBg = pBitmap;
  return CWsContainer::SetBgBitmap(pBitmap);
}

BOOL CWsIndicator::SetUserBgBitmap(WmBitmap* pBitmap) {
  // Unlike the bitmap given to SetBgBitmap, this one is not freed by the destructor and stays the
  // caller's. The overlay label, if there is one, gets the same picture so that it matches the
  // bar.
  m_pbmUserIndicatorBg = pBitmap;
  m_bUserSetBgBitmap = TRUE;
  CWsContainer::SetBgBitmap(pBitmap);
  if (m_pIndicatorLabelForOverlayKeypad != nullptr)
    m_pIndicatorLabelForOverlayKeypad->SetBgBitmap(pBitmap);
  return TRUE;
}

BOOL CWsIndicator::SetUsableRectBitmap(WmBitmap* pBitmap) {
  m_pbmUsableRect = pBitmap;
  return TRUE;
}

BOOL CWsIndicator::GetUsableRect(WmRect* pRect) {
  if (!REQUIRE_TEXT(pRect != nullptr, "pRect")) return FALSE;
  WmRect r = GetWindowRect();
  r.y = 0;
  r.x = 0;
  // For a bar 240 wide with a clock of 40 and a service slot of 30, 170 remain, and 107 if the
  // main window lacks the indicator style. Outside browser control a signal slot of 30 then moves
  // x to 30 and leaves 77.
  r.w -= Shape(MAIN_SEC_INDI_TIME_WIDTH) + Shape(MAIN_SEC_INDI_PS_WIDTH);
  if ((MainStyle() & MAIN_STYLE_INDICATOR) == 0) r.w -= 63;
  if (IsStyle(MAIN_INDICATOR_STATUS_BROWSER_CONTROL)) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "WsGetSecIndicatorUsableRect: getWindowStyle() = "
                   "MAIN_INDICATOR_STATUS_BROWSER_CONTROL\n");
  } else {
    r.x = Shape(MAIN_INDICATOR_RSSI_WIDTH);
    r.w -= r.x;
  }
  *pRect = r;
  // The rectangle is written even when no width is left, so callers must look at the result before
  // using it.
  return r.w > 0;
}

// ---- Transmit animation ------------------------------------------------------------------------

void CWsIndicator::DestroyAnimation() {
  CWsAnimation* p = m_pWinRxtxAni;
  // The member is cleared before the window is destroyed, so anything that runs during the
  // destruction sees no animation and cannot destroy it a second time.
  m_pWinRxtxAni = nullptr;
  if (p == nullptr || !pWindowManager->IsWindowValid(p)) return;
  // The adaptor is taken off first, so it is not called for a destruction that the bar itself
  // started. It is kept for the next animation.
  if (m_pIndicatorEventListenerForAnimation != nullptr)
    p->RemoveListener(m_pIndicatorEventListenerForAnimation, LISTENER_TYPE_WINDOW);
  WmManagerDestroyWindow(pWindowManager, p->GetHandle(), TRUE, FALSE);
}

BOOL CWsIndicator::NotifyRxTxAnimation(WmState*, const WmEvent&) {
  if (!REQUIRE_TEXT(m_pWinRxtxAni != nullptr && pWindowManager->IsWindowValid(m_pWinRxtxAni),
                    "pWinManager->IsWindowValid(m_pWinRxtxAni)"))
    return FALSE;
  CWsMain* pTop =
      CWsMain::GetTopmostVisibleMainWindowByZOrder(CWsIndicatorStatus::GetIndiUpdateScreen());
  const INT32 cs = PhsGetStatus(PS_CSTYPE);
  // The animation runs only while the bar's main window is the topmost visible one on the update
  // screen and no circuit-switched call is connecting or in service. Otherwise it is destroyed,
  // and FALSE tells the adaptor to stop handling the event.
  if (pTop != MainWindow() || cs == PSV_CSPS_CONNECTING || cs == PSV_CSPS_ONSERVICE) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "notityRxTxAnimation: destroy rxtx animation.hWin[%d] TopMain[%d]\n",
                   (int)m_pWinRxtxAni->GetHandle(), pTop != nullptr ? (int)pTop->GetHandle() : -1);
    DestroyAnimation();
    return FALSE;
  }
  return TRUE;
}

BOOL CWsIndicator::DestroyRxTxAnimation(WmState*, const WmEvent& event) {
  const HWIN hDest = VEZU::DestWindowOf(event);
  // Reached when the window is destroyed by something other than DestroyAnimation. The pointer is
  // dropped only if the dying window is the current animation, so a late event from an older one
  // does not lose its successor.
  if (m_pWinRxtxAni != nullptr && m_pWinRxtxAni->GetHandle() == hDest) {
    m_pWinRxtxAni = nullptr;
  } else {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "destroyRxTxAnimation: animation destroyed. destination window [%d] "
                   "m_pWinRxtxAni [%d]  \n",
                   (int)hDest, m_pWinRxtxAni != nullptr ? (int)m_pWinRxtxAni->GetHandle() : -1);
  }
  return TRUE;
}

BOOL CWsIndicator::Show(WmState*, const WmEvent&) {
  CWsMain* pTop =
      CWsMain::GetTopmostVisibleMainWindowByZOrder(CWsIndicatorStatus::GetIndiUpdateScreen());
  // Starts an animation that was created without being shown or has since stopped; one that is
  // already playing is not started again.
  if (pTop != nullptr && pTop == MainWindow() && m_pWinRxtxAni != nullptr &&
      pWindowManager->IsWindowValid(m_pWinRxtxAni) &&
      m_pWinRxtxAni->GetStatus() != ANIMATION_PLAYING)
    m_pWinRxtxAni->Start(TRUE);
  return TRUE;
}

BOOL CWsIndicator::DrawPhoneStatus(WsMainIndiType, BOOL bDraw, BOOL bShow) {
  const INT32 mainStyle = MainStyle();
  // Under an overlay keypad the slot is not drawn and no animation is created.
  if ((mainStyle & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0) return TRUE;
  const int x = Shape(MAIN_INDICATOR_PS_POS);
  const int w = Shape(MAIN_INDICATOR_PS_WIDTH);
  const int h = GetWindowRect().h;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), x, 0, w, h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawPhoneStatus:fail to create GC[%d].\n", (int)GetHandle());
    return FALSE;
  }
  // The slot is cleared first, so the previous icon does not show through. The graphics context is
  // needed only for this step and is deleted at once.
  PaintBackground(hGC, x, w);
  WmDeleteGC(hGC);
  const PsStatus ps = CWsIndicatorStatus::GetIndiPsStatus();
  const INT32 svc = PhsGetStatus(PS_SVCTYPE);
  const BOOL bFlip = FlipIsOpened();
  BOOL bResult = TRUE;
  // Stores what this call saw, for the next one to compare with. Each exit below must call it, or
  // the next draw would judge the animation against stale values.
  auto remember = [&]() {
    m_iPrevMainPsType = ps;
    m_iPrevMainSvcType = svc;
    m_iPrevMainStyle = mainStyle;
    m_bPrevflipOpen = bFlip;
  };
  // Outside data transfer a still icon is enough, so a running animation is removed before the
  // icon is drawn in its place.
  if (ps != WS_PS_DATA_TRANSFER && ps != WS_PS_BROWSER_TRANSFER) {
    if (m_pWinRxtxAni != nullptr) {
      SysDebugPrintf(WINSET_INDICATOR_CASE, "drawPhoneStatus: destroy Rxtx animation.\n");
      DestroyAnimation();
    }
    bResult = DrawItem(INDI_FIXED_PS, bDraw, bShow);
    remember();
    return bResult;
  }
  CWsMain* pTop =
      CWsMain::GetTopmostVisibleMainWindowByZOrder(CWsIndicatorStatus::GetIndiUpdateScreen());
  if (m_pWinRxtxAni != nullptr) {
    // A flip or main-style change forces a new animation even when the service is the same, so
    // this test must come before the one that keeps the window.
    if (bFlip != m_bPrevflipOpen || mainStyle != m_iPrevMainStyle) {
      SysDebugPrintf(WINSET_INDICATOR_CASE,
                     "drawPhoneStatus: Flip is on, off and destroy Rxtx Ani[%d]\n",
                     (int)m_pWinRxtxAni->GetHandle());
      DestroyAnimation();
    } else if (pTop != MainWindow()) {
      SysDebugPrintf(WINSET_INDICATOR_CASE,
                     "drawPhoneStatus: Rxtx animation-main window is not top-window and destroy "
                     "Rxtx Ani[%d]\n",
                     (int)m_pWinRxtxAni->GetHandle());
      DestroyAnimation();
    }
  }
  if (m_pWinRxtxAni != nullptr) {
    // With the same service and transfer state the existing window is kept, so repeated status
    // reports do not tear down and rebuild the animation.
    if (svc == m_iPrevMainSvcType && ps == m_iPrevMainPsType) {
      SysDebugPrintf(WINSET_INDICATOR_CASE,
                     "drawPhoneStatus : PS service is not changed. Not recreating the animation, "
                     "keeping current service type.");
      m_pWinRxtxAni->SetBackground();
      if (bShow) m_pWinRxtxAni->Start(TRUE);
      remember();
      return TRUE;
    }
    DestroyAnimation();
  }
  WsAniScene* pScenes = nullptr;
  // Browsing has one scene set whatever the network is; for other transfers the service type
  // chooses the set.
  if (ps == WS_PS_BROWSER_TRANSFER) {
    SysDebugPrintf(WINSET_INDICATOR_CASE, "drawPhoneStatus: on browsing\n");
    pScenes = gAniSceneRxtxData;
  } else if (svc == PSV_NETWORK_2G || svc == PSV_NETWORK_2_5G) {
    pScenes = gAniSceneGRxtxData;
  } else if (svc == PSV_NETWORK_2_5G_EDGE) {
    pScenes = gAniSceneEDGERxtxData;
  } else if (svc == PSV_NETWORK_3G) {
    pScenes = gAniScene3GRxtxData;
  } else if (svc == PSV_NETWORK_HSDPA) {
    pScenes = gAniSceneHRxtxData;
  } else {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "drawPhoneStatus: serviceType Not valid: %d. destroy rxtx ani.\n", (int)svc);
    DestroyAnimation();
    DrawItem(INDI_FIXED_PS, bDraw, bShow);
    remember();
    return FALSE;
  }
  // The scenes are loaded with the system bitmaps; a theme set after the
  // library started has them loaded now.
  if (pScenes[0].pbmScene == nullptr) __WsLoadUnifiedAniBitmap();
  // If the bitmap is still not there after loading, the still icon stands in. The check also
  // protects the creation below, which reads the colour key from the first scene.
  if (pScenes[0].pbmScene == nullptr) {
    DrawItem(INDI_FIXED_PS, bDraw, bShow);
    remember();
    return FALSE;
  }
  // The caller may be running under another event handler. The bar's own is made current while the
  // animation is created and started, and the saved one must be put back on every return from here
  // on.
  const HEventHandler hSaved = WmGetCurrentEventHandler();
  const HEventHandler hOwn = VEZU::CWmWindow::GetEventHandler();
  if (hOwn != -1) WmSetCurrentEventHandler(hOwn);
  CWsAnimation* pAni = CWsAnimation::Create(GetHandle(), x, 0, w, h, 0, 0, GetBgColor(),
                                            (COLOR)pScenes[0].pbmScene->colorChromakey,
                                            WS_ANI_SCENE_COUNT, pScenes, GetDestinationScreen());
  if (pAni == nullptr) {
    if (hSaved != -1) WmSetCurrentEventHandler(hSaved);
    remember();
    return FALSE;
  }
  // The adaptor is created with the first animation and reused for later ones, so the bar holds
  // one at most until its destructor deletes it.
  if (m_pIndicatorEventListenerForAnimation == nullptr)
    m_pIndicatorEventListenerForAnimation = new CWsIndicatorEventAdaptor(this);
  if (m_pIndicatorEventListenerForAnimation == nullptr ||
      !pAni->AddWindowListener(m_pIndicatorEventListenerForAnimation)) {
    // The bar's member does not point to this window yet, so it is destroyed directly and not
    // through DestroyAnimation.
    WmManagerDestroyWindow(pWindowManager, pAni->GetHandle(), TRUE, FALSE);
    if (hSaved != -1) WmSetCurrentEventHandler(hSaved);
    remember();
    return FALSE;
  }
  pAni->SetReservedByWindowSet(TRUE);
  // Recorded only after the listener is attached, so the bar never holds an animation whose
  // destruction it would not hear of.
  m_pWinRxtxAni = pAni;
  SysDebugPrintf(WINSET_INDICATOR_CASE,
                 "drawPhoneStatus: creates Rxtx animation (m_pWinRxtxAni:%d). serviceType:%d\n",
                 (int)pAni->GetHandle(), (int)svc);
  pAni->SetBackground();
  // When not shown now, the animation exists but is not started; Show starts it later if the main
  // window is on top.
  if (bShow) pAni->Start(TRUE);
  if (hSaved != -1) WmSetCurrentEventHandler(hSaved);
  remember();
  return TRUE;
}

HWIN WsGetOverlayKeypadIndicatorHandle(HWIN hWinMain) {
  const CWsMain* pMain = dynamic_cast<CWsMain*>(CWmLibGetWindow(hWinMain));
  const CWsIndicator* pBar = pMain != nullptr ? pMain->GetIndicatorWindow() : nullptr;
  // There are two different "none" values: 0 when the handle is not a main window or it has no
  // bar, and -1 when there is a bar without an overlay label. Callers must check for both.
  return pBar != nullptr ? pBar->GetHandleForOverlayKeypad() : 0;
}
