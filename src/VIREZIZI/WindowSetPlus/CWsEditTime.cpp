// The time editor (CWsEditTime.h): creation and the style rewrite, the
// value slots and ranges, editing a field digit by digit, checking and
// correcting the values, keys, focus, touches and the numeric keypad. The
// painting is in CWsEditTimeDraw.cpp.
//
// Relies on the widget conventions, the timer adaptor, the touch keypad,
// the window core, the resource manager (strings, window bitmaps, forms),
// the NV manager, the phone status and the application sound service.
#include "CWsEditTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CWsEditTimeVirtualKeypad.h"
#include "CWsKeypad.h"
#include "CWsMain.h"
#include "DevPhoneStatus.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Effect sounds of the editor.
constexpr INT32 EDITTIME_SOUND_TOUCH = 46;
constexpr INT32 EDITTIME_SOUND_KEYPAD = 72;
constexpr UINT16 EDITTIME_KEYPAD_NOTIFY_PASS = 0x0303;  // answered FALSE

// Keypad buttons 49 to 60 and the keys they stand for.
constexpr char kKeypadKeys[] = "123456789*0#";
constexpr INT32 EDITTIME_KEYPAD_FIRST = KEYPAD_1;
constexpr INT32 EDITTIME_KEYPAD_COUNT = 12;

// Display order of the value slots by the first date or time style bit
// set (none: the DATE row); slot 7 is the unused third field of TIME_24H.
struct FieldOrder {
  INT32 styleBit;
  INT32 slot[3];
};
constexpr FieldOrder kFieldOrders[] = {
    {EDITTIME_STYLE_DATE,
     {EDITTIME_VALUE_DATE_DAY, EDITTIME_VALUE_DATE_MONTH, EDITTIME_VALUE_DATE_YEAR}},
    {EDITTIME_STYLE_DATE_MDY,
     {EDITTIME_VALUE_DATE_MONTH, EDITTIME_VALUE_DATE_DAY, EDITTIME_VALUE_DATE_YEAR}},
    {EDITTIME_STYLE_DATE_YDM,
     {EDITTIME_VALUE_DATE_YEAR, EDITTIME_VALUE_DATE_DAY, EDITTIME_VALUE_DATE_MONTH}},
    {EDITTIME_STYLE_DATE_YMD,
     {EDITTIME_VALUE_DATE_YEAR, EDITTIME_VALUE_DATE_MONTH, EDITTIME_VALUE_DATE_DAY}},
    {EDITTIME_STYLE_TIME,
     {EDITTIME_VALUE_TIME_HOUR, EDITTIME_VALUE_TIME_MIN, EDITTIME_VALUE_TIME_AMPM}},
    {EDITTIME_STYLE_TIME_24H,
     {EDITTIME_VALUE_TIME_HOUR, EDITTIME_VALUE_TIME_MIN, EDITTIME_VALUE_DATE_INVALID}},
    {EDITTIME_STYLE_TIME_HMS,
     {EDITTIME_VALUE_TIME_HOUR, EDITTIME_VALUE_TIME_MIN, EDITTIME_VALUE_TIME_SEC}},
};

const FieldOrder& OrderOf(INT32 style) {
  for (const FieldOrder& o : kFieldOrders)
    if ((style & o.styleBit) != 0) return o;
  return kFieldOrders[0];
}

INT32 Digits(INT32 v) {
  if (v == 0) return 1;
  return (INT32)std::floor(std::log10(std::fabs((double)v))) + 1;
}

void ToMText(MCHAR* out, int size, const char* in) {
  int i = 0;
  for (; i < size - 1 && in[i] != '\0'; ++i) out[i] = (MCHAR)(unsigned char)in[i];
  out[i] = 0;
}

INT32 MTextToInt(const MCHAR* s) {
  INT32 v = 0;
  for (; *s != 0; ++s)
    if (*s >= '0' && *s <= '9') v = v * 10 + (*s - '0');
  return v;
}

BOOL MTextEqual(const MCHAR* a, const MCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

void FreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

BOOL IsLeapYear(INT32 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

// The AM or PM text of string resources 333 and 334 (empty when missing).
static void AmPmText(INT32 value, MCHAR* out, int size) {
  const MCHAR* t = RsrcLoadString(value == 0 ? EDITTIME_STR_AM : EDITTIME_STR_PM);
  out[0] = 0;
  if (t != nullptr) WmStrncpy(out, t, size - 1);
  out[size - 1] = 0;
}

// ---- Creation -----------------------------------------------------------------------------

CWsEditTime::CWsEditTime(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect,
                         INT32 fieldNumber)
    : VEZU::CWmWindow(WINDOW_EDITTIME, screen, hParent, "UNKNOWN") {
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  m_pSlideTimer = nullptr;
  m_hWinFocusRelayTarget = -1;
  m_hWinKeypad = -1;
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsEditTime");
  SetWindowStyle(style);
  SetWindowRect(rect);
  if (!Initialize(fieldNumber) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsEditTime::~CWsEditTime() {
  DeleteSlideTimer();
  FreeBitmaps();
  if (m_hWinFocusRelayTarget != -1 && pWindowManager->IsWindowValid(m_hWinFocusRelayTarget))
    pWindowManager->_DestroyWindow(m_hWinFocusRelayTarget, 1, 0, __FILE__, __LINE__);
  m_hWinFocusRelayTarget = -1;
}

CWsEditTime* CWsEditTime::CreateEx(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                                   INT32 fieldNumber, WsListenerVector* pWinListeners) {
  const WmRect rect = {x, y, w, h};
  CWsEditTime* p = WsFinishCreate(
      new CWsEditTime(CWmLibGetScreen(hWinParent), hWinParent, style, rect, fieldNumber),
      pWinListeners);
  if (p == nullptr) return nullptr;
  p->SetColor();
  return p;
}

CWsEditTime* CWsEditTime::Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                                 WsListenerVector* pWinListeners) {
  CWsEditTime* p = CreateEx(hWinParent, style, x, y, w, h, 0, pWinListeners);
  if (p != nullptr && (style & (EDITTIME_STYLE_IP_ADDRESS | EDITTIME_STYLE_WITH_KEYPAD)) != 0)
    p->InvokeKeypad();
  return p;
}

CWsEditTime* CWsEditTime::CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                       INT32 item, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsEditTime, WINDOW_EDITTIME>::CreateInForm(
      hWinParent, dialogId, form, item, nullptr, [&](const WmRect& r) {
        return Create(hWinParent, style, r.x, r.y, r.w, r.h, pWinListeners);
      });
}

CWsEditTime* CWsEditTime::CreateExInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                         INT32 item, INT32 fieldNumber,
                                         WsListenerVector* pWinListeners) {
  return WsCreateInForm(hWinParent, dialogId, form, item, [&](const WmRect& r) {
    return CreateEx(hWinParent, style, r.x, r.y, r.w, r.h, fieldNumber, pWinListeners);
  });
}

BOOL CWsEditTime::Initialize(INT32 fieldNumber) {
  const INT32 s = GetWindowStyle();
  INT32 style = s;
  if ((s & EDITTIME_STYLE_IP_ADDRESS) != 0)
    style = EDITTIME_STYLE_IP_ADDRESS | EDITTIME_STYLE_SEPARATED_FIELD | EDITTIME_STYLE_NORMAL;
  else if ((s & EDITTIME_STYLE_WITH_KEYPAD) != 0)
    style = s | EDITTIME_STYLE_SEPARATED_FIELD | EDITTIME_STYLE_NORMAL;
  else if ((s & EDITTIME_STYLE_POPUPS) != 0)
    style = s | EDITTIME_STYLE_SEPARATED_FIELD;
  SetWindowStyle(style);
  SetBorderType(
      (s & (EDITTIME_STYLE_IP_ADDRESS | EDITTIME_STYLE_WITH_KEYPAD | EDITTIME_STYLE_POPUPS)) == 0
          ? 1
          : 0);

  SetBgColor(WsGetColor(this, WS_COLOR_EDITTIME_FOCUSED_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_WINSET_INNER_TEXT_FOCUSED));
  SetFont(WsGetFont(this, WS_FONT_EDITTIME));
  InitColorInfo();
  AdjustAbsClientRect();

  m_nStartX = m_nStartY = 0;
  m_nEndX = GetClientRect().w;
  m_nSlideTextX = 0;
  m_rcSlideRect = WmRect{0, 0, 0, 0};
  m_pSlideTimer = nullptr;
  m_nLeftTitleWidth = (style & EDITTIME_STYLE_TITLE_LEFT) != 0
                          ? WsGetShape(this, WS_SHAPE_EDITTIME_TITLE_LEFT_WIDTH)
                          : 0;
  m_nCurrentField = 0;
  m_bEditing = FALSE;
  memset(m_mszEditingString, 0, sizeof(m_mszEditingString));
  memset(m_mszOutputString, 0, sizeof(m_mszOutputString));
  memset(m_fieldPosition, 0, sizeof(m_fieldPosition));
  m_rcInputBox = WmRect{0, 0, 0, 0};
  m_bDrawKeypadBg = (s & EDITTIME_STYLE_WITH_KEYPAD) != 0;
  m_hWinKeypad = -1;
  m_pbmNormal = m_pbmFocused = nullptr;
  m_ptNormal = m_ptFocused = WmPoint{0, 0};
  m_pbmKeypadBGNormal = m_pbmKeypadBGNormal_01 = m_pbmKeypadBGFocused = nullptr;
  m_pbmIPFrame = m_pbmIPFrameFocused = m_pbmIPDot = nullptr;
  m_pbmAmPm = m_pbmAmPmFocused = m_pbmYearFrame = m_pbmYearFrameFocused = m_pbmSetDot = nullptr;
  m_hWinFocusRelayTarget = -1;
  memset(m_mszTitleText, 0, sizeof(m_mszTitleText));

  if ((style & EDITTIME_STYLE_TIMES) != 0)
    m_mszSeparator = EDITTIME_DIVISION;
  else if ((style & EDITTIME_STYLE_DATES) != 0)
    m_mszSeparator =
        (style & EDITTIME_STYLE_SEPARATED_FIELD) != 0 ? EDITTIME_SPACE : EDITTIME_SEPARATOR;
  else
    m_mszSeparator = EDITTIME_DOTS;

  if ((style & (EDITTIME_STYLE_DATES | EDITTIME_STYLE_TIMES)) != 0) {
    m_bEx = FALSE;
    m_nFieldNumber = fieldNumber;
  } else {
    m_bEx = TRUE;
    m_nFieldNumber = 4;  // a number row always has four fields
  }
  for (int i = 0; i < EDITTIME_VALUE_COUNT; ++i) {
    m_nDataMinValue[i] = m_bEx ? 0 : -1;
    m_nDataMaxValue[i] = m_bEx ? 255 : -1;
    m_nDataValue[i] = m_nInitialDataValue[i] = 0;
  }
  if ((style & EDITTIME_STYLE_IP_ADDRESS) != 0)
    for (int i = 0; i < 4; ++i) {
      m_nDataMinValue[i] = 0;
      m_nDataMaxValue[i] = 255;
    }
  if ((style & EDITTIME_STYLE_SETUP_WIZARD) != 0)
    SetWindowStyle(style | EDITTIME_STYLE_ALIGN_CENTER | EDITTIME_STYLE_TITLE_TOP);
  return TRUE;
}

void CWsEditTime::InitColorInfo() {
  // The edit field's nine colours of each state.
  static constexpr const WsEditStateColorIds* kIds[EDITTIME_STATE_COUNT] = {
      &kWsEditFocusColorIds, &kWsEditNoFocusColorIds, &kWsEditDisableColorIds,
      &kWsEditSelectColorIds};
  memset(m_colorInfo, 0, sizeof(m_colorInfo));
  for (int i = 0; i < EDITTIME_STATE_COUNT; ++i) {
    const WsEditStateColorIds& k = *kIds[i];
    WsEditTimeColorInfo& c = m_colorInfo[i];
    c.borderBg = WsGetColor(this, k.borderBg);
    c.borderLine = WsGetColor(this, k.borderLine);
    c.titleText = WsGetColor(this, k.titleText);
    c.inputBoxBg = WsGetColor(this, k.inputBoxBg);
    c.inputBoxLine = WsGetColor(this, k.inputBoxLine);
    c.inputBoxLine_Top = WsGetColor(this, k.lineTop);
    c.inputBoxLine_Middle = WsGetColor(this, k.lineMiddle);
    c.inputBoxLine_Bottom = WsGetColor(this, k.lineBottom);
    c.inputText = WsGetColor(this, k.inputText);
    c.borderBgOpacity = c.titleTextOpacity = c.inputBoxBgOpacity = c.inputTextOpacity = 100;
  }
}

BOOL CWsEditTime::Resize() {
  if (HasStyle(EDITTIME_STYLE_SETUP_WIZARD)) {
    SetLeftBorder(WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_LEFT_BORDER));
    SetRightBorder(WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_RIGHT_BORDER));
    SetTopBorder(WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_TOP_BORDER));
    SetBottomBorder(WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_BOTTOM_BORDER));
  } else if (GetBorderType() == 0) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  } else if (GetBorderType() == 1) {
    // Only the bottom border: everything else is laid out from the window.
    SetBottomBorder(WsGetShape(this, WS_SHAPE_EDITTIME_BOTTOM_MARGIN));
  }
  SetColor();
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsEditTime::IsMainFocus() const {
  return CWsLibGetFocusWindowByMain(GetHandle()) == GetHandle();
}

BOOL CWsEditTime::IsFocusedLook() const {
  return IsMainFocus() || HasStyle(EDITTIME_STYLE_FOCUSED);
}

BOOL CWsEditTime::SetColor() {
  const BOOL bPopup = HasStyle(EDITTIME_STYLE_POPUPS);
  SetFgColor(WsGetColor(this, WS_COLOR_WINSET_INNER_TEXT_FOCUSED));
  SetBgColor(WsGetColor(this, IsMainFocus() && bPopup ? WS_COLOR_EDITTIME_FOCUSED_EDITBOX_BG
                                                      : WS_COLOR_EDITTIME_UNFOCUSED_EDITBOX_BG));
  if (!GetEnable()) {
    SetFgColor(WsGetColor(this, WS_COLOR_WINSET_TEXT_DISABLED));
    if (!bPopup) SetBgColor(WsGetColor(this, WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG));
  }
  return TRUE;
}

BOOL CWsEditTime::OnReloadLayout() {
  DeleteSlideTimer();
  m_nSlideTextX = 0;
  WmRect rect;
  if (RsrcFormWindowGetRect(GetHandle(), &rect)) SetWindowRect(rect);
  AdjustAbsClientRect();
  if (m_hWinFocusRelayTarget != -1 && pWindowManager->IsWindowValid(m_hWinFocusRelayTarget))
    pWindowManager->_DestroyWindow(m_hWinFocusRelayTarget, 1, 0, __FILE__, __LINE__);
  m_hWinFocusRelayTarget = -1;
  return TRUE;
}

// ---- Fields and values --------------------------------------------------------------------

INT32 CWsEditTime::GetFieldCount() const {
  if (m_bEx) return m_nFieldNumber;
  const INT32 s = GetWindowStyle();
  if ((s & (EDITTIME_STYLE_DATES | EDITTIME_STYLE_TIME | EDITTIME_STYLE_TIME_HMS)) != 0) return 3;
  if ((s & EDITTIME_STYLE_TIME_24H) != 0) return 2;
  return 0;
}

INT32 CWsEditTime::FieldSlot(INT32 field) const {
  if (field < 0) return EDITTIME_VALUE_DATE_INVALID;
  if (m_bEx) return field < EDITTIME_VALUE_COUNT ? field : EDITTIME_VALUE_DATE_INVALID;
  return field < 3 ? OrderOf(GetWindowStyle()).slot[field] : EDITTIME_VALUE_DATE_INVALID;
}

// The field that shows a slot; 0 when none does.
static INT32 FieldOfSlot(const CWsEditTime* p, INT32 slot) {
  for (INT32 f = 0; f < p->GetFieldCount(); ++f)
    if (p->FieldSlot(f) == slot) return f;
  return 0;
}

BOOL CWsEditTime::IsAmPmField(INT32 field) const {
  return !m_bEx && HasStyle(EDITTIME_STYLE_TIME) && FieldSlot(field) == EDITTIME_VALUE_TIME_AMPM;
}

INT32 CWsEditTime::RangeMin(INT32 slot, INT32 fallback) const {
  return m_nDataMinValue[slot] == -1 ? fallback : m_nDataMinValue[slot];
}
INT32 CWsEditTime::RangeMax(INT32 slot, INT32 fallback) const {
  return m_nDataMaxValue[slot] == -1 ? fallback : m_nDataMaxValue[slot];
}

INT32 CWsEditTime::FullDigitCount(INT32 field) const {
  const INT32 slot = FieldSlot(field);
  if (m_bEx) return Digits(m_nDataMaxValue[slot]);
  if (slot == EDITTIME_VALUE_DATE_YEAR) return 4;
  if (slot == EDITTIME_VALUE_TIME_HOUR && HasStyle(EDITTIME_STYLE_TIME)) return 2;
  if (slot == EDITTIME_VALUE_TIME_HOUR || slot == EDITTIME_VALUE_TIME_MIN) {
    const INT32 a = Digits(RangeMin(slot, 0)), b = Digits(RangeMax(slot, 23));
    return a > b ? a : b;
  }
  return 2;
}

static BOOL SlotOk(INT32 slot) {
  return REQUIRE_TEXT(slot >= 0 && slot < EDITTIME_VALUE_COUNT,
                      "slot >= 0 && slot < EDITTIME_VALUE_COUNT");
}

BOOL CWsEditTime::SetValue(INT32 slot, INT32 value) {
  if (!SlotOk(slot)) return FALSE;
  m_nDataValue[slot] = m_nInitialDataValue[slot] = value;
  return TRUE;
}

BOOL CWsEditTime::GetValue(INT32 slot, INT32* pValue) {
  if (!SlotOk(slot) || !REQUIRE_TEXT(pValue != nullptr, "pValue")) return FALSE;
  FinishEditingMode();
  *pValue = m_nDataValue[slot];
  return TRUE;
}

BOOL CWsEditTime::SetValueRange(INT32 slot, INT32 minValue, INT32 maxValue) {
  if (!SlotOk(slot)) return FALSE;
  m_nDataMinValue[slot] = minValue;
  m_nDataMaxValue[slot] = maxValue;
  CheckAndCorrectData();
  return TRUE;
}

BOOL CWsEditTime::SetYearRange(INT32 minYear, INT32 maxYear) {
  if (!REQUIRE_TEXT(minYear >= 1000 && minYear <= 9999, "( minYear >= 1000 && minYear <= 9999 )"))
    return FALSE;
  if (!REQUIRE_TEXT(maxYear >= 1000 && maxYear <= 9999, "( maxYear >= 1000 && maxYear <= 9999 )"))
    return FALSE;
  // A bound equal to the default is not stored, so the default date clamp
  // (1980-01-06 .. 2030-12-31) stays in force.
  if (minYear != WsGetShape(this, WS_SHAPE_EDITTIME_MIN_YEAR))
    m_nDataMinValue[EDITTIME_VALUE_DATE_YEAR] = minYear;
  if (maxYear != WsGetShape(this, WS_SHAPE_EDITTIME_MAX_YEAR))
    m_nDataMaxValue[EDITTIME_VALUE_DATE_YEAR] = maxYear;
  return TRUE;
}

BOOL CWsEditTime::GetYearRange(INT32* pMinYear, INT32* pMaxYear) {
  if (!REQUIRE_TEXT(pMinYear != nullptr, "pMinYear")) return FALSE;
  if (!REQUIRE_TEXT(pMaxYear != nullptr, "pMaxYear")) return FALSE;
  *pMinYear = m_nDataMinValue[EDITTIME_VALUE_DATE_YEAR];
  *pMaxYear = m_nDataMaxValue[EDITTIME_VALUE_DATE_YEAR];
  return TRUE;
}

BOOL CWsEditTime::SetTitle(const MCHAR* text) {
  if (text == nullptr) return FALSE;
  WmStrncpy(m_mszTitleText, text, EDITTIME_TITLE_SIZE - 1);
  m_mszTitleText[EDITTIME_TITLE_SIZE - 1] = 0;
  return TRUE;
}

BOOL CWsEditTime::GetTitle(MCHAR* buffer) {
  if (buffer == nullptr) return FALSE;
  WmStrncpy(buffer, m_mszTitleText, EDITTIME_TITLE_SIZE - 1);
  return TRUE;
}

BOOL CWsEditTime::SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptFocused,
                            WmBitmap* pbmFocused) {
  m_ptNormal = ptNormal != nullptr ? *ptNormal : WmPoint{0, 0};
  m_ptFocused = ptFocused != nullptr ? *ptFocused : WmPoint{0, 0};
  m_pbmNormal = pbmNormal;
  m_pbmFocused = pbmFocused != nullptr ? pbmFocused : pbmNormal;
  return TRUE;
}

BOOL CWsEditTime::SetLeftTitleWidth(INT32 w) {
  m_nLeftTitleWidth = w;
  return TRUE;
}

BOOL CWsEditTime::GetLeftTitleWidth(INT32* pW) {
  if (pW == nullptr) return FALSE;
  *pW = m_nLeftTitleWidth;
  return TRUE;
}

BOOL CWsEditTime::SetSeparatorChar(MCHAR ch) {
  m_mszSeparator = ch;
  return TRUE;
}

BOOL CWsEditTime::getSeparatorChar(MCHAR* pCh) {
  if (pCh == nullptr) return FALSE;
  *pCh = m_mszSeparator;
  return TRUE;
}

BOOL CWsEditTime::SetInputPosition(INT32 slot, INT32 value, BOOL bZeroPadding) {
  if (!SlotOk(slot)) return FALSE;
  FinishEditingMode();
  m_nCurrentField = FieldOfSlot(this, slot);
  m_bEditing = TRUE;
  memset(m_mszEditingString, 0, sizeof(m_mszEditingString));
  int n = 0;
  const INT32 tens = (value / 10) % 10;
  if (tens != 0 || bZeroPadding) m_mszEditingString[n++] = (MCHAR)('0' + tens);
  m_mszEditingString[n] = (MCHAR)('0' + value % 10);
  return TRUE;
}

BOOL CWsEditTime::SetCurrentPosition(INT32 slot) {
  if (!SlotOk(slot)) return FALSE;
  FinishEditingMode();
  m_nCurrentField = FieldOfSlot(this, slot);
  return TRUE;
}

BOOL CWsEditTime::SetFocusRelayTarget(HWIN hWin) {
  m_hWinFocusRelayTarget = hWin;
  return TRUE;
}

// ---- Editing ------------------------------------------------------------------------------

BOOL CWsEditTime::StartEditingMode() {
  if (m_bEditing) return FALSE;
  m_bEditing = TRUE;
  const INT32 slot = FieldSlot(m_nCurrentField);
  const INT32 v = m_nDataValue[slot];
  char text[EDITTIME_MAX_LENGTH] = {};
  if (m_bEx) {
    char format[16];
    snprintf(format, sizeof(format), "%%%dd", (int)Digits(m_nDataMaxValue[slot]));
    snprintf(text, sizeof(text), format, (int)v);
  } else if (slot == EDITTIME_VALUE_DATE_YEAR) {
    snprintf(text, sizeof(text), "%d", (int)v);
  } else if (IsAmPmField(m_nCurrentField)) {
    AmPmText(v, m_mszEditingString, EDITTIME_MAX_LENGTH);
    return TRUE;
  } else {
    snprintf(text, sizeof(text), "%02d", (int)v);
  }
  ToMText(m_mszEditingString, EDITTIME_MAX_LENGTH, text);
  return TRUE;
}

void CWsEditTime::StoreEditingString() {
  if (m_mszEditingString[0] == 0) return;
  const INT32 slot = FieldSlot(m_nCurrentField);
  if (m_bEx) {
    m_nDataValue[slot] = MTextToInt(m_mszEditingString);
  } else if (IsAmPmField(m_nCurrentField)) {
    MCHAR am[EDITTIME_MAX_LENGTH];
    AmPmText(0, am, EDITTIME_MAX_LENGTH);
    m_nDataValue[slot] = MTextEqual(m_mszEditingString, am) ? 0 : 1;
  } else if (slot == EDITTIME_VALUE_DATE_YEAR && WmStrlen(m_mszEditingString) <= 3) {
    m_nDataValue[slot] = 2000 + MTextToInt(m_mszEditingString);
  } else {
    m_nDataValue[slot] = MTextToInt(m_mszEditingString);
  }
}

BOOL CWsEditTime::FinishEditingMode() {
  if (!m_bEditing) return FALSE;
  StoreEditingString();
  CheckAndCorrectData();
  m_bEditing = FALSE;
  memset(m_mszEditingString, 0, sizeof(m_mszEditingString));
  return TRUE;
}

void CWsEditTime::PaddedEditingString(MCHAR* out, int size) const {
  WmStrncpy(out, m_mszEditingString, size - 1);
  out[size - 1] = 0;
  int n = WmStrlen(out);
  const INT32 full = FullDigitCount(m_nCurrentField);
  while (n < full && n < size - 1) out[n++] = EDITTIME_SPACE;
  out[n] = 0;
}

static INT32 Clamp(INT32 v, INT32 lo, INT32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

BOOL CWsEditTime::CheckAndCorrectData() {
  INT32* v = m_nDataValue;
  if (m_bEx) {
    for (INT32 i = 0; i < m_nFieldNumber && i < EDITTIME_VALUE_COUNT; ++i)
      v[i] = Clamp(v[i], m_nDataMinValue[i], m_nDataMaxValue[i]);
    return TRUE;
  }
  const INT32 s = GetWindowStyle();
  if ((s & EDITTIME_STYLE_DATES) != 0) {
    INT32& y = v[EDITTIME_VALUE_DATE_YEAR];
    INT32& m = v[EDITTIME_VALUE_DATE_MONTH];
    INT32& d = v[EDITTIME_VALUE_DATE_DAY];
    const INT32 defMin = WsGetShape(this, WS_SHAPE_EDITTIME_MIN_YEAR);
    const INT32 defMax = WsGetShape(this, WS_SHAPE_EDITTIME_MAX_YEAR);
    y = Clamp(y, RangeMin(EDITTIME_VALUE_DATE_YEAR, defMin),
              RangeMax(EDITTIME_VALUE_DATE_YEAR, defMax));
    m = Clamp(m, 1, 12);
    d = Clamp(d, 1, 31);
    if (m_nDataMinValue[EDITTIME_VALUE_DATE_YEAR] == -1) {
      // The platform's clock holds dates from 1980-01-06 to 2030-12-31.
      if (y <= 1980) {
        y = 1980;
        if (m <= 1) {
          m = 1;
          if (d < 6) d = 6;
        }
      } else if (y >= 2030) {
        y = 2030;
        if (m > 11) m = 12;
      }
    }
    if (d > 28) {
      INT32 last = 31;
      if (m == 2)
        last = IsLeapYear(y) ? 29 : 28;
      else if (m == 4 || m == 6 || m == 9 || m == 11)
        last = 30;
      if (d > last) d = last;
    }
  } else if ((s & EDITTIME_STYLE_TIMES) != 0) {
    INT32& h = v[EDITTIME_VALUE_TIME_HOUR];
    if ((s & EDITTIME_STYLE_TIME) != 0) {
      if (h < 1 || h > 12) h = 12;
    } else {
      h = Clamp(h, RangeMin(EDITTIME_VALUE_TIME_HOUR, 0), RangeMax(EDITTIME_VALUE_TIME_HOUR, 23));
      if ((s & EDITTIME_STYLE_TIME_HMS) != 0)
        v[EDITTIME_VALUE_TIME_SEC] = Clamp(v[EDITTIME_VALUE_TIME_SEC], 0, 59);
    }
    v[EDITTIME_VALUE_TIME_MIN] =
        Clamp(v[EDITTIME_VALUE_TIME_MIN], RangeMin(EDITTIME_VALUE_TIME_MIN, 0),
              RangeMax(EDITTIME_VALUE_TIME_MIN, 59));
  }
  return TRUE;
}

BOOL CWsEditTime::ShiftCurrentField(INT32 direction) {
  if (direction == EDITTIME_MOVE_LEFT) {
    if (m_nCurrentField > 0) --m_nCurrentField;
  } else if (direction == EDITTIME_MOVE_RIGHT) {
    if (m_nCurrentField < GetFieldCount() - 1) ++m_nCurrentField;
  } else {
    NEVER_GET_HERE();
    return FALSE;
  }
  return TRUE;
}

// ---- Keys ---------------------------------------------------------------------------------

void CWsEditTime::Redraw() {
  m_bDrawKeypadBg = FALSE;
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(GetHandle());
}

BOOL CWsEditTime::KeyPressed(WmState*, const WmEvent& event) {
  if (HasStyle(EDITTIME_STYLE_NO_CURSOR)) return TRUE;
  const UINT16 key = event.key.keyCode;
  const BOOL bAmPm = IsAmPmField(m_nCurrentField);
  if (key == VK_HP_CLEAR) {
    if (!bAmPm) {
      if (!m_bEditing) {
        StartEditingMode();
        const int n = WmStrlen(m_mszEditingString);
        if (n > 0) m_mszEditingString[n - 1] = 0;
      } else if (m_mszEditingString[0] != 0) {
        m_mszEditingString[WmStrlen(m_mszEditingString) - 1] = 0;
      } else if (m_nCurrentField == 0) {
        const HWIN hWin = GetHandle();
        pWindowManager->NotifyWindow(hWin, hWin, EDITTIME_NOTIFY_BACK, 0, 0, nullptr);
        return TRUE;  // the application usually leaves the screen: no redraw
      }
    }
  } else if ((key == VK_HP_SPACE || key == VK_HP_ENTER) && bAmPm) {
    StartEditingMode();
    MCHAR am[EDITTIME_MAX_LENGTH];
    AmPmText(0, am, EDITTIME_MAX_LENGTH);
    AmPmText(MTextEqual(m_mszEditingString, am) ? 1 : 0, m_mszEditingString, EDITTIME_MAX_LENGTH);
  } else if (key >= VK_HP_0 && key <= VK_HP_9) {
    if (!bAmPm) {
      if (!m_bEditing) {
        m_bEditing = TRUE;
        memset(m_mszEditingString, 0, sizeof(m_mszEditingString));
      }
      const int n = WmStrlen(m_mszEditingString);
      if (n < EDITTIME_MAX_LENGTH - 1) {
        m_mszEditingString[n] = (MCHAR)key;
        m_mszEditingString[n + 1] = 0;
      }
      if (WmStrlen(m_mszEditingString) >= FullDigitCount(m_nCurrentField)) {
        FinishEditingMode();
        ShiftCurrentField(EDITTIME_MOVE_RIGHT);
      }
    }
  } else if (key == VK_HP_LEFT) {
    FinishEditingMode();
    ShiftCurrentField(EDITTIME_MOVE_LEFT);
  } else if (key == VK_HP_RIGHT) {
    if (!bAmPm) {
      FinishEditingMode();
      ShiftCurrentField(EDITTIME_MOVE_RIGHT);
    }
  }
  Redraw();
  return TRUE;
}

BOOL CWsEditTime::KeyLongPressed(WmState*, const WmEvent& event) {
  if (HasStyle(EDITTIME_STYLE_NO_CURSOR)) return TRUE;
  if (event.key.keyCode == VK_HP_CLEAR) {
    StartEditingMode();
    memset(m_mszEditingString, 0, sizeof(m_mszEditingString));
    Redraw();
  }
  return TRUE;
}

// ---- Focus --------------------------------------------------------------------------------

BOOL CWsEditTime::FocusIn(WmState*, const WmEvent& event) {
  if (event.focus.bFocus) {
    m_nSlideTextX = 0;
    if (m_hWinFocusRelayTarget != -1 && pWindowManager->IsWindowValid(m_hWinFocusRelayTarget))
      pWindowManager->_SetFocusWindow(m_hWinFocusRelayTarget, __FILE__, __LINE__);
  } else {
    FinishEditingMode();
    if (!HasStyle(EDITTIME_STYLE_WITH_KEYPAD)) m_nCurrentField = 0;
    DeleteSlideTimer();
  }
  SetColor();
  return TRUE;
}

BOOL CWsEditTime::FocusOut(WmState* pState, const WmEvent& event) { return FocusIn(pState, event); }

// ---- Touch --------------------------------------------------------------------------------

INT32 CWsEditTime::GetFieldIndexFromTouchPoint(INT32 x, INT32 y) const {
  const INT32 n = GetFieldCount();
  if (n <= 0) return -1;
  if (y < m_fieldPosition[0].y1 - EDITTIME_TOUCH_ABOVE || y > m_fieldPosition[0].y2) return -1;
  const INT32 winW = GetWindowRect().w;
  for (INT32 f = 0; f < n && f < EDITTIME_VALUE_COUNT; ++f) {
    INT32 left =
        m_fieldPosition[f].x1 - (f == 0 ? EDITTIME_TOUCH_OUTER_WIDEN : EDITTIME_TOUCH_INNER_WIDEN);
    INT32 right = m_fieldPosition[f].x2 +
                  (f == n - 1 ? EDITTIME_TOUCH_OUTER_WIDEN : EDITTIME_TOUCH_INNER_WIDEN);
    if (f == 0 && left < 0) left = 0;
    if (f == n - 1 && right > winW) right = winW;
    if (x >= left && x <= right) return f;
  }
  return -1;
}

BOOL CWsEditTime::TouchIndicated(WmState*, const WmEvent&) {
  if (!HasStyle(EDITTIME_STYLE_NO_CURSOR))
    __AppSndPlayEffectSound(EDITTIME_SOUND_TOUCH, nullptr, nullptr, FALSE);
  return TRUE;
}

BOOL CWsEditTime::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  return TouchPressed(pState, event);
}

BOOL CWsEditTime::TouchReleased(WmState* pState, const WmEvent& event) {
  if (HasStyle(EDITTIME_STYLE_NO_CURSOR)) return TRUE;
  // Touch points arrive relative to the window.
  const WmRect& r = GetWindowRect();
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  if (x < 0 || y < 0 || x >= r.w || y >= r.h) return FALSE;
  CallNextListener(pState, event);
  if (!pWindowManager->IsWindowValid(GetHandle())) return TRUE;
  const BOOL bFocused = IsMainFocus();
  if (!((bFocused && PhsGetStatus(PS_LCDTYPE) == 1) || HasStyle(EDITTIME_STYLE_SEPARATED_FIELD)))
    return TRUE;
  const INT32 sx = event.touch.startX, sy = event.touch.startY;
  const INT32 pressField = GetFieldIndexFromTouchPoint(sx, sy);
  const INT32 releaseField = GetFieldIndexFromTouchPoint(x, y);
  if (pressField != -1 && pressField == m_nCurrentField) {
    if (IsAmPmField(m_nCurrentField)) {
      if (!m_bEditing) StartEditingMode();
      MCHAR am[EDITTIME_MAX_LENGTH];
      AmPmText(0, am, EDITTIME_MAX_LENGTH);
      AmPmText(MTextEqual(m_mszEditingString, am) ? 1 : 0, m_mszEditingString, EDITTIME_MAX_LENGTH);
    }
    FinishEditingMode();
    CheckAndCorrectData();
    Redraw();
  } else if (pressField != -1 && pressField == releaseField) {
    FinishEditingMode();
    m_nCurrentField = pressField;
    Redraw();
  }
  return TRUE;
}

// ---- Window events ------------------------------------------------------------------------

BOOL CWsEditTime::Show(WmState*, const WmEvent&) {
  CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(GetHandle()));
  if (pMain == nullptr) return FALSE;
  return pMain->ShowMainSoftKeyForEdit();
}

BOOL CWsEditTime::Notify(WmState* pState, const WmEvent& event) {
  const HWIN hWinEditTime = GetHandle();
  _SysSaveAssertMsg("hWinEditTime = %d\n", (int)hWinEditTime);
  if (!REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWinEditTime),
                    "pWindowManager->VerifyWindowInstance(hWinEditTime)"))
    return FALSE;
  const WmNotifyEvent& n = event.notify;
  const BOOL bFromKeypad = m_hWinKeypad != -1 && (HWIN)n.hSrcWindow == m_hWinKeypad;
  if (bFromKeypad && n.nType == EV_TOUCH_PRESSED && (INT32)n.param1 >= EDITTIME_KEYPAD_FIRST &&
      (INT32)n.param1 < EDITTIME_KEYPAD_FIRST + EDITTIME_KEYPAD_COUNT) {
    __AppSndPlayEffectSound(EDITTIME_SOUND_KEYPAD, nullptr, nullptr, FALSE);
    WmEvent key = {};
    key.key.type = EV_KEY_PRESSED;
    key.key.hDestWindow = hWinEditTime;
    key.key.keyCode = (UINT16)kKeypadKeys[(INT32)n.param1 - EDITTIME_KEYPAD_FIRST];
    return KeyPressed(pState, key);
  }
  if (bFromKeypad && n.nType == EV_TOUCH_RELEASED) {
    AppSndPlayVib(1);
    return TRUE;
  }
  if (n.nType == EDITTIME_KEYPAD_NOTIFY_PASS) return FALSE;
  return CallNextListener(pState, event);
}

BOOL CWsEditTime::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Keypad and bitmaps -------------------------------------------------------------------

void CWsEditTime::InvokeKeypad() {
  LoadBitmap();
  const INT32 kh = WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_4_ROW_EX);
  const WmRect r = GetWindowRect();
  CWsKeypad* pKeypad =
      CWsKeypad::Create(GetHandle(), KEYPAD_3X4EX, 0, r.h - kh, r.w, kh, nullptr, GetHandle());
  if (pKeypad == nullptr) return;
  m_hWinKeypad = pKeypad->GetHandle();
  LabelKeypad();
  pKeypad->KeyEnableWindow(TRUE);
}

void CWsEditTime::LabelKeypad() {
  CWsKeypad* pKeypad = static_cast<CWsKeypad*>(CWmLibGetWindow(m_hWinKeypad));
  if (pKeypad == nullptr || pKeypad->GetWindowType() != WINDOW_KEYPAD) return;
  if (m_pbmKeypadBGNormal == nullptr || m_pbmKeypadBGNormal_01 == nullptr ||
      m_pbmKeypadBGFocused == nullptr)
    SysDebugPrintf(WS_CODE_ERR, "KeyPadLoadBitmaps: Bitmap Load Failed\n");
  // The keypad's digits are written in the set-up wizard's message font.
  const HFNT hFont = WsGetFont(this, WS_FONT_MESSAGEBOX_SETUP_WIZARD);
  for (INT32 i = 0; i < EDITTIME_KEYPAD_COUNT; ++i) {
    // The keypad addresses its keys by position; each reports KEYPAD_1 + i.
    const INT32 index = i;
    const MCHAR caption[2] = {(MCHAR)kKeypadKeys[i], 0};
    // The background is the key's title picture, the digit its contents.
    pKeypad->SetButtonInfo(index, nullptr, caption,
                           i < 3 ? m_pbmKeypadBGNormal : m_pbmKeypadBGNormal_01,
                           m_pbmKeypadBGFocused, nullptr, nullptr);
    pKeypad->SetButtonTextFont(index, hFont, FALSE);
    pKeypad->SetButtonTextSelectedFont(index, hFont, FALSE);
    if (kKeypadKeys[i] == '*' || kKeypadKeys[i] == '#') pKeypad->SetButtonEnabled(index, FALSE);
  }
}

void CWsEditTime::FreeBitmaps() {
  FreeBitmap(m_pbmKeypadBGNormal);
  FreeBitmap(m_pbmKeypadBGNormal_01);
  FreeBitmap(m_pbmKeypadBGFocused);
  FreeBitmap(m_pbmIPFrame);
  FreeBitmap(m_pbmIPFrameFocused);
  FreeBitmap(m_pbmIPDot);
  FreeBitmap(m_pbmAmPm);
  FreeBitmap(m_pbmAmPmFocused);
  FreeBitmap(m_pbmYearFrame);
  FreeBitmap(m_pbmYearFrameFocused);
  FreeBitmap(m_pbmSetDot);
}

BOOL CWsEditTime::LoadBitmap() {
  FreeBitmaps();
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITTIME_BITMAP_FILE, path);
  if (path[0] == '\0') return FALSE;
  const BOOL bPopup = HasStyle(EDITTIME_STYLE_POPUPS);
  const BOOL bTheme4 = NvGetInt(NV_SI_MY_THEME_STYLE) == 4;
  // Indexes: number frame, focused; dot; small frame, focused; year frame,
  // focused; keypad normal, normal_01, focused; separator dot (-1 none).
  struct Set {
    INT32 ip, ipF, dot, small, smallF, year, yearF, kN, kN1, kF, sep;
  };
  Set s = bPopup ? Set{14, 15, -1, 16, 17, 18, 19, -1, -1, -1, 24}
                 : Set{3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 23};
  if (bTheme4) {
    if (bPopup) {
      s.ipF = 20;
      s.smallF = 21;
      s.yearF = 22;
    } else {
      s.ipF = 11;
      s.smallF = 12;
      s.yearF = 13;
      s.kF = 10;
    }
  }
  auto load = [&](INT32 i) { return i < 0 ? nullptr : _RsrcLoadWindowBitmap(path, i); };
  m_pbmIPFrame = load(s.ip);
  m_pbmIPFrameFocused = load(s.ipF);
  m_pbmIPDot = load(s.dot);
  m_pbmAmPm = load(s.small);
  m_pbmAmPmFocused = load(s.smallF);
  m_pbmYearFrame = load(s.year);
  m_pbmYearFrameFocused = load(s.yearF);
  m_pbmKeypadBGNormal = load(s.kN);
  m_pbmKeypadBGNormal_01 = load(s.kN1);
  m_pbmKeypadBGFocused = load(s.kF);
  m_pbmSetDot = load(s.sep);
  return TRUE;
}

// ---- Title slide and the full-screen keypad ------------------------------------------------

void CWsEditTime::DeleteSlideTimer() {
  delete m_pSlideTimer;
  m_pSlideTimer = nullptr;
}

BOOL CWsEditTime::InvokeVirtualKeypad(HWIN hWinEditTime) {
  if (hWinEditTime != GetHandle() || !IsMainFocus() || HasStyle(EDITTIME_STYLE_SEPARATED_FIELD))
    return FALSE;
  if (m_hWinFocusRelayTarget != -1 && pWindowManager->IsWindowValid(m_hWinFocusRelayTarget))
    pWindowManager->_DestroyWindow(m_hWinFocusRelayTarget, 1, 0, __FILE__, __LINE__);
  m_hWinFocusRelayTarget = -1;
  const HWIN hParent = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
  pWindowManager->NotifyWindow(GetHandle(), hParent, EDITTIME_NOTIFY_VKEYPAD_PRECHECK, 0, 0,
                               nullptr);
  if (!pWindowManager->IsWindowValid(hWinEditTime)) return TRUE;
  m_hWinFocusRelayTarget = CWsEditTimeVirtualKeypad::CreateEditTimeVirtualKeypad(hWinEditTime);
  return TRUE;
}
