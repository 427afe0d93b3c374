// Drawing of the indicator bar (CWsIndicator.h): the window's draw
// handler, the fixed slots, the movable area, the battery slot with its
// timer, the clock and the input-mode icon in the clock slot, the
// remaining-characters counter in the signal slot, the usable rectangle,
// the background and the picture utilities. Every partial redraw paints
// one slot through a sub-context of exactly that slot with the matching
// piece of the background, and shows it only when asked and while the
// LCD is on.
//
// Relies on the container, the main window, the label, the item model, the
// picture choice, the NV manager, the resource manager, the time manager,
// the locale service (time format) and the LCD status.
#include <cstdio>

#include "CWsIndicator.h"
#include "CWsIndicatorLoadBitmap.h"
#include "CWsLabel.h"
#include "CWsMain.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "locale/LocMgr.h"

namespace {

// Fetched once at static initialisation; used in this file for window validity checks and for the
// touch-screen question that decides the clock's layout.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Null-tolerant test made before a bitmap is drawn or its pixels are read: a structure without
// pixel memory, or with a zero side, counts as no picture.
bool HasPixels(const WmBitmap* p) {
  return p != nullptr && p->pBits != nullptr && p->rectW > 0 && p->rectH > 0;
}

// Takes the address of the pointer so that it is nulled with the release; a second call on the
// same pointer then does nothing.
void Free(WmBitmap** pp) {
  if (*pp != nullptr) RsrcFreeBitmap(*pp);
  *pp = nullptr;
}

// The caller owns the result and must free it. The last byte is forced to zero so the path is
// terminated whatever was read, and an empty path gives null without a call to the loader.
WmBitmap* LoadFrom(int nvItem, INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  path[NV_STR_LEN_MAX] = '\0';
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

// Mode picture index by capitals from a base: c 0 -> d, 1 -> d - 1, 2 -> d - 2.
INT32 ByCaps(INT32 base, INT32 caps) { return caps >= 0 && caps <= 2 ? base - caps : 1; }

}  // namespace

// ---- Background --------------------------------------------------------------------------------

void CWsIndicator::PaintBackground(HGC hGC, int x, int) {
  // The colour fill comes first, so the slot has a defined background even when there is no usable
  // picture. Drawing the bar-wide picture at -x lines it up with the bar: for a slot at x = 200,
  // column 200 of the picture lands in column 0 of the sub-context.
  WmSetBgColor(hGC, GetBgColor());
  WmClearGC(hGC);
  const WmBitmap* bg = m_bUserSetBgBitmap ? m_pbmUserIndicatorBg : m_pbmIndicatorBg;
  // A picture of a depth other than 16 or 32 bits is passed over and the plain colour stays.
  if (HasPixels(bg) && (bg->bitsPerPixel == 16 || bg->bitsPerPixel == 32))
    WmDrawBitmap(hGC, -x, 0, bg);
}

void CWsIndicator::PaintTintedBackground(HGC hGC, int x, int w) {
  PaintBackground(hGC, x, w);
  // The tint is blended in when the bar colour differs from the theme's indicator colour; with
  // equal colours the picture shows through unchanged.
  const COLOR bar = GetBgColor();
  if (bar != WsGetColor(this, WS_COLOR_MAIN_INDICATOR_BG))
    WmDrawTransparentFilledRect(hGC, bar, m_iBgOpacity, 0, 0, w, GetWindowRect().h);
}

// Reloads the stock background on each call and passes it to the container and the overlay label.
// Needs a main window; a user background leaves everything as it is and counts as success.
BOOL CWsIndicator::LoadBgBitmap() {
  CWsMain* pMain = MainWindow();
  if (pMain == nullptr) return FALSE;
  if (m_bUserSetBgBitmap) return TRUE;
  // The container is given null before the old picture is released, so it is not left with a
  // pointer to freed memory if the load below fails.
  CWsContainer::SetBgBitmap(nullptr);
  if (m_pbmIndicatorBg != nullptr) RsrcFreeBitmap(m_pbmIndicatorBg);
  m_pbmIndicatorBg = nullptr;
  if (pMain->GetMainThemeBgEnable() && NvGetInt(NV_SI_MY_THEME_STYLE) == 3) {
    m_pbmIndicatorBg = RsrcLoadSysBitmap(INDI_SYS_BMP_BG_WHITE);
    if (m_pbmIndicatorBg == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "CWsIndicator::loadBgBitmap() : fail to load the white bitmap\n");
      return FALSE;
    }
  } else {
    m_pbmIndicatorBg = RsrcLoadSysBitmap(INDI_SYS_BMP_BG);
    if (m_pbmIndicatorBg == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "CWsIndicator::loadBgBitmap() : fail to load the bitmap\n");
      return FALSE;
    }
  }
  CWsContainer::SetBgBitmap(m_pbmIndicatorBg);
  if (m_pIndicatorLabelForOverlayKeypad != nullptr)
    m_pIndicatorLabelForOverlayKeypad->SetBgBitmap(m_pbmIndicatorBg);
  return TRUE;
}

// ---- Draw handler ------------------------------------------------------------------------------

BOOL CWsIndicator::Draw(WmState* pState, const WmEvent& event) {
  SysDebugPrintf(WINSET_INDICATOR_CASE, "CWsIndicator::draw()\n");
  CWsMain* pMain = MainWindow();
  const INT32 mainStyle = MainStyle();
  // The style is derived afresh from the main window's bits at every full draw, replacing a value
  // set in between. It has to come before the slots, since the code below and DrawRemainByte
  // branch on it.
  SetWindowStyle((mainStyle & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0
                     ? MAIN_INDICATOR_STATUS_OVERLAY
                     : MAIN_INDICATOR_STATUS_NORMAL);
  // Colour and picture are settled before the container draws, so it works with the current ones.
  // With MAIN_STYLE_DAM_BG set, both are left as they are.
  if ((mainStyle & MAIN_STYLE_DAM_BG) == 0) {
    if (pMain != nullptr && pMain->GetMainThemeBgEnable() && m_bBgTransparent)
      SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
    LoadBgBitmap();
  }
  if (!CWsContainer::Draw(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsMainIndicatorDrawProc: something wrong in draw eventhandler\n");
    return FALSE;
  }
  // The overlay bar skips this group. Every slot is called with bShow FALSE, so the slots are
  // painted here without being shown one by one.
  if (IsStyle(MAIN_INDICATOR_STATUS_NORMAL)) {
    DrawItem(INDI_FIXED_RSSI, TRUE, FALSE);
    DrawPhoneStatus(INDI_FIXED_PS, TRUE, FALSE);
    DrawBatteryLevel(INDI_FIXED_BATTLEVEL, TRUE, FALSE);
    DrawItem(INDI_FIXED_PROFILE, TRUE, FALSE);
    Draw(TRUE, FALSE);
  }
  DrawTime(TRUE, FALSE);
  // Comes after the signal item because the counter shares its slot. With no count to show it
  // falls back to drawing the signal item, which is how the overlay bar gets its signal picture.
  DrawRemainByte(TRUE, FALSE);
  return TRUE;
}

// ---- Slots -------------------------------------------------------------------------------------

BOOL CWsIndicator::GetPoint(WsMainIndiType type, WmPoint* pPt) {
  // Fixed items take their x from the shape table. Event icons are placed from right to left by
  // the number already drawn, so the result for them depends on m_drawCnt at the time of the call.
  CWsIndicatorItemInfo* p = m_pIndiManager->GetItemInfo(type);
  if (!ASSERT_TEXT(p != nullptr, "pMainIndiInfo") || pPt == nullptr) return FALSE;
  INT32 x = -1;
  switch (type) {
    case INDI_FIXED_RSSI:
    case INDI_FIXED_DVB:
      x = Shape(MAIN_INDICATOR_RSSI_POS);
      break;
    case INDI_FIXED_BATTLEVEL:
      x = Shape(MAIN_INDICATOR_BATTERY_POS);
      break;
    case INDI_FIXED_PS:
      x = Shape(MAIN_INDICATOR_PS_POS);
      break;
    case INDI_FIXED_PROFILE:
      x = Shape(MAIN_INDICATOR_PROFILE_POS);
      break;
    case INDI_FIXED_TIME:
      x = Shape(MAIN_SEC_INDI_TIME_POS);
      break;
    default:
      // A type outside the event range, or an area that already holds INDI_SHOW_MAX icons, keeps x
      // at -1 and makes the method return FALSE.
      if (type >= 0 && type < INDI_PRTYPE_MAX && m_drawCnt < INDI_SHOW_MAX) {
        // This start is measured from the left edge of the movable area, not of the bar, and
        // leaves room for one icon before the right-hand slots. With a start of 120 and icons 20
        // wide, the first three land at 120, 100 and 80.
        INT32 start = CWsLibGetScreenWidth(GetHandle()) - Shape(MAIN_INDICATOR_RSSI_POS) -
                      Shape(MAIN_INDICATOR_RSSI_WIDTH) - Shape(MAIN_INDICATOR_PS_WIDTH) -
                      Shape(MAIN_INDICATOR_PROFILE_WIDTH) - Shape(MAIN_INDICATOR_BATTERY_WIDTH) -
                      Shape(MAIN_SEC_INDI_TIME_WIDTH) - INDI_BMP_W;
        if (CWsLibIsScreenHorizontal(GetHandle()))
          start -=
              Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH) + Shape(MAIN_INDICATOR_RIGHT_MARGIN);
        x = start - m_drawCnt * INDI_BMP_W;
      }
      break;
  }
  pPt->x = x;
  pPt->y = 0;
  // Kept in the item because DrawItem later reads it to redraw a single icon without running the
  // whole queue again.
  p->m_iXPos = x;
  return x >= 0;
}

BOOL CWsIndicator::DrawNFreeIndicatorBitmap(HGC hGC, int type, int x, int y, WmBitmap* pBitmap) {
  if (!CWsIndicatorManager::IsIndicatorTypeValid(type)) {
    _SysSaveAssertMsg("type = %d\n", type);
    REQUIRE_TEXT(FALSE, "m_pIndiManager->IsIndicatorTypeValid(type)");
    return FALSE;
  }
  // From here on the bitmap is consumed: it is freed whether or not it could be drawn, so the
  // caller must not touch it afterwards.
  BOOL bResult = TRUE;
  if (!HasPixels(pBitmap)) {
    SysDebugPrintf(WS_CODE_ERR, "drawIndicatorBitmap: pbmSecIndi->pBits is Not Valid! \n");
    bResult = FALSE;
  } else {
    // Colour and opacity are state of the context, so they are set before each icon rather than
    // taken over from an earlier drawing.
    WmSetReplacementColor(hGC, m_iconReplacementColor);
    WmSetFgOpacityLevel(hGC, 100);
    WmDrawBitmap(hGC, x, y, pBitmap);
  }
  if (pBitmap != nullptr) RsrcFreeBitmap(pBitmap);
  return bResult;
}

BOOL CWsIndicator::DrawItem(WsMainIndiType t, BOOL bDraw, BOOL bShow) {
  const INT32 mainStyle = MainStyle();
  // In the overlay style other items are reported as done without drawing; the signal item passes
  // because DrawRemainByte falls back to it.
  if ((mainStyle & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0 && t != INDI_FIXED_RSSI) return TRUE;
  CWsIndicatorItemInfo* pInfo = m_pIndiManager->GetItemInfo(t);
  if (!ASSERT_TEXT(pInfo != nullptr, "pMainIndiInfo")) return FALSE;
  int x = -1;
  int w = 0;
  if (t > INDI_PRTYPE_MAX) {
    WmPoint pt;
    // Called for its side effect: the position is read back from the item, not from pt. Without an
    // indicator bit in the main style the width stays 0 and the method ends with FALSE below.
    GetPoint(t, &pt);
    if ((mainStyle & MAIN_STYLE_MASK_INDICATOR) != 0) {
      x = pInfo->m_iXPos;
      w = pInfo->m_iWidth;
    }
  } else {
    // The stored x of an event icon is relative to the movable area, so the area's left edge is
    // added to get a bar position.
    x = Shape(MAIN_INDICATOR_RSSI_POS) + pInfo->m_iXPos + Shape(MAIN_INDICATOR_RSSI_WIDTH) +
        Shape(MAIN_INDICATOR_PS_WIDTH);
    w = INDI_BMP_W;
  }
  const INT32 toolbox = Shape(WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  // An item is moved left by the toolbox width when it lies beyond that width. With a toolbox of
  // 30, x = 100 becomes 70 while x = 10 stays.
  if ((mainStyle & MAIN_STYLE_TOOLBOX) != 0 && x > toolbox) x -= toolbox;
  // An unusable slot is given the same -1 as a failed creation, so one test covers both.
  const HGC hGC =
      w > 0 && x >= 0 ? WmCreateWindowSubGC(GetHandle(), x, 0, w, GetWindowRect().h) : (HGC)-1;
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "Type : hGC is invalid!.\n");
    return FALSE;
  }
  // Painted even when bDraw is FALSE, so a call with bDraw FALSE and bShow TRUE blanks the slot on
  // the screen.
  PaintBackground(hGC, x, w);
  if (bDraw) {
    WmBitmap* pbm = nullptr;
    // An item without a picture is not an error: the slot keeps its bare background and the method
    // still returns TRUE.
    if (CWsIndicatorLoadBitmap::GetMainIndicatorBmp(pInfo, &pbm) && pbm != nullptr)
      DrawNFreeIndicatorBitmap(hGC, t, 0, 0, pbm);
    else
      SysDebugPrintf(WINSET_INDICATOR_CASE, "drawItem : pbmMainIndicator is NULL!!\n");
  }
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsIndicator::Draw(BOOL bDraw, BOOL bShow) {
  CWsMain* pMain = MainWindow();
  if (!REQUIRE_TEXT(pMain != nullptr && pWindowManager->IsWindowValid(pMain),
                    "pWinManager->IsWindowValid(pWinMain)"))
    return FALSE;
  const INT32 mainStyle = pMain->GetWindowStyle();
  // Left edge of the movable area, just after the packet-service slot. GetPoint's event positions
  // and the offset added in DrawItem are built on the same sum, so the three must change together.
  const int x0 = Shape(MAIN_INDICATOR_RSSI_POS) + Shape(MAIN_INDICATOR_RSSI_WIDTH) +
                 Shape(MAIN_INDICATOR_PS_WIDTH);
  int barW = GetWindowRect().w;
  if (CWsLibIsScreenHorizontal(GetHandle())) {
    barW -= Shape(MAIN_INDICATOR_RIGHT_MARGIN);
    if ((mainStyle & MAIN_STYLE_SOFTKEY_VERTICAL2) == 0)
      barW -= Shape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  }
  const int end = barW - (Shape(MAIN_INDICATOR_PROFILE_WIDTH) +
                          Shape(MAIN_INDICATOR_BATTERY_WIDTH) + Shape(MAIN_SEC_INDI_TIME_WIDTH));
  // When the fixed slots leave no room between them, no context is made and the call fails.
  const HGC hGC =
      end > x0 ? WmCreateWindowSubGC(GetHandle(), x0, 0, end - x0, GetWindowRect().h) : (HGC)-1;
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "draw : hGC is invalid!.\n");
    return FALSE;
  }
  PaintBackground(hGC, x0, end - x0);
  if (bDraw) {
    // The counter also drives GetPoint's placement. It restarts at 0 and rises only after an icon
    // has been drawn, so disabled or missing items leave no gap.
    m_drawCnt = 0;
    int disabled = 0;
    int pos = 0;
    const INT32 toolbox = Shape(WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
    // Each disabled entry extends the scan by one, so it does not use up a display place. With a
    // limit of 3 and the queue A, B (disabled), C, D, the bound grows to 4 and A, C and D are
    // drawn.
    while (pos < INDI_QUEUE_MAX && pos < INDI_SHOW_MAX + disabled) {
      const int t = m_pIndiManager->GetIndiType(pos);
      // A negative type marks the end of the filled part of the queue.
      if (t < 0) break;
      CWsIndicatorItemInfo* pInfo = m_pIndiManager->GetItemInfo(t);
      if (!ASSERT_TEXT(pInfo != nullptr, "pMainIndiInfo")) break;
      if (!pInfo->m_bEnable) {
        SysDebugPrintf(WINSET_INDICATOR_CASE,
                       "draw: No display - positionTbl[%d] = %d is disabled.\n", pos, t);
        ++disabled;
        ++pos;
        continue;
      }
      WmPoint pt;
      if (!GetPoint((WsMainIndiType)t, &pt)) break;
      if ((mainStyle & MAIN_STYLE_TOOLBOX) != 0) pt.x -= toolbox;
      WmBitmap* pbm = nullptr;
      if (CWsIndicatorLoadBitmap::GetMainIndicatorBmp(pInfo, &pbm) && pbm != nullptr) {
        DrawNFreeIndicatorBitmap(hGC, t, pt.x, pt.y, pbm);
        ++m_drawCnt;
        ++pos;
      } else {
        SysDebugPrintf(WINSET_INDICATOR_CASE,
                       "draw: pbmSecIndi is NULL!!delete positionTbl[%d] = %d\n", pos, t);
        // The position is not advanced, because the next pass reads it again. The loop relies on
        // the entry having left the queue; if it stayed, the same item would be tried without end.
        m_pIndiManager->DeleteItem((WsMainIndiType)t);
      }
    }
  }
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Battery -----------------------------------------------------------------------------------

BOOL CWsIndicator::DrawBatteryLevel(WsMainIndiType type, BOOL bDraw, BOOL bShow) {
  // Redraws the battery slot and decides whether it needs a timer. The levels from
  // BATTERY_NORMAL_0 to BATTERY_NORMAL_5 and a full charge are still pictures; any other status
  // gets a repeating redraw.
  auto* p =
      static_cast<CWsIndicatorBatteryItemInfo*>(m_pIndiManager->GetItemInfo(INDI_FIXED_BATTLEVEL));
  if (!ASSERT_TEXT(p != nullptr, "pMainIndiInfo")) return FALSE;
  const BatteryStatus s = CWsIndicatorStatus::GetIndiBatteryStatus();
  // Stored before any DrawItem below, since DrawItem passes this item to the picture choice.
  p->m_batteryStatusM = s;
  const bool bStill =
      (s >= BATTERY_NORMAL_0 && s <= BATTERY_NORMAL_5) || s == BATTERY_CHARGING_FULL;
  // A running timer is kept only if it was started under the current event handler; under another
  // handler the code goes on to set up a new one.
  if (p->m_pTimer != nullptr && p->m_pTimer->IsTimerActive() &&
      p->m_hTimerEH == WmGetCurrentEventHandler()) {
    if (!bStill) {
      DrawItem(type, bDraw, bShow);
      return TRUE;
    }
    // The status has become still, so the timer state is reset before the last draw. FALSE here
    // goes with the end of the animation, not with a drawing error.
    p->InitBlinkTimer();
    DrawItem(type, bDraw, bShow);
    return FALSE;
  }
  // Earlier timer state is cleared before a new timer can be made. A still status is finished
  // after this one draw.
  p->InitBlinkTimer();
  DrawItem(type, bDraw, bShow);
  if (bStill) return TRUE;
  char name[64];
  // The type makes the name distinct, for example Main_BatteryDrawTimer_5 for type 5. The fixed
  // part has 22 characters, so any int fits the buffer.
  snprintf(name, sizeof(name), "Main_BatteryDrawTimer_%d", (int)type);
  p->m_pTimer = CWsTimerAdaptor::CreateTimer(name, p);
  if (p->m_pTimer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "drawBatteryLevel: fail to create Main_BatteryDrawTimer\n");
    // Without a timer the slot is still drawn once for the current status; the caller learns of
    // the failure from FALSE.
    p->InitBlinkTimer();
    DrawItem(type, bDraw, bShow);
    return FALSE;
  }
  if (!p->m_pTimer->StartTimer(INDI_BLINK_PERIOD_MS)) {
    SysDebugPrintf(WS_CODE_ERR, "drawBatteryLevel: fail to start Main_BatteryDrawTimer\n");
    p->InitBlinkTimer();
    DrawItem(type, bDraw, bShow);
    return FALSE;
  }
  // Recorded after a successful start, as the test at the top compares it to tell whether the
  // running timer belongs to this handler.
  p->m_hTimerEH = WmGetCurrentEventHandler();
  return TRUE;
}

// ---- Clock and input mode ----------------------------------------------------------------------

INT32 CWsIndicator::GetInputModeBmpIndex(INT32 lang, INT32 m, INT32 c) {
  // These modes do not depend on the language and are settled first. Modes 10 and 11 use the same
  // bases as English modes 0 and 1, so mode 10 with capitals 1 gives 5 - 1 = 4.
  if (m == 5) return 34;
  if (m == 6) return 35;
  if (m == 7) return 0;
  if (m == 8) return 1;
  if (m == 10) return ByCaps(5, c);
  if (m == 11) return ByCaps(21, c);
  // For languages with two modes: mode 0 or 1 picks the base, and capitals step down from it. Any
  // other mode is reported and gives 1, as does a capitals value outside 0 to 2.
  auto twoModes = [&](INT32 base0, INT32 base1, bool byCaps) -> INT32 {
    if (m != 0 && m != 1) {
      NEVER_GET_HERE();
      return 1;
    }
    const INT32 base = m == 0 ? base0 : base1;
    return byCaps ? ByCaps(base, c) : base;
  };
  switch (lang) {
    case NV_SI_LANGUAGE_ENGLISH:
      // English in mode 1 with capitals 2 gives 21 - 2 = 19. In all the two-mode languages here
      // the second base is the first plus 16, and the groups of three do not overlap.
      return twoModes(5, 21, true);
    case NV_SI_LANGUAGE_CHINESE_S:
      return m == 2 ? 32 : (m == 3 ? 33 : 1);
    case NV_SI_LANGUAGE_MALAY:
      return twoModes(15, 31, true);
    case NV_SI_LANGUAGE_INDONESIAN:
      return twoModes(8, 24, true);
    case NV_SI_LANGUAGE_VIETNAMESE:
      return twoModes(12, 28, true);
    case NV_SI_LANGUAGE_THAI:
      // Thai has one picture per mode, so the capitals value is ignored.
      return twoModes(9, 25, false);
    default:
      return 1;
  }
}

// Releases the pictures loaded by the bar. m_pbmUserInputMode is left out because it is borrowed
// from the application.
void CWsIndicator::FreeInputModeBitmaps() {
  Free(&m_pbmInputMode);
  Free(&m_pbmInputModeBg);
  Free(&m_pbmInputModeNation);
  Free(&m_pbmInputModeShift);
}

// Takes over the context from DrawTime and deletes it on every path, so the caller must return
// straight after this call.
BOOL CWsIndicator::DrawInputModeIcon(HGC hGC, BOOL bShow) {
  FreeInputModeBitmaps();
  m_pbmInputModeBg = LoadFrom(NV_SI_WINSET_INPUTMODE_BITMAP_FILE, INDI_INPUTMODE_BMP_BG);
  if (m_pbmInputModeBg == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "loadInputModeBmp: m_pbmInputModeBg Bitmap Pointer is Null\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  const WmBitmap* pMode = nullptr;
  // A negative mode selects the application's own picture. If there is none, just the icon
  // background is drawn.
  if (m_iInputMode >= 0) {
    const INT32 index = GetInputModeBmpIndex(m_iLangID, m_iInputMode, m_iCapsMode);
    m_pbmInputMode = LoadFrom(
        index <= 1 ? NV_SI_WINSET_QWERTYINPUTMODE_BITMAP_FILE : NV_SI_WINSET_INPUTMODE_BITMAP_FILE,
        index);
    if (m_pbmInputMode == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "loadInputModeBmp: m_pbmInputMode Bitmap Pointer is Null\n");
      FreeInputModeBitmaps();
      WmDeleteGC(hGC);
      return FALSE;
    }
    pMode = m_pbmInputMode;
  } else {
    pMode = m_pbmUserInputMode;
  }
  WmDrawBitmap(hGC, 0, 0, m_pbmInputModeBg);
  // Modes 7 and 8 start at the left edge, the others 4 pixels in. The picture is centred in
  // height: 16 rows in a bar of 24 start at row 4.
  int x = m_iInputMode == 7 || m_iInputMode == 8 ? 0 : 4;
  if (HasPixels(pMode)) {
    WmDrawBitmap(hGC, x, (GetWindowRect().h - pMode->rectH) / 2, pMode);
    x += pMode->rectW;
  }
  for (WmBitmap* extra : {m_pbmInputModeNation, m_pbmInputModeShift}) {
    if (!HasPixels(extra)) continue;
    WmDrawBitmap(hGC, x, 0, extra);
    x += extra->rectW;
  }
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  FreeInputModeBitmaps();
  return TRUE;
}

BOOL CWsIndicator::DrawTime(BOOL bDraw, BOOL bShow) {
  CWsMain* pMain = MainWindow();
  if (pMain == nullptr) return FALSE;
  int slotX = Shape(MAIN_INDICATOR_TIME_POS);
  if ((pMain->GetWindowStyle() & MAIN_STYLE_TOOLBOX) != 0)
    slotX -= Shape(WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  const int slotW = Shape(MAIN_SEC_INDI_TIME_WIDTH);
  const int barH = GetWindowRect().h;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), slotX, 0, slotW, barH);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "__WsIndicatorDrawTime: Cannot Create GC\n");
    return FALSE;
  }
  // With bDraw FALSE nothing is painted or loaded; what the slot already holds is shown if asked.
  if (!bDraw) {
    if (bShow && IsLcdOn()) WmShowGC(hGC);
    WmDeleteGC(hGC);
    return TRUE;
  }
  PaintBackground(hGC, slotX, slotW);
  // MAIN_INDICATOR_STATUS_IGNORE_EDIT keeps the clock in place even while an editor has set an
  // input mode.
  if (m_bInputMode && !IsStyle(MAIN_INDICATOR_STATUS_IGNORE_EDIT))
    return DrawInputModeIcon(hGC, bShow);

  TmDateTime now = {};
  TmSecondsToDateTime(TmGetLocalTime(), &now);
  const LocTimeFormat format = LocGetDefaultTimeFormat();
  const bool b12 = format == LOC_TF_2h2m2T || format == LOC_TF_h2m2T;
  int hour = now.hour;
  // Midnight and noon both become 12, and 13 becomes 1. AM or PM is chosen further down from the
  // unconverted hour.
  if (b12) hour = hour % 12 == 0 ? 12 : hour % 12;
  // 13:05 in a 12-hour format gives the digits 0, 1, 0, 5.
  const int digits[4] = {hour / 10, hour % 10, now.minute / 10, now.minute % 10};
  // Pictures: AM/PM, hour tens, hour units, colon, minute tens, minute units.
  WmBitmap* pics[6] = {};
  bool ok = true;
  if (b12)
    ok = (pics[0] = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(
              now.hour < 12 ? INDI_BMP_AM : INDI_BMP_PM)) != nullptr;
  // Places 0 and 1 take the hour digits, 2 the colon, and 3 and 4 the minute digits, hence i - 1
  // after the colon. Loading stops at the first failure, and the clock is then not drawn in part.
  for (int i = 0; ok && i < 5; ++i) {
    const INT32 index = i == 2 ? INDI_BMP_COLON : INDI_BMP_DIGIT_0 + digits[i < 2 ? i : i - 1];
    ok = (pics[i + 1] = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(index)) != nullptr;
  }
  BOOL bResult = TRUE;
  if (!ok) {
    SysDebugPrintf(WS_CODE_ERR, "__WsSecIndicatorDrawTime: fail to load bitmap.\n");
    bResult = FALSE;
  } else {
    const int gap = format == LOC_TF_2H2m ? Shape(MAIN_INDICATOR_TIME_GAP_24) : 0;
    auto put = [&](const WmBitmap* p, int x) { WmDrawBitmap(hGC, x, (barH - p->rectH) / 2, p); };
    int x;
    // The touch layout puts AM/PM after the digits, the other one before them. Without AM/PM the
    // second layout starts half a digit in.
    if (pWindowManager->IsTouchScreen()) {
      x = b12 ? Shape(MAIN_INDICATOR_TIME_START_12) : Shape(MAIN_INDICATOR_TIME_START_24);
      for (int i = 1; i < 6; ++i) {
        put(pics[i], x);
        x += pics[i]->rectW + gap;
      }
      if (b12) put(pics[0], x);
    } else {
      if (b12) {
        put(pics[0], 0);
        x = pics[0]->rectW;
      } else {
        x = pics[1]->rectW / 2;
      }
      for (int i = 1; i < 6; ++i) {
        // In this layout the h2m2T format hides a leading zero, but x still advances by its width,
        // so the remaining digits keep their places.
        if (!(i == 1 && digits[0] == 0 && format == LOC_TF_h2m2T)) put(pics[i], x);
        x += pics[i]->rectW + gap;
      }
    }
  }
  // Runs after failure too: pictures that were not loaded are null and are skipped.
  for (WmBitmap*& p : pics) Free(&p);
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  FreeInputModeBitmaps();
  return bResult;
}

// ---- Remaining characters ----------------------------------------------------------------------

BOOL CWsIndicator::DrawRemainByte(BOOL bDraw, BOOL bShow) {
  // In this style the slot is left to the browser, and the call counts as success without touching
  // it.
  if (IsStyle(MAIN_INDICATOR_STATUS_BROWSER_CONTROL)) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "drawRemainByte: getWindowStyle() : MAIN_INDICATOR_STATUS_BROWSER_CONTROL - "
                   "Browser handles clearging indicator rect.\n");
    return TRUE;
  }
  if (IsStyle(MAIN_INDICATOR_STATUS_IGNORE_EDIT)) return TRUE;
  const int x = Shape(MAIN_INDICATOR_RSSI_POS);
  const int w = Shape(MAIN_INDICATOR_RSSI_WIDTH);
  const int barH = GetWindowRect().h;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), x, 0, w, barH);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "draw: Cannot Create GC\n");
    return FALSE;
  }
  // The count of an editor that has been destroyed (with the screen it
  // lay in) is not left in place of the signal bars.
  if (m_szRemainByte[0] != 0 && m_hWinRemainOwner != -1 &&
      !pWindowManager->IsWindowValid(m_hWinRemainOwner)) {
    // Clearing the text lets the next test decide again: a numeric count of 0 or more is still
    // shown, otherwise the signal returns.
    m_szRemainByte[0] = 0;
    m_hWinRemainOwner = -1;
  }
  // A negative number means no count, while 0 is a real count and is shown. This context is
  // deleted before DrawItem opens its own on the slot, and the signal is redrawn whatever bDraw
  // says.
  if (m_szRemainByte[0] == 0 && m_iRemainByte < 0) {
    if (bShow && IsLcdOn()) WmShowGC(hGC);
    WmDeleteGC(hGC);
    return DrawItem(IsStyle(MAIN_INDICATOR_STATUS_DMB) ? INDI_FIXED_DVB : INDI_FIXED_RSSI, TRUE,
                    bShow);
  }
  if (bDraw) {
    WmBitmap* pbm = LoadFrom(NV_SI_WINSET_INPUTMODE_BITMAP_FILE, INDI_INPUTMODE_BMP_REMAINBYTE);
    if (pbm == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "drawRemainByte: fail to load bitmap . \n");
      WmDeleteGC(hGC);
      return FALSE;
    }
    PaintTintedBackground(hGC, x, w);
    WmDrawBitmap(hGC, 0, 0, pbm);
    MCHAR text[12] = {};
    // An editor's text takes precedence over the number. The copies stop at 10 and 11 characters,
    // so the zeroed array of 12 keeps its terminator.
    if (m_szRemainByte[0] != 0) {
      for (int i = 0; i < 10 && m_szRemainByte[i] != 0; ++i) text[i] = m_szRemainByte[i];
    } else {
      char digits[12];
      snprintf(digits, sizeof(digits), "%d", (int)m_iRemainByte);
      for (int i = 0; digits[i] != '\0' && i < 11; ++i) text[i] = (MCHAR)digits[i];
    }
    WmSetFont(hGC, WsGetFont(this, WS_FONT_SECINDI_REMAINBYTE));
    WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_INDICATOR_REMAINBYTE_FG));
    INT32 tw = 0;
    INT32 th = 0;
    WmGetGCTextExtent(hGC, text, &tw, &th);
    // Centred on the picture's width, not the slot's. The + 1 rounds the upper margin up: a text
    // 15 high in a bar of 24 starts at row 5 instead of 4.
    WmDrawText(hGC, (pbm->rectW - tw) / 2, (barH - th + 1) / 2, text);
    RsrcFreeBitmap(pbm);
  }
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Usable rectangle --------------------------------------------------------------------------

BOOL CWsIndicator::DrawBmpInUsableRect(BOOL bDraw, BOOL bShow) {
  // Zeroed so that the error report prints defined values if GetUsableRect fails without filling
  // it.
  WmRect r = {0, 0, 0, 0};
  if (!GetUsableRect(&r)) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsIndicatorDrawBmpInUsableRect: Usable rect invalid. rect.x = %d, rect.w = "
                   "%d\n",
                   (int)r.x, (int)r.w);
    return FALSE;
  }
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), r.x, 0, r.w, GetWindowRect().h);
  if (hGC == -1) return FALSE;
  if (bDraw) {
    PaintTintedBackground(hGC, r.x, r.w);
    // Without a picture the tinted background alone is left, which clears whatever the rectangle
    // held.
    if (HasPixels(m_pbmUsableRect)) WmDrawBitmap(hGC, 0, 0, m_pbmUsableRect);
  }
  if (bShow && IsLcdOn()) WmShowGC(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Picture utilities -------------------------------------------------------------------------

WmBitmap* CWsIndicator::GetOpacityBitmap(WmBitmap* pBitmap, int opacity) {
  // Works on a captured copy, so the source keeps its pixels. A copy that is not 32 bits deep has
  // no alpha to change and is returned as captured.
  if (!HasPixels(pBitmap)) return nullptr;
  WmBitmap* p = WmCaptureBitmapOnBitmapEx(pBitmap, 0, 0, pBitmap->rectW, pBitmap->rectH);
  if (p == nullptr || p->bitsPerPixel != 32 || p->pBits == nullptr) return p;
  // The level is clamped to 0..100 and scaled to 0..255: 50 gives 127, 150 gives 255 and -5 gives
  // 0.
  const UINT32 alpha = (UINT32)((opacity < 0 ? 0 : opacity > 100 ? 100 : opacity) * 255 / 100);
  UINT32* px = static_cast<UINT32*>(p->pBits);
  const UINT32 key = p->colorReplacement & 0x00FFFFFF;
  // Pixels that are already partly transparent keep their alpha. The loop treats the pixels as
  // rectW * rectH consecutive 32-bit values, with no padding between rows.
  for (INT32 i = 0; i < p->rectW * p->rectH; ++i)
    if ((px[i] >> 24) == 0xFF && (px[i] & 0x00FFFFFF) == key) px[i] = (alpha << 24) | key;
  return p;
}

WmBitmap* CWsIndicator::GetColoredPhoneStatusBitmap(HGC hMemGC, int type, WmPoint* pt,
                                                    WmBitmap* pBitmap) {
  if (!REQUIRE_TEXT(CWsIndicatorManager::IsIndicatorTypeValid(type),
                    "m_pIndiManager->IsIndicatorTypeValid(type)"))
    return nullptr;
  // The context is filled with the key colour first, so whatever the icon leaves uncovered is
  // captured in that colour and becomes transparent. An icon pixel of exactly this colour would
  // vanish as well.
  WmSetBgColor(hMemGC, 0xF81F);
  WmSetBgOpacityLevel(hMemGC, 100);
  WmClearGC(hMemGC);
  if (!HasPixels(pBitmap) || pt == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "getColoredPhoneStatusBitmap: bitmap has no pixels\n");
    return nullptr;
  }
  // The icon colour is applied at this draw, so the captured copy holds the final colours. Unlike
  // DrawNFreeIndicatorBitmap, this method does not free pBitmap.
  WmSetReplacementColor(hMemGC, m_iconReplacementColor);
  WmDrawBitmap(hMemGC, pt->x, pt->y, pBitmap);
  WmBitmap* p = WmCaptureBitmapEx(hMemGC, pt->x, pt->y, pBitmap->rectW, pBitmap->rectH);
  if (p != nullptr) {
    // The key must match the colour used for the clear above; change both together.
    p->bUseChromakey = TRUE;
    p->colorChromakey = 0xF81F;
  }
  return p;
}
