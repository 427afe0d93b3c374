// CWsEditTime: the time editor (WINDOW_EDITTIME, class name "CWsEditTime"),
// a row of numeric fields for a time (hour, minute, second, AM/PM), a date
// (day, month, year in one of four orders) or a short row of numbers such
// as an IP address. The user walks the fields with the left and right keys
// or by touch and types digits into the current field; a field is checked
// and corrected (clamped into its range, the day into its month) as soon
// as it is left. It can carry a title (left of or above the box), draw each
// field in a frame of its own, and come with a numeric touch keypad.
//
// Digits go straight into an editing string: there is no input engine.
// Value slots are WsEditTimeValue; fields are the slots in display order
// (FieldSlot), which the style chooses.
//
// Relies on the widget conventions (WsWidget.h), the timer adaptor, the
// touch keypad (CWsKeypad), the window core, the graphics core, the resource
// manager (strings, window bitmaps, forms), the NV manager, the phone status
// and the application sound service.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsEditInputBox.h"
#include "WsListeners.h"
#include "WsWidget.h"

// A field's touch area: left x, top y, right x, bottom y.
struct WmBox {
  INT32 x1;
  INT32 y1;
  INT32 x2;
  INT32 y2;
};

// Value slots.
enum WsEditTimeValue : INT32 {
  EDITTIME_VALUE_TIME_HOUR = 0,
  EDITTIME_VALUE_TIME_MIN = 1,
  EDITTIME_VALUE_TIME_SEC = 2,
  EDITTIME_VALUE_TIME_AMPM = 3,  // 0 AM, 1 PM
  EDITTIME_VALUE_DATE_YEAR = 4,
  EDITTIME_VALUE_DATE_MONTH = 5,
  EDITTIME_VALUE_DATE_DAY = 6,
  EDITTIME_VALUE_DATE_INVALID = 7,
  EDITTIME_VALUE_COUNT = 8,
};

// Colour states of the colour table.
enum WsEditTimeState : INT32 {
  EDITTIME_STATE_FOCUSED = 0,
  EDITTIME_STATE_UNFOCUSED = 1,
  EDITTIME_STATE_DISABLED = 2,
  EDITTIME_STATE_SELECTED = 3,
  EDITTIME_STATE_COUNT = 4,
};

enum WsEditTimeMove : INT32 {
  EDITTIME_MOVE_LEFT = 0,
  EDITTIME_MOVE_RIGHT = 1,
};

constexpr INT32 EDITTIME_STYLE_DATE = 0x00000001;  // day, month, year
constexpr INT32 EDITTIME_STYLE_DATE_MDY = 0x00000002;
constexpr INT32 EDITTIME_STYLE_DATE_YDM = 0x00000004;
constexpr INT32 EDITTIME_STYLE_DATE_YMD = 0x00000008;
constexpr INT32 EDITTIME_STYLE_TIME = 0x00000010;  // 12 hours with AM/PM
constexpr INT32 EDITTIME_STYLE_TIME_24H = 0x00000020;
constexpr INT32 EDITTIME_STYLE_TIME_HMS = 0x00000040;
constexpr INT32 EDITTIME_STYLE_NORMAL = 0x00000080;
constexpr INT32 EDITTIME_STYLE_TITLE_LEFT = 0x00000100;
constexpr INT32 EDITTIME_STYLE_TITLE_TOP = 0x00000200;
constexpr INT32 EDITTIME_STYLE_POPUP_NORMAL = 0x00000400;
constexpr INT32 EDITTIME_STYLE_POPUP_TITLE_TOP = 0x00000800;
constexpr INT32 EDITTIME_STYLE_POPUP_TITLE_LEFT = 0x00001000;
constexpr INT32 EDITTIME_STYLE_NOBORDER = 0x00002000;
constexpr INT32 EDITTIME_STYLE_FOCUSED = 0x00004000;    // drawn as focused always
constexpr INT32 EDITTIME_STYLE_NO_CURSOR = 0x00008000;  // display only
constexpr INT32 EDITTIME_STYLE_ALIGN_CENTER = 0x00010000;
constexpr INT32 EDITTIME_STYLE_ALIGN_RIGHT = 0x00020000;
constexpr INT32 EDITTIME_STYLE_TITLE_ALIGN_CENTER = 0x00040000;
constexpr INT32 EDITTIME_STYLE_TITLE_ALIGN_RIGHT = 0x00080000;
constexpr INT32 EDITTIME_STYLE_SETUP_WIZARD = 0x00100000;
constexpr INT32 EDITTIME_STYLE_NO_ZERO_PADDING = 0x00200000;
constexpr INT32 EDITTIME_STYLE_SEPARATED_FIELD = 0x00400000;  // each field in its own frame
constexpr INT32 EDITTIME_STYLE_IP_ADDRESS = 0x00800000;
constexpr INT32 EDITTIME_STYLE_WITH_KEYPAD = 0x01000000;
constexpr INT32 EDITTIME_STYLE_INPUTBOX = 0x02000000;

constexpr INT32 EDITTIME_STYLE_DATES = EDITTIME_STYLE_DATE | EDITTIME_STYLE_DATE_MDY |
                                       EDITTIME_STYLE_DATE_YDM | EDITTIME_STYLE_DATE_YMD;
constexpr INT32 EDITTIME_STYLE_TIMES =
    EDITTIME_STYLE_TIME | EDITTIME_STYLE_TIME_24H | EDITTIME_STYLE_TIME_HMS;
constexpr INT32 EDITTIME_STYLE_POPUPS =
    EDITTIME_STYLE_POPUP_NORMAL | EDITTIME_STYLE_POPUP_TITLE_TOP | EDITTIME_STYLE_POPUP_TITLE_LEFT;

constexpr MCHAR EDITTIME_DIVISION = 0x003A;  // ":"
constexpr MCHAR EDITTIME_DOTS = 0x002E;      // "."
constexpr MCHAR EDITTIME_PUNTO = 0x002E;
constexpr MCHAR EDITTIME_SEPARATOR = 0x002F;  // "/"
constexpr MCHAR EDITTIME_SPACE = 0x0020;
constexpr MCHAR EDITTIME_ZERO = 0x0030;

constexpr int EDITTIME_MAX_LENGTH = 39;   // cells of the displayed row and the editing string
constexpr int EDITTIME_TITLE_SIZE = 128;  // cells of the title (127 characters)
constexpr UINT32 EDITTIME_SLIDE_PERIOD_MS = 200;
constexpr INT32 EDITTIME_SLIDE_STEP = 2;

constexpr UINT16 EDITTIME_NOTIFY_BACK = WsNotifyCode(EDITTIME_NOTIFY_BASE, 1);
constexpr UINT16 EDITTIME_NOTIFY_VKEYPAD_PRECHECK = WsNotifyCode(EDITTIME_NOTIFY_BASE, 2);
static_assert(EDITTIME_NOTIFY_BACK == 0x0A01 && EDITTIME_NOTIFY_VKEYPAD_PRECHECK == 0x0A02);

// String resources of the field names and the AM/PM texts.
constexpr INT32 EDITTIME_STR_SECOND = 324;
constexpr INT32 EDITTIME_STR_MINUTE = 326;
constexpr INT32 EDITTIME_STR_HOUR = 330;
constexpr INT32 EDITTIME_STR_AM = 333;
constexpr INT32 EDITTIME_STR_PM = 334;
constexpr INT32 EDITTIME_STR_DAY = 335;
constexpr INT32 EDITTIME_STR_MONTH = 342;
constexpr INT32 EDITTIME_STR_YEAR = 345;

// Hit-testing of touches: how far above a field a touch still counts, and
// how much each field's span grows towards a neighbour and at the row ends.
constexpr INT32 EDITTIME_TOUCH_ABOVE = 30;
constexpr INT32 EDITTIME_TOUCH_INNER_WIDEN = 7;
constexpr INT32 EDITTIME_TOUCH_OUTER_WIDEN = 37;

// The colour set of one state: the edit field's.
using WsEditTimeColorInfo = WsEditColorInfo;

class CWsEditTime : public VEZU::CWmWindow,
                    public CWsKeyListener,
                    public CWsFocusListener,
                    public CWsWindowListener,
                    public CWsTouchListener,
                    public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsEditTime* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                             WsListenerVector* pWinListeners = nullptr);
  static CWsEditTime* CreateEx(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                               INT32 fieldNumber, WsListenerVector* pWinListeners = nullptr);
  static CWsEditTime* CreateInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                   INT32 item, WsListenerVector* pWinListeners = nullptr);
  static CWsEditTime* CreateExInForm(HWIN hWinParent, INT32 style, INT32 dialogId, INT32 form,
                                     INT32 item, INT32 fieldNumber,
                                     WsListenerVector* pWinListeners = nullptr);

  CWsEditTime(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect, INT32 fieldNumber);
  ~CWsEditTime() override;

  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  BOOL Initialize(INT32 fieldNumber);
  BOOL Resize();
  BOOL SetColor();

  // Values by slot (the ...ByPosition twins are the same operations).
  BOOL SetValue(INT32 slot, INT32 value);
  BOOL SetByPosition(INT32 slot, INT32 value) { return SetValue(slot, value); }
  BOOL GetValue(INT32 slot, INT32* pValue);
  BOOL GetByPosition(INT32 slot, INT32* pValue) { return GetValue(slot, pValue); }
  BOOL SetValueRange(INT32 slot, INT32 minValue, INT32 maxValue);
  BOOL SetRangeByPosition(INT32 slot, INT32 minValue, INT32 maxValue) {
    return SetValueRange(slot, minValue, maxValue);
  }
  BOOL SetYearRange(INT32 minYear, INT32 maxYear);
  BOOL GetYearRange(INT32* pMinYear, INT32* pMaxYear);
  BOOL SetTitle(const MCHAR* text);
  BOOL GetTitle(MCHAR* buffer);
  BOOL SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptFocused,
                 WmBitmap* pbmFocused);
  BOOL SetLeftTitleWidth(INT32 w);
  BOOL GetLeftTitleWidth(INT32* pW);
  BOOL SetSeparatorChar(MCHAR ch);
  BOOL getSeparatorChar(MCHAR* pCh);
  BOOL SetInputPosition(INT32 slot, INT32 value, BOOL bZeroPadding);
  BOOL SetCurrentPosition(INT32 slot);
  BOOL SetFocusRelayTarget(HWIN hWin);
  HWIN GetFocusRelayTarget() const { return m_hWinFocusRelayTarget; }
  BOOL IsEditingMode() const { return m_bEditing; }
  BOOL FinishEditingMode();
  BOOL StartEditingMode();
  BOOL InvokeVirtualKeypad(HWIN hWinEditTime);

  // Read access for the flat functions and tests.
  INT32 GetCurrentField() const { return m_nCurrentField; }
  INT32 GetFieldCount() const;
  INT32 FieldSlot(INT32 field) const;
  INT32 FullDigitCount(INT32 field) const;
  BOOL IsNumberRow() const { return m_bEx; }
  MCHAR GetSeparator() const { return m_mszSeparator; }
  const MCHAR* GetEditingString() const { return m_mszEditingString; }
  const MCHAR* GetOutputString() const { return m_mszOutputString; }
  HWIN GetKeypadWindow() const { return m_hWinKeypad; }
  const WmRect& GetInputBox() const { return m_rcInputBox; }
  const WsEditTimeColorInfo& GetColorInfo(INT32 state) const { return m_colorInfo[state]; }
  const WmBox& GetFieldBox(INT32 field) const { return m_fieldPosition[field]; }
  INT32 GetFieldIndexFromTouchPoint(INT32 x, INT32 y) const;
  BOOL CheckAndCorrectData();
  BOOL ShiftCurrentField(INT32 direction);

 private:
  BOOL HasStyle(INT32 bits) const { return (GetWindowStyle() & bits) != 0; }
  BOOL IsAmPmField(INT32 field) const;
  BOOL IsFocusedLook() const;
  BOOL IsMainFocus() const;
  INT32 RangeMin(INT32 slot, INT32 fallback) const;
  INT32 RangeMax(INT32 slot, INT32 fallback) const;
  void StoreEditingString();
  void PaddedEditingString(MCHAR* out, int size) const;
  void FieldText(INT32 field, MCHAR* out, int size, BOOL bSeparated) const;
  void InvokeKeypad();
  void LabelKeypad();
  BOOL LoadBitmap();
  void FreeBitmaps();
  void DeleteSlideTimer();
  void Redraw();
  void InitColorInfo();

  // Drawing (CWsEditTimeDraw.cpp).
  BOOL DrawBorder(HGC hGC, BOOL bFocused);
  void DrawEditBox(HGC hGC, BOOL bFocused);
  void DrawTitle(HGC hGC, INT32 x, INT32 y, INT32 room, BOOL bFocused);
  void MakeOutputStringAndDraw(HGC hGC, BOOL bFocused);
  void BuildOutputString(BOOL bFocused);
  BOOL DrawForSeparated(HGC hGC, BOOL bFocused);
  void DrawSlideTitle(HGC hGC, BOOL bAdvance);
  COLOR TitleColor(BOOL bFocused) const;

 public:
  INT32 m_nStartX;
  INT32 m_nStartY;
  INT32 m_nEndX;
  INT32 m_nLeftTitleWidth;
  WmRect m_rcInputBox;
  WmBox m_fieldPosition[EDITTIME_VALUE_COUNT];
  MCHAR m_mszOutputString[EDITTIME_MAX_LENGTH];
  MCHAR m_mszEditingString[EDITTIME_MAX_LENGTH];
  BOOL m_bEditing;
  MCHAR m_mszTitleText[EDITTIME_TITLE_SIZE];
  INT32 m_nSlideTextX;
  WmRect m_rcSlideRect;
  CWsTimerAdaptor* m_pSlideTimer;
  WmBitmap* m_pbmNormal;
  WmBitmap* m_pbmFocused;
  WmPoint m_ptNormal;
  WmPoint m_ptFocused;
  HWIN m_hWinFocusRelayTarget;
  BOOL m_bDrawKeypadBg;
  HWIN m_hWinKeypad;
  WmBitmap* m_pbmKeypadBGNormal;
  WmBitmap* m_pbmKeypadBGNormal_01;
  WmBitmap* m_pbmKeypadBGFocused;
  WmBitmap* m_pbmIPFrame;
  WmBitmap* m_pbmIPFrameFocused;
  WmBitmap* m_pbmIPDot;
  WmBitmap* m_pbmAmPm;
  WmBitmap* m_pbmAmPmFocused;
  WmBitmap* m_pbmYearFrame;
  WmBitmap* m_pbmYearFrameFocused;
  WmBitmap* m_pbmSetDot;
  WsEditTimeColorInfo m_colorInfo[EDITTIME_STATE_COUNT];
  INT32 m_nDataValue[EDITTIME_VALUE_COUNT];
  INT32 m_nInitialDataValue[EDITTIME_VALUE_COUNT];
  INT32 m_nDataMinValue[EDITTIME_VALUE_COUNT];
  INT32 m_nDataMaxValue[EDITTIME_VALUE_COUNT];
  BOOL m_bEx;
  INT32 m_nFieldNumber;
  MCHAR m_mszSeparator;
  INT32 m_nCurrentField;
};
