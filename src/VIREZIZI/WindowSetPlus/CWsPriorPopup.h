// CWsPriorPopup: a popup that stays above every application window of its
// screen (alarms, incoming events, system warnings). It lives under a
// full-screen priority-popup main window on the screen's priority root
// window, made the first time one is needed and destroyed when the last
// priority popup of the screen closes. A class-wide table keeps, for each
// of the ten screens, that main window and how many priority popups are
// open on it. The message box derives from this class and uses the same
// machinery for its priority variants (and the ordinary constructor for
// the others).
//
// Relies on the popup (CWsPopup), the main window (CWsMain), the rotation
// checks (CWsRotate) and the window core.
#pragma once

#include "CWsPopup.h"

// The expose adaptor an application may give a priority popup; the popup
// only keeps it and deletes it when it closes.
class CWsPriorPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Expose(WmState* pState, const WmEvent& event) override;
};

constexpr int POPUP_DISPLAY_DIRECTION_NONE = 0;
// Screens the table covers (SCREEN_0 to SCREEN_9).
constexpr int PRIOR_POPUP_SCREEN_COUNT = 10;
static_assert(PRIOR_POPUP_SCREEN_COUNT == SCREEN_MAX);

// One screen's entry: its priority-popup main window (-1 for none) and the
// number of priority popups open on it.
struct __SCREEN_FOR_POPUP {
  HWIN hWinPopupMain;
  int cntRef;
};
struct __WsPriorPopupMgr_t {
  __SCREEN_FOR_POPUP screen[PRIOR_POPUP_SCREEN_COUNT];
};

class CWsPriorPopup : public CWsPopup {
 public:
  // ---- The table (library start and end, the main window class) ----
  // Every screen to {main window -1, count 0}; the number of screens.
  static int InitPriorPopupMgr();
  static int ReleasePriorPopupMgr();
  // -1 for none or a screen outside 0..9.
  static HWIN GetPriorPopupMain(int iScreen);
  static void SetPriorPopupMain(int iScreen, HWIN hWin);
  static int GetPriorPopupCount(int iScreen);
  // Count + 1 when bAddSub is 1, - 1 otherwise (never below 0); the new count.
  static int SetPriorPopupCount(int iScreen, int bAddSub);
  // The screen's priority-popup main window, made when there is none; -1
  // when it cannot be made.
  static HWIN GetOrCreateMain(int iScreen);

  // ---- Creation ----
  static CWsPriorPopup* CreatePriorByScreen(WmScreen screen, INT32 style, int rectX, int rectY,
                                            int rectW, int rectH,
                                            WsListenerVector* pWinListeners = nullptr);
  static CWsPriorPopup* CreatePrior(INT32 style, int rectX, int rectY, int rectW, int rectH,
                                    WsListenerVector* pWinListeners = nullptr);
  static CWsPriorPopup* CreatePriorInFormByScreen(WmScreen screen, INT32 style, INT32 did,
                                                  INT32 form, INT32 item,
                                                  WsListenerVector* pWinListeners = nullptr);
  static CWsPriorPopup* CreatePriorInForm(INT32 style, INT32 did, INT32 form, INT32 item,
                                          WsListenerVector* pWinListeners = nullptr);

  // Priority: under the screen's priority-popup main window.
  CWsPriorPopup(INT32 windowType, WmScreen screen, INT32 style, const WmRect& rcWin);
  // Ordinary: under hWinParent, as a plain popup (for derived classes).
  CWsPriorPopup(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                const WmRect& rcWin);
  ~CWsPriorPopup() override;

  // ---- Settings ----
  BOOL SetPriorPopupMainExposeEvent(int mode);
  int GetPriorPopupMainExposeEvent() const { return m_iSendMainExpose; }
  void SetFirstPriorPopup(BOOL b) { m_bFirstPriorPopup = b; }
  BOOL GetFirstPriorPopup() const { return m_bFirstPriorPopup; }
  void SetSecondPriorPopup(BOOL b) { m_bSecondPriorPopup = b; }
  BOOL GetSecondPriorPopup() const { return m_bSecondPriorPopup; }
  // Takes the adaptor (deleted with the popup; a former one is deleted).
  void SetEventAdaptor(CWsPriorPopupEventAdaptor* pAdaptor);
  BOOL SetPriorPopupDisplayDirection(int) { return TRUE; }
  int GetPriorPopupDisplayDirection() const { return POPUP_DISPLAY_DIRECTION_NONE; }

 private:
  void InitFields();

  BOOL m_bFirstPriorPopup;
  BOOL m_bSecondPriorPopup;
  CWsPriorPopupEventAdaptor* m_pPopupEvent;
  int m_iSendMainExpose;

  static __WsPriorPopupMgr_t m_priorPopupMgr;
};
