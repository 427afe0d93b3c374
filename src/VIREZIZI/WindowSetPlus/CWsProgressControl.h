// CWsProgressControl: the state of a progress bar (CWsProgress.h): range,
// position, step, the three texts and the colours of both handset kinds
// (the key-phone table with opacities and the touch-screen table). It
// paints through the touch view it makes on the first paint
// (CWsProgressView.h).
//
// Relies on the window core, the graphics core and the NV copy of the
// system colour table.
#pragma once

#include "CWsProgress.h"

class CWsProgressView;

class CWsProgressControl {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsProgressControl(CWsProgress* pWindow);
  virtual ~CWsProgressControl();

  // One paint of the bar window; FALSE without a GC.
  virtual BOOL Draw(WmState* pState, const WmEvent& event);

  // posMin above posMax is refused (FALSE, nothing stored).
  BOOL SetRange(INT32 posMin, INT32 posMax);
  BOOL GetRange(INT32* pMin, INT32* pMax) const;
  // Any value is stored; the painter keeps the fill inside the track.
  BOOL SetPos(INT32 pos);
  INT32 GetPos() const { return m_nPosCur; }
  // Stores the step; the previous one.
  INT32 SetStep(INT32 step);
  // Adds the step when the result does not pass the maximum; the step.
  INT32 Step();
  // A text of PROGRESS_TITLE_MAX characters or more is refused (FALSE); an
  // unknown position or a bar without texts stores nothing (TRUE).
  BOOL SetText(WsProgressTextPos pos, const MCHAR* text);
  BOOL GetText(WsProgressTextPos pos, MCHAR* buffer) const;
  BOOL SetCenterTextVisible(BOOL bVisible);
  BOOL GetCenterTextVisible() const { return m_bCenterTextVisible; }

  // Touch screen: window colours and custom colours; key phone: the UCS table.
  BOOL SetFGColor(COLOR color);
  BOOL SetBGColor(COLOR color);
  BOOL SetLeftTextColor(COLOR color);
  BOOL SetCenterTextColor(COLOR color);
  BOOL SetRightTextColor(COLOR color);
  // Key phone only (FALSE on a touch screen).
  BOOL SetFGColorEx(COLOR color, INT32 opacity);
  BOOL SetBGColorEx(COLOR color, INT32 opacity);
  BOOL SetBorderColorEx(COLOR color, INT32 opacity);
  BOOL SetCenterTextOutlineColor(COLOR color);
  BOOL SetTextColor(WsProgressTextPos pos, COLOR color, INT32 opacity);

  void SetDefaultColor();
  void SetDefaultUCSColor();

  const MCHAR* GetLeftText() const { return m_mszLeftText; }
  const MCHAR* GetCenterText() const { return m_mszCenterText; }
  const MCHAR* GetRightText() const { return m_mszRightText; }
  COLOR GetLeftColor() const { return m_leftColor; }
  COLOR GetCenterColor() const { return m_centerColor; }
  COLOR GetRightColor() const { return m_rightColor; }
  COLOR GetCustomizeColor(int i) const { return m_customizeColor[i]; }
  const WsProgressColorStruct& GetUCSColor(int i) const { return m_progressUCSColor[i]; }
  CWsProgress* GetWindow() const { return m_pWindow; }

 private:
  BOOL IsTexted() const;
  void SetColor();
  void SetUCSColor(HGC hGC);
  MCHAR* TextSlot(WsProgressTextPos pos);

  CWsProgress* m_pWindow;
  CWsProgressView* m_pProgressView;  // owned
  MCHAR m_mszLeftText[PROGRESS_TITLE_MAX];
  MCHAR m_mszCenterText[PROGRESS_TITLE_MAX];
  MCHAR m_mszRightText[PROGRESS_TITLE_MAX];
  INT32 m_nPosMin;
  INT32 m_nPosMax;
  INT32 m_nPosCur;
  INT32 m_nStep;
  WsProgressColorStruct m_progressUCSColor[PROGRESS_COLOR_MAX];
  COLOR m_customizeColor[PROGRESS_COLOR_MAX];
  COLOR m_leftColor;
  COLOR m_centerColor;
  COLOR m_rightColor;
  BOOL m_bCenterTextVisible;
};
