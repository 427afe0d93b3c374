// CWsProgress: the progress bar, a passive window (WINDOW_PROGRESS) that
// shows a position within a range as a bar of theme pictures, optionally
// with a left, a centre and a right text. It takes no keys or touches and
// sends no notification: the owner sets range and position and redraws it.
// All state lives in the owned CWsProgressControl (CWsProgressControl.h),
// which paints through its view (CWsProgressView.h).
//
// Relies on the widget conventions (WsWidget.h) and the resource manager's
// forms.
#pragma once

#include "WsListeners.h"
#include "WsWidget.h"

class CWsProgressControl;

// Window styles (compared as whole values, except the text bit).
constexpr INT32 PROGRESS_STYLE_NORMAL = 0x01;
constexpr INT32 PROGRESS_STYLE_TEXT = 0x02;
constexpr INT32 PROGRESS_STYLE_TRANSPARENT = 0x04;
constexpr INT32 PROGRESS_STYLE_MEDIA = 0x08;
constexpr INT32 PROGRESS_STYLE_CHECKING = 0x10;
constexpr INT32 PROGRESS_STYLE_VOICEREC = 0x20;
constexpr INT32 PROGRESS_STYLE_ON_POPUP = 0x40;
constexpr INT32 PROGRESS_STYLE_TEXT_ON_POPUP = PROGRESS_STYLE_TEXT | PROGRESS_STYLE_ON_POPUP;

constexpr int PROGRESS_TITLE_MAX = 50;  // UCS-2 cells of each text, terminator included

enum WsProgressTextPos : INT32 {
  PROGRESS_TEXT_LEFT = 0,
  PROGRESS_TEXT_CENTER = 1,
  PROGRESS_TEXT_RIGHT = 2,
};

enum WsProgressUCSColor : INT32 {
  PROGRESS_COLOR_FG = 0,
  PROGRESS_COLOR_BG = 1,
  PROGRESS_COLOR_BORDER = 2,
  PROGRESS_COLOR_TEXT_LEFT = 3,
  PROGRESS_COLOR_TEXT_CENTER = 4,
  PROGRESS_COLOR_TEXT_CENTER_OUTLINE = 5,
  PROGRESS_COLOR_TEXT_RIGHT = 6,
  PROGRESS_COLOR_MAX = 7,
};

struct WsProgressColorStruct {
  COLOR color;
  INT32 opacity;
};

// A texted bar: the text bit set, or exactly the transparent or media style.
BOOL WsProgressIsTexted(INT32 style);

class CWsProgress : public VEZU::CWmWindow, public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsProgress* Create(HWIN hWinParent, INT32 progressStyle, int x, int y, int w, int h,
                             WsListenerVector* pWinListeners = nullptr);
  static CWsProgress* CreateInForm(HWIN hWinParent, INT32 progressStyle, INT32 did, INT32 form,
                                   INT32 item, WsListenerVector* pWinListeners = nullptr);

  CWsProgress(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsProgress() override;

  BOOL OnReloadLayout() override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;

  BOOL Initialize();
  BOOL Resize();
  BOOL Refresh();

  // The control, made on first use; null when memory runs out.
  CWsProgressControl* GetProgressControl();

  BOOL SetRange(INT32 posMin, INT32 posMax);
  BOOL GetRange(INT32* pMin, INT32* pMax);
  BOOL SetPos(INT32 pos);
  INT32 GetPos();
  BOOL SetText(WsProgressTextPos pos, const MCHAR* text);
  BOOL GetText(WsProgressTextPos pos, MCHAR* buffer);
  INT32 SetStep(INT32 step);
  INT32 Step();
  BOOL SetCenterTextVisible(BOOL bVisible);
  BOOL SetFGColor(COLOR color);
  BOOL SetBGColor(COLOR color);
  BOOL SetLeftTextColor(COLOR color);
  BOOL SetCenterTextColor(COLOR color);
  BOOL SetRightTextColor(COLOR color);
  BOOL SetFGColorEx(COLOR color, INT32 opacity);
  BOOL SetBGColorEx(COLOR color, INT32 opacity);
  BOOL SetBorderColorEx(COLOR color, INT32 opacity);
  BOOL SetCenterTextOutlineColor(COLOR color);
  BOOL SetTextColor(WsProgressTextPos pos, COLOR color, INT32 opacity);

 private:
  CWsProgressControl* m_pProgressCtrl;  // owned
};
