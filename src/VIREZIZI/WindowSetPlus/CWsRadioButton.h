// CWsRadioButton: a labelled radio button. Radio children of one parent
// window form groups (a group id and an id range); selecting one clears
// the others of its group. The mark comes from the theme's radio bitmap
// file (NV string item 217) and stands at the left (at the right in the
// popup style); a label too wide for its place slides while the button is
// touched, as the check button's does. Lifting the finger on it, a double
// tap, OK or ENTER select it, and it tells its own window
// RADIO_NOTIFY_SELECTED with its radio id.
//
// Window type WINDOW_RADIO, class name "CWsRadioButton". "Orvel" task only.
//
// Relies on the check button, the window core (child walks, focus), the
// resource manager's window bitmaps, the diagnostic checkpoints and the
// application sound service.
#pragma once

#include "CWsCheckButton.h"

// A radio button's window style (passed as a WsCheckStyle value).
enum WsRadioStyle : INT32 {
  RADIO_STYLE_NORMAL = 0,
  RADIO_STYLE_STATEONLY = 1,
  RADIO_STYLE_POPUP = 2,
  RADIO_STYLE_SETUP_WIZARD = 3,
};

constexpr UINT16 RADIO_NOTIFY_SELECTED = WsNotifyCode(RADIO_NOTIFY_BASE, 1);
constexpr UINT16 RADIO_NOTIFY_DESELECTED = WsNotifyCode(RADIO_NOTIFY_BASE, 2);  // never sent
static_assert(RADIO_NOTIFY_SELECTED == 0x1B01 && RADIO_NOTIFY_DESELECTED == 0x1B02);

// Id range SetGroupID gives a group.
constexpr INT32 RADIO_GROUP_ID_MAX = 10000;

class CWsRadioButton : public CWsCheckButton {
 public:
  MEM_DECLARE_OPERATORS()
  // Null for a size below 1 or an invalid parent (REQUIRE reports) and,
  // without report, for a parent of -1. RADIO_STYLE_STATEONLY takes the
  // state-only size of the shapes.
  static CWsRadioButton* Create(HWIN hWinParent, int style, int radioID, int x, int y, int w, int h,
                                WsListenerVector* pWinListeners = nullptr);
  static CWsRadioButton* CreateInForm(HWIN hWinParent, int style, int radioID, INT32 did,
                                      INT32 form, INT32 item,
                                      WsListenerVector* pWinListeners = nullptr);

  CWsRadioButton(WmScreen screen, HWIN hWinParent, INT32 style, int radioID, const WmRect& rect);
  ~CWsRadioButton() override;

  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL TouchIndicated(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // The user bitmaps beside the label: normal, and pressed (shown while the
  // button has the focus).
  using CWsCheckButton::GetBitmap;
  using CWsCheckButton::SetBitmap;
  BOOL SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal, const WmPoint* ptPressed,
                 WmBitmap* pbmPressed) override;
  BOOL GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                 WmBitmap** ppbmPressed) override;
  // Selecting a grouped button clears the rest of its group first.
  BOOL SetSelect(BOOL b) override;
  BOOL GetSelect() const override { return m_bSelect; }
  BOOL DrawSlideStyleText(HGC hGC) override;

  // Group operations over the radio children of hWinParent (see the
  // class comment); all TRUE.
  BOOL SetGroupSelection(HWIN hWinParent, int groupID, BOOL b);
  BOOL SetGroup(HWIN hWinParent, int groupID, int minID, int maxID, int selectID);
  BOOL SetGroupID(int groupID);
  BOOL DrawGroup(HWIN hWinParent, int groupID);
  BOOL ShowGroup(HWIN hWinParent, int groupID);
  // Id of the last selected radio child of the parent in child order (any
  // group); *pID unchanged when none is selected.
  BOOL GetSelectID(HWIN hWinParent, int* pID);
  BOOL SetRadioID(int id);
  int GetRadioID() const { return m_nRadioID; }
  int GetGroupID() const { return m_nGroupID; }
  BOOL SetSlideState(BOOL b);

  BOOL Initialize(int radioID);
  BOOL Resize();

 private:
  // Calls fn for each radio child of the parent in creation order, up to
  // the first WINDOW_RADIO child that is not a radio button.
  template <typename Fn>
  static void ForEachRadioChild(HWIN hWinParent, Fn fn);
  BOOL InOwnRange() const;
  // Selects this button (clearing its group) and notifies; the answer of
  // the notification.
  BOOL SelectSelfAndNotify();
  void RedrawParent();

  int m_nRadioID;
  int m_nGroupID;
  int m_nSelectID;
  int m_nMinID;
  int m_nMaxID;
  WmRect m_rcRadioBoxImg;
  // The label last written to the diagnostic checkpoints.
  MCHAR m_lastReportedText[BUTTON_TEXT_LENGTH];
};
